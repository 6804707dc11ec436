// Cost of the whole plug-in as the host sees it: PluginProcessor::processBlock
// at 48 kHz on host blocks of the prepared size, mono and stereo, with the
// parameter defaults and with program 12 ("Trap HiHat", five harmonics).
// "per_channel_sample" is the time per sample of one channel. Beside it, in
// the same run so that the machine's noise cancels, the plain reference chain
// (one per channel, same parameter values) as the base of the speed-up printed
// at the end.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <juce_events/juce_events.h>

#include "kestrel/plugin/ParameterDefinitions.h"
#include "kestrel/plugin/PluginProcessor.h"
#include "orvo/testing/BenchmarkSupport.h"
#include "reference/ReferenceChain.h"

namespace {

using corvx::kestrel::PluginProcessor;
using corvx::kestrel::reference::ReferenceChain;

constexpr double kSampleRate = 48000.0;
constexpr std::size_t kStreamLength = 48000;  // one second
constexpr int kDefaults = -1;

// Two different tones, so that the channels cross zero at different times.
const std::vector<float>& channelStream(int channel) {
  static const std::vector<float> left = orvo::testing::makeNoisyTone(kStreamLength, kSampleRate, 110.0, 0.5f, 0.02f);
  static const std::vector<float> right =
      orvo::testing::makeNoisyTone(kStreamLength, kSampleRate, 147.0, 0.4f, 0.02f, 777);
  return channel == 0 ? left : right;
}

void setLayout(PluginProcessor& processor, int channels) {
  juce::AudioProcessor::BusesLayout layout;
  layout.inputBuses.add(juce::AudioChannelSet::canonicalChannelSet(channels));
  layout.outputBuses.add(juce::AudioChannelSet::canonicalChannelSet(channels));
  processor.setBusesLayout(layout);
}

// Host blocks of blockSize samples taken in turn from each channel's stream.
class StreamReader {
 public:
  StreamReader(int blockSize, int channels) : blockSize_(blockSize), channels_(channels) {}

  template <typename Write>
  void next(Write write) {
    for (int c = 0; c < channels_; ++c) write(c, channelStream(c).data() + offset_);
    offset_ = (offset_ + static_cast<std::size_t>(blockSize_)) % (kStreamLength - static_cast<std::size_t>(blockSize_));
  }

 private:
  const int blockSize_;
  const int channels_;
  std::size_t offset_ = 0;
};

// The calls before timing: past the ramps and the first analysis periods.
constexpr int kWarmUpBlocks = 64;

// Arguments: block size, channel count, program (kDefaults for none).
struct Configuration {
  explicit Configuration(const benchmark::State& state)
      : blockSize(static_cast<int>(state.range(0))),
        channels(static_cast<int>(state.range(1))),
        program(static_cast<int>(state.range(2))) {}

  std::string label() const {
    return std::string(channels == 1 ? "mono" : "stereo") + (program == kDefaults ? " defaults" : " program 12");
  }

