// Cost of one channel's whole chain against its equalizer alone, on 512-sample
// host blocks at 48 kHz over a 110 Hz tone with noise.
//
// The equalizer, two biquads in which every sample waits for the one before,
// is the yardstick: the chain should cost at most four times as much. After
// the runs the program prints each figure as a multiple of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kestrel/engine/Factory.h"
#include "kestrel/engine/IEngine.h"
#include "kestrel/engine/Processors.h"
#include "orvo/testing/BenchmarkSupport.h"

namespace {

using corvx::kestrel::engine::Factory;
using corvx::kestrel::engine::IEngine;

constexpr std::size_t kBlock = 512;
constexpr std::size_t kStreamBlocks = 94;  // about one second
constexpr std::size_t kStreamLength = kBlock * kStreamBlocks;
constexpr float kSampleRate = 48000.0f;
constexpr uint64_t kAnalysisPeriod = 2048;  // 1024 x int(48000 / 22050)

const char* const kPerSample = "time_per_sample";

const std::vector<float>& inputStream() {
  static const std::vector<float> stream = orvo::testing::makeNoisyTone(kStreamLength, kSampleRate, 110.0, 0.5f, 0.02f);
  return stream;
}

struct Setting {
  std::array<float, 5> harmonicsPercent;
  float dutyCyclePercent;
  float dryWetPercent;
};

// The parameter defaults, in the units the engine manager's setters apply.
constexpr Setting kDefaults{{100.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 100.0f, 50.0f};
constexpr Setting kPresetLike{{100.0f, 60.0f, 45.0f, 30.0f, 20.0f}, 50.0f, 50.0f};

void apply(IEngine& engine, const Setting& setting) {
  engine.getZeroXProcessor().setSkip(1);
  engine.getZeroXProcessor().setMinLength(0);
  for (uint64_t i = 0; i < 5; ++i) engine.getAdditiveProcessor().setHarmonic(i, setting.harmonicsPercent[i] / 100.0f);
  engine.getPhasorProcessor().setDutyCycle(setting.dutyCyclePercent / 100.0f);
  engine.getHoldProcessor().setThreshold(1.0f);
  engine.getHoldProcessor().setBoost(0.1f);
  engine.getHoldProcessor().setGate(0.0f);
  engine.getEqualizer().setHighpassFrequency(20.0f);
  engine.getEqualizer().setLowpassFrequency(20000.0f);
  engine.setDryWet(setting.dryWetPercent);
  engine.setOutputLevel(0.0f);
}

// Each iteration processes a fresh copy of the next block of the stream.
// Seconds per channel-sample, reported as "time_per_sample".
template <typename Process>
void runBlocks(benchmark::State& state, Process process) {
  orvo::testing::runBlocks(state, inputStream(), kBlock, process);
}

void runEngine(benchmark::State& state, const Setting& setting) {
  Factory factory;
  const std::unique_ptr<IEngine> engine = factory.createEngine(0, kAnalysisPeriod, kSampleRate, kBlock);
  apply(*engine, setting);
  runBlocks(state, [&engine](float* samples, uint64_t count) { engine->process(samples, count, false); });
}

void BM_EngineDefaults(benchmark::State& state) { runEngine(state, kDefaults); }
BENCHMARK(BM_EngineDefaults);

void BM_EnginePresetLike(benchmark::State& state) { runEngine(state, kPresetLike); }
BENCHMARK(BM_EnginePresetLike);

void BM_EngineEqualizer(benchmark::State& state) {
  Factory factory;
  const std::unique_ptr<corvx::kestrel::engine::IEqualizer> equalizer = factory.createEqualizer(kSampleRate);
  equalizer->setHighpassFrequency(20.0f);
  equalizer->setLowpassFrequency(20000.0f);
  runBlocks(state, [&equalizer](float* samples, uint64_t count) {
    corvx::kestrel::engine::Buffer block(samples, count);
    equalizer->process(block);
  });
}
BENCHMARK(BM_EngineEqualizer);

// Prints as the console reporter does and keeps each benchmark's time per
// sample for the ratios: the median when repetitions are asked for, else the
// single run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto counter = run.counters.find(kPerSample);
      if (counter == run.counters.end()) continue;
      const std::string& name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        perSample_[name] = counter->second.value;
        medians_.insert(name);
      } else if (run.run_type == Run::RT_Iteration && medians_.count(name) == 0) {
        perSample_[name] = counter->second.value;
      }
    }
  }

  void printRatios() const {
    const auto equalizer = perSample_.find("BM_EngineEqualizer");
    if (equalizer == perSample_.end() || !(equalizer->second > 0.0)) return;
    std::printf("\nper channel-sample, and as a multiple of the equalizer alone:\n");
    for (const auto& [name, seconds] : perSample_)
      std::printf("  %-22s %8.2f ns  %6.2fx\n", name.c_str(), seconds * 1e9, seconds / equalizer->second);
  }

 private:
  std::map<std::string, double> perSample_;
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios();
  benchmark::Shutdown();
  return 0;
}
