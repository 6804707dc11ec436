#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvo::testing {

// A sine with a little noise, so that a zero-crossing detector sees jittered
// crossings rather than a perfectly regular grid. The noise is a fixed
// sequence: every run measures the same signal.
inline std::vector<float> makeNoisyTone(std::size_t length, double sampleRate, double hertz, float amplitude,
                                        float noiseAmplitude, uint64_t seed = 12345) {
  constexpr double pi = 3.14159265358979323846;
  std::vector<float> tone(length);
  uint64_t state = seed;
  for (std::size_t i = 0; i < length; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const float noise = static_cast<float>(state >> 40) / 8388608.0f - 1.0f;
    tone[i] = amplitude * static_cast<float>(std::sin(2.0 * pi * hertz / sampleRate * static_cast<double>(i))) +
              noiseAmplitude * noise;
  }
  return tone;
}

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
