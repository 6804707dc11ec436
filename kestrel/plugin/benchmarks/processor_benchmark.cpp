// Cost of the whole plug-in as the host sees it: PluginProcessor::processBlock
// at 48 kHz on host blocks of the prepared size, mono and stereo, with the
// parameter defaults and with program 12 ("Trap HiHat", five harmonics).
// "per_channel_sample" is the time per sample of one channel.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <juce_events/juce_events.h>

#include "kestrel/plugin/PluginProcessor.h"
#include "orvo/testing/BenchmarkSupport.h"

namespace {

using corvx::kestrel::PluginProcessor;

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

// Arguments: block size, channel count, program (kDefaults for none).
void BM_Processor(benchmark::State& state) {
  const int blockSize = static_cast<int>(state.range(0));
  const int channels = static_cast<int>(state.range(1));
  const int program = static_cast<int>(state.range(2));
  PluginProcessor processor;
  setLayout(processor, channels);
  if (program != kDefaults) processor.setCurrentProgram(program);
  processor.prepareToPlay(kSampleRate, blockSize);

  juce::AudioBuffer<float> buffer(channels, blockSize);
  juce::MidiBuffer midi;
  std::size_t offset = 0;
  const auto fill = [&] {
    for (int c = 0; c < channels; ++c) buffer.copyFrom(c, 0, channelStream(c).data() + offset, blockSize);
    offset = (offset + static_cast<std::size_t>(blockSize)) % (kStreamLength - static_cast<std::size_t>(blockSize));
  };
  // Past the ramps and the first analysis periods.
  for (int i = 0; i < 64; ++i) {
    fill();
    processor.processBlock(buffer, midi);
  }
  for (auto _ : state) {
    fill();
    processor.processBlock(buffer, midi);
    benchmark::DoNotOptimize(buffer.getReadPointer(0));
    benchmark::ClobberMemory();
  }
  const double samples = static_cast<double>(state.iterations()) * blockSize * channels;
  state.counters["per_channel_sample"] =
      benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel(std::string(channels == 1 ? "mono" : "stereo") + (program == kDefaults ? " defaults" : " program 12"));
}
BENCHMARK(BM_Processor)
    ->ArgNames({"block", "channels", "program"})
    ->ArgsProduct({{64, 512, 2048}, {1, 2}, {kDefaults, 12}});

}  // namespace

int main(int argc, char** argv) {
  // A processor reads and writes the user's preferences: never a real user's.
  char home[] = "/tmp/orvo-processor-benchmark-XXXXXX";
  if (mkdtemp(home) == nullptr) return 1;
  setenv("HOME", home, 1);
  setenv("XDG_CONFIG_HOME", (std::string(home) + "/.config").c_str(), 1);
  const juce::ScopedJuceInitialiser_GUI juce;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  juce::File(home).deleteRecursively();
  return 0;
}
