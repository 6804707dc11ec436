#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "orvo/testing/TestSignal.h"

namespace orvo::testing {

// Runs an in-place block process over consecutive blocks of the source, a
// fresh copy each iteration, and reports the time per sample ("time_per_sample":
// the console prints it with an SI prefix, e.g. "2.4ns"; JSON in seconds).
template <typename Process>
void runBlocks(benchmark::State& state, const std::vector<float>& source, std::size_t blockSize, Process process) {
  std::vector<float> block(blockSize);
  std::size_t offset = 0;
  for (auto _ : state) {
    std::copy_n(source.data() + offset, blockSize, block.data());
    process(block.data(), static_cast<uint64_t>(blockSize));
    benchmark::DoNotOptimize(block.data());
    benchmark::ClobberMemory();
    offset = (offset + blockSize) % source.size();
  }
  const double samples = static_cast<double>(state.iterations()) * static_cast<double>(blockSize);
  state.SetItemsProcessed(static_cast<int64_t>(samples));
  state.counters["time_per_sample"] =
      benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace orvo::testing