  const int blockSize;
  const int channels;
  const int program;
};

void reportPerChannelSample(benchmark::State& state, const Configuration& configuration) {
  const double samples = static_cast<double>(state.iterations()) * configuration.blockSize * configuration.channels;
  state.counters["per_channel_sample"] =
      benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel(configuration.label());
}

void BM_Processor(benchmark::State& state) {
  const Configuration configuration(state);
  PluginProcessor processor;
  setLayout(processor, configuration.channels);
  if (configuration.program != kDefaults) processor.setCurrentProgram(configuration.program);
  processor.prepareToPlay(kSampleRate, configuration.blockSize);

  juce::AudioBuffer<float> buffer(configuration.channels, configuration.blockSize);
  juce::MidiBuffer midi;
  StreamReader reader(configuration.blockSize, configuration.channels);
  const auto processBlock = [&] {
    reader.next([&](int c, const float* samples) { buffer.copyFrom(c, 0, samples, configuration.blockSize); });
    processor.processBlock(buffer, midi);
  };
  for (int i = 0; i < kWarmUpBlocks; ++i) processBlock();
  for (auto _ : state) {
    processBlock();
    benchmark::DoNotOptimize(buffer.getReadPointer(0));
    benchmark::ClobberMemory();
  }
  reportPerChannelSample(state, configuration);
}

// The reference chain of each channel, given every parameter's value as a
// processor in the same configuration holds it, and run like the processor's
// engines: subnormal numbers flushed to zero.
void BM_Reference(benchmark::State& state) {
  const Configuration configuration(state);
  PluginProcessor settings;
  if (configuration.program != kDefaults) settings.setCurrentProgram(configuration.program);
  const auto blockSize = static_cast<uint64_t>(configuration.blockSize);
  std::vector<std::unique_ptr<ReferenceChain>> chains;
  for (int c = 0; c < configuration.channels; ++c) {
    chains.push_back(std::make_unique<ReferenceChain>(ReferenceChain::analysisPeriodFor(kSampleRate),
                                                      static_cast<float>(kSampleRate), blockSize));
    for (const auto& definition : corvx::kestrel::parameterDefinitions) {
      const juce::String id = juce::String::fromUTF8(definition.id.data(), static_cast<int>(definition.id.size()));
      chains.back()->setParameter(definition.id, settings.getParameterState().getRawParameterValue(id)->load());
    }
  }

  std::vector<std::vector<float>> blocks(chains.size(), std::vector<float>(blockSize));
  StreamReader reader(configuration.blockSize, configuration.channels);
  const juce::ScopedNoDenormals noDenormals;
  const auto processBlock = [&] {
    reader.next([&](int c, const float* samples) {
      auto& block = blocks[static_cast<std::size_t>(c)];
      std::copy_n(samples, blockSize, block.data());
      chains[static_cast<std::size_t>(c)]->process(block.data(), blockSize);
    });
  };
  for (int i = 0; i < kWarmUpBlocks; ++i) processBlock();
  for (auto _ : state) {
    processBlock();
    benchmark::DoNotOptimize(blocks.front().data());
    benchmark::ClobberMemory();
  }
  reportPerChannelSample(state, configuration);
}

void configurations(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"block", "channels", "program"})->ArgsProduct({{64, 512, 2048}, {1, 2}, {kDefaults, 12}});
}
BENCHMARK(BM_Processor)->Apply(configurations);
BENCHMARK(BM_Reference)->Apply(configurations);

// The console report, then for every configuration timed both ways the
// reference's time over the processor's: of single runs, or with repetitions
// of their medians.
class SpeedUpReporter final : public benchmark::ConsoleReporter {
 public:
  SpeedUpReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto counter = run.counters.find("per_channel_sample");
      if (run.error_occurred || counter == run.counters.end()) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const std::string name = run.benchmark_name();
      const auto slash = name.find('/');
      auto& times = name.compare(0, slash, "BM_Processor") == 0 ? processor_ : reference_;
      times[name.substr(slash + 1)] = {counter->second.value, run.report_label};
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    if (processor_.empty() || reference_.empty()) return;
    std::printf("\n%-65s %12s %12s %8s\n", "per channel-sample", "processor", "reference", "speed-up");
    for (const auto& [configuration, processor] : processor_) {
      const auto reference = reference_.find(configuration);
      if (reference == reference_.end()) continue;
      std::printf("%-44s %-20s %10.2fns %10.2fns %7.2fx\n", configuration.c_str(), processor.label.c_str(),
                  processor.seconds * 1e9, reference->second.seconds * 1e9,
                  reference->second.seconds / processor.seconds);
    }
  }

 private:
  struct Time {
    double seconds;
    std::string label;
  };
  std::map<std::string, Time> processor_;
  std::map<std::string, Time> reference_;
};

// The speed-up table goes with the console report; other formats stay as the
// library writes them.
bool consoleFormat(int argc, char** argv) {
  constexpr std::string_view option = "--benchmark_format=";
  bool console = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.substr(0, option.size()) == option) console = argument.substr(option.size()) == "console";
  }
  return console;
}

}  // namespace

int main(int argc, char** argv) {
  // A processor reads and writes the user's preferences: never a real user's.
  char home[] = "/tmp/orvo-processor-benchmark-XXXXXX";
  if (mkdtemp(home) == nullptr) return 1;
  setenv("HOME", home, 1);
  setenv("XDG_CONFIG_HOME", (std::string(home) + "/.config").c_str(), 1);
  const juce::ScopedJuceInitialiser_GUI juce;
  const bool console = consoleFormat(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (console) {
    SpeedUpReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  juce::File(home).deleteRecursively();
  return 0;
}
