// Per-sample cost of each kernel on realistic 512-sample blocks at 48 kHz.
//
// Every kernel works in place, so each iteration first copies a fresh block
// from a precomputed stream; BM_BlockCopy measures that copy alone so the
// kernel figures can be read net of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dsp/kernels.h"

namespace {

constexpr std::size_t kBlock = 512;
constexpr std::size_t kStreamBlocks = 94;  // about one second
constexpr std::size_t kStreamLength = kBlock * kStreamBlocks;
constexpr double kSampleRate = 48000.0;
constexpr double kPi = 3.14159265358979323846;
constexpr uint64_t kAnalysisPeriod = 1024;

// 110 Hz at 0.5 with a little noise, so that the detector sees jittered
// crossings rather than a perfectly regular grid.
const std::vector<float>& input_stream() {
  static const std::vector<float> stream = [] {
    std::vector<float> s(kStreamLength);
    uint64_t state = 12345;
    for (std::size_t i = 0; i < s.size(); ++i) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      const float noise = static_cast<float>(state >> 40) / 8388608.0f - 1.0f;
      s[i] = 0.5f * static_cast<float>(std::sin(2.0 * kPi * 110.0 / kSampleRate * static_cast<double>(i))) +
             0.01f * noise;
    }
    return s;
  }();
  return stream;
}

// The followers' output depends on block boundaries, so their input streams
// are made with the same block size the benchmarks use.
template <typename Process>
void process_in_blocks(std::vector<float>& stream, Process process) {
  for (std::size_t offset = 0; offset < stream.size(); offset += kBlock) process(stream.data() + offset, kBlock);
}

const std::vector<float>& trigger_stream() {
  static const std::vector<float> stream = [] {
    std::vector<float> s = input_stream();
    ZeroX* zerox = zerox_new(kAnalysisPeriod);
    process_in_blocks(s, [zerox](float* b, uint64_t n) { zerox_process(zerox, b, n); });
    zerox_free(zerox);
    return s;
  }();
  return stream;
}

const std::vector<float>& phase_stream() {
  static const std::vector<float> stream = [] {
    std::vector<float> s = trigger_stream();
    Phasor* phasor = phasor_new();
    phasor_set_duty_cycle(phasor, 0.5f);
    process_in_blocks(s, [phasor](float* b, uint64_t n) { phasor_process(phasor, b, n); });
    phasor_free(phasor);
    return s;
  }();
  return stream;
}

template <typename Process>
void run_blocks(benchmark::State& state, const std::vector<float>& source, Process process) {
  std::vector<float> block(kBlock);
  std::size_t offset = 0;
  for (auto _ : state) {
    std::copy_n(source.data() + offset, kBlock, block.data());
    process(block.data(), static_cast<uint64_t>(kBlock));
    benchmark::DoNotOptimize(block.data());
    benchmark::ClobberMemory();
    offset = (offset + kBlock) % source.size();
  }
  const double samples = static_cast<double>(state.iterations()) * static_cast<double>(kBlock);
  state.SetItemsProcessed(static_cast<int64_t>(samples));
  // The inverted rate is seconds per sample; the console prints it with an SI
  // prefix (e.g. "2.4ns"), the JSON output in plain seconds.
  state.counters["time_per_sample"] =
      benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BlockCopy(benchmark::State& state) {
  run_blocks(state, input_stream(), [](float*, uint64_t) {});
}
BENCHMARK(BM_BlockCopy);

void BM_ZeroX(benchmark::State& state) {
  ZeroX* zerox = zerox_new(kAnalysisPeriod);
  run_blocks(state, input_stream(), [zerox](float* b, uint64_t n) { zerox_process(zerox, b, n); });
  zerox_free(zerox);
}
BENCHMARK(BM_ZeroX);

void BM_Hold(benchmark::State& state) {
  Hold* hold = hold_new();
  run_blocks(state, trigger_stream(), [hold](float* b, uint64_t n) { hold_process(hold, b, n); });
  hold_free(hold);
}
BENCHMARK(BM_Hold);

void BM_Phasor(benchmark::State& state) {
  Phasor* phasor = phasor_new();
  phasor_set_duty_cycle(phasor, 0.5f);
  run_blocks(state, trigger_stream(), [phasor](float* b, uint64_t n) { phasor_process(phasor, b, n); });
  phasor_free(phasor);
}
BENCHMARK(BM_Phasor);

void BM_Additive(benchmark::State& state) {
  Additive* additive = additive_new();
  const float amplitudes[5] = {1.0f, 0.5f, 0.33f, 0.25f, 0.2f};
  for (uint64_t i = 0; i < 5; ++i) additive_set_harmonic(additive, i, amplitudes[i]);
  run_blocks(state, phase_stream(), [additive](float* b, uint64_t n) { additive_process(additive, b, n); });
  additive_free(additive);
}
BENCHMARK(BM_Additive);

void BM_Delay(benchmark::State& state) {
  Delay* delay = delay_new(kAnalysisPeriod);
  run_blocks(state, input_stream(), [delay](float* b, uint64_t n) { delay_process(delay, b, n); });
  delay_free(delay);
}
BENCHMARK(BM_Delay);

}  // namespace
