// Per-sample cost of the blocks the engine runs on every 512-sample block at
// 48 kHz: the biquad filter, the equal-power crossfade and the RMS detector.
//
// The filter and the crossfade work in place, so each iteration first copies a
// fresh block from a precomputed stream; BM_BlockCopy measures that copy alone
// so that their figures can be read net of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "cvcl/BiquadCoefficientGenerator.h"
#include "cvcl/BiquadProcessor.h"
#include "cvcl/LevelDetectors.h"
#include "cvcl/SignalFunctions.h"
#include "orvo/testing/BenchmarkSupport.h"

namespace {

using namespace corvx::cvcl;

constexpr std::size_t kBlock = 512;
constexpr std::size_t kStreamLength = kBlock * 94;  // about one second
constexpr double kSampleRate = 48000.0;
constexpr double kPi = 3.14159265358979323846;

// A sine at 0.5 with a little noise.
std::vector<float> tone(double hertz, uint64_t seed) {
  return orvo::testing::makeNoisyTone(kStreamLength, kSampleRate, hertz, 0.5f, 0.01f, seed);
}

const std::vector<float>& inputStream() {
  static const std::vector<float> stream = tone(110.0, 12345);
  return stream;
}

// A position sweeping slowly across the whole range, as a dry/wet automation.
const std::vector<float>& positionStream() {
  static const std::vector<float> stream = [] {
    std::vector<float> s(kStreamLength);
    for (std::size_t i = 0; i < s.size(); ++i)
      s[i] = static_cast<float>(std::sin(2.0 * kPi * 0.5 / kSampleRate * static_cast<double>(i)));
    return s;
  }();
  return stream;
}

// Runs one block per iteration, block(offset) being given the offset of the
// block in the streams, and reports the wall-clock nanoseconds per sample.
template <typename Block>
void runBlocks(benchmark::State& state, Block block) {
  std::size_t offset = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    block(offset);
    benchmark::ClobberMemory();
    offset = (offset + kBlock) % kStreamLength;
  }
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  const double samples = static_cast<double>(state.iterations()) * static_cast<double>(kBlock);
  state.SetItemsProcessed(static_cast<int64_t>(samples));
  state.counters["ns_per_sample"] = samples > 0.0 ? elapsed.count() / samples : 0.0;
}

// For the blocks that work in place: each iteration first copies a fresh
// block from the input stream.
template <typename Process>
void runInPlace(benchmark::State& state, Process process) {
  const std::vector<float>& source = inputStream();
  std::vector<float> block(kBlock);
  runBlocks(state, [&](std::size_t offset) {
    std::copy_n(source.data() + offset, kBlock, block.data());
    process(block.data(), offset);
    benchmark::DoNotOptimize(block.data());
  });
}

void BM_BlockCopy(benchmark::State& state) {
  runInPlace(state, [](float*, std::size_t) {});
}
BENCHMARK(BM_BlockCopy);

// The engine's high-pass at 50 Hz.
void BM_BiquadProcessor(benchmark::State& state) {
  std::unique_ptr<BiquadCoefficientGenerator> generator(
      createBiquadCoefficientGenerator(1, kSampleRate, 50.0f, 0.0f, 0.8f));
  const BiquadCoefficients c = generator->getCoefficients();
  std::unique_ptr<BiquadProcessor> filter(createBiquadProcessor(c.b0, c.b1, c.b2, c.a1, c.a2));
  runInPlace(state, [&filter](float* block, std::size_t) { processChannel(*filter, block, kBlock); });
}
BENCHMARK(BM_BiquadProcessor);

void BM_EqualPowerCrossfade(benchmark::State& state) {
  const std::vector<float> dry = tone(220.0, 777);
  const std::vector<float>& position = positionStream();
  runInPlace(state, [&](float* block, std::size_t offset) {
    equalPowerCrossfade(block, dry.data() + offset, position.data() + offset, kBlock);
  });
}
BENCHMARK(BM_EqualPowerCrossfade);

// The engine's 75 ms window. The detector only reads, so no copy is needed.
void BM_RmsDetector(benchmark::State& state) {
  std::unique_ptr<RmsDetector> detector(createRmsDetector(millisecondsToSamples(kSampleRate, 75.0f)));
  std::vector<float> source = inputStream();
  runBlocks(state, [&](std::size_t offset) {
    processChannel(*detector, source.data() + offset, kBlock);
    benchmark::DoNotOptimize(getRms(*detector));
  });
}
BENCHMARK(BM_RmsDetector);

}  // namespace
