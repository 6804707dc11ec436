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
#include "orvo/testing/BenchmarkSupport.h"

namespace {

constexpr std::size_t kBlock = 512;
constexpr std::size_t kStreamBlocks = 94;  // about one second
constexpr std::size_t kStreamLength = kBlock * kStreamBlocks;
constexpr double kSampleRate = 48000.0;
constexpr uint64_t kAnalysisPeriod = 1024;

const std::vector<float>& input_stream() {
  static const std::vector<float> stream = orvo::testing::makeNoisyTone(kStreamLength, kSampleRate, 110.0, 0.5f, 0.01f);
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
  orvo::testing::runBlocks(state, source, kBlock, process);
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
