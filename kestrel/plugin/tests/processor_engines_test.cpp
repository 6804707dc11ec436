// The processor against plain engines: whatever fast paths the engine
// manager takes (channels in step), every channel's output, level and frames
// are the bits that one engine per channel, fed the same samples and the same
// parameter values, gives on its own.
#include <gtest/gtest.h>

#include "orvo/testing/SameBits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "kestrel/engine/Factory.h"
#include "kestrel/plugin/ParameterDefinitions.h"
#include "kestrel/plugin/PluginProcessor.h"

namespace corvx::kestrel {
namespace {

// The last frame an engine handed out; zeros before the first, as the
// engine manager answers.
class LastFrame : public engine::IEngine::Listener {
 public:
  // Copies the frame, so the latest one can be compared after the engine's process call has
  // returned.
  void onVisualizationData(uint64_t, const engine::VisualizationData& frame) override { last = frame; }
  engine::VisualizationData last{engine::visualizationFramePoints};
};

using orvo::testing::sameBits;

// Compares all four series of a frame; one added to the frame has to be added here to be covered.
bool sameFrames(const engine::VisualizationData& a, const engine::VisualizationData& b) {
  return sameBits(a.input, b.input) && sameBits(a.synthesized, b.synthesized) && sameBits(a.output, b.output) &&
         sameBits(a.zeroCrossings, b.zeroCrossings);
}

// One run of the processor. With one input and two outputs both channels carry the same signal;
// with two inputs they differ. Uneven blocks cycle through several sizes up to blockSize, and
// automation changes parameters at fixed calls.
struct Case {
  double sampleRate;
  int blockSize;
  int inputs;
  int outputs;
  int program;  // -1: the defaults
  bool unevenBlocks;
  bool automation;
};

class ProcessorEngines : public ::testing::TestWithParam<Case> {};

TEST_P(ProcessorEngines, EveryChannelGivesThePlainEnginesBits) {
  const Case c = GetParam();
  PluginProcessor processor;
  juce::AudioProcessor::BusesLayout layout;
  layout.inputBuses.add(juce::AudioChannelSet::canonicalChannelSet(c.inputs));
  layout.outputBuses.add(juce::AudioChannelSet::canonicalChannelSet(c.outputs));
  ASSERT_TRUE(processor.setBusesLayout(layout));
  // Selected before the plain engines are built, so they can take their starting values from the
  // processor's parameters.
  if (c.program >= 0) processor.setCurrentProgram(c.program);
  processor.prepareToPlay(c.sampleRate, c.blockSize);

  // The cast drops the fraction before multiplying: 48000 / 22050 is 2.18, giving 2048, and 96000
  // Hz gives 4096. The frames can only match if the plain engines work with the processor's own
  // period.
  const auto analysisPeriod = static_cast<uint64_t>(1024 * static_cast<int>(c.sampleRate / 22050.0));
  const int channels = c.outputs;
  engine::Factory factory;
  std::vector<std::unique_ptr<engine::IEngine>> engines;
  // Sized once and never resized, because each engine holds a pointer to its element.
  std::vector<LastFrame> frames(static_cast<std::size_t>(channels));
  for (int channel = 0; channel < channels; ++channel) {
    engines.push_back(factory.createEngine(static_cast<uint64_t>(channel), analysisPeriod,
                                           static_cast<float>(c.sampleRate), static_cast<uint64_t>(c.blockSize)));
    engines.back()->addListener(&frames[static_cast<std::size_t>(channel)]);
  }
  auto& state = processor.getParameterState();
  const auto applyToEngines = [&](const ParameterDefinition& row) {
    // Reads the value back from the processor after any snapping, so both sides get the identical
    // float.
    const float value = state.getRawParameterValue(juce::String(row.id.data(), row.id.size()))->load();
    for (auto& engine : engines) row.setter(*engine, value);
  };
  // New engines know nothing of the processor's parameters, so every row is applied before the
  // first block.
  for (const auto& row : parameterDefinitions) applyToEngines(row);

  // Long enough for every automated change, the last of which comes at call 30. At 96000 Hz this
  // is 72000 samples, and six uneven calls take 5411 of them, giving about 80 calls.
  const int total = static_cast<int>(c.sampleRate * 0.75);
  std::vector<std::vector<float>> input(2, std::vector<float>(static_cast<std::size_t>(total)));
  for (int i = 0; i < total; ++i) {
    const double t = i / c.sampleRate;
    // The two inputs differ in frequency and phase, so channels that were swapped or wrongly
    // shared would show.
    input[0][static_cast<std::size_t>(i)] =
        static_cast<float>(0.5 * std::sin(2.0 * juce::MathConstants<double>::pi * 110.0 * t) +
                           0.2 * std::sin(2.0 * juce::MathConstants<double>::pi * 1234.0 * t));
    input[1][static_cast<std::size_t>(i)] =
        static_cast<float>(0.4 * std::sin(2.0 * juce::MathConstants<double>::pi * 173.0 * t + 1.0));
  }
  // For a block size of 512 this gives 512, 37, 256, 1, 512 and 509. No entry may exceed the
  // prepared size, which is also the size of the expected buffer.
  const int pattern[] = {c.blockSize, 37, c.blockSize / 2, 1, c.blockSize, c.blockSize - 3};
  const struct {
    int call;
    const char* id;
    float value;
  } changes[] = {{5, "dry_wet", 80.0f}, {9, "highpass", 700.0f},  {12, "lowpass", 3000.0f}, {15, "output_level", -9.0f},
                 {20, "skip", 3.0f},    {24, "harmonic3", 40.0f}, {30, "dry_wet", 10.0f}};

  juce::AudioBuffer<float> buffer(channels, c.blockSize);
  juce::MidiBuffer midi;
  std::vector<float> expected(static_cast<std::size_t>(c.blockSize));
  for (int offset = 0, call = 0; offset < total; ++call) {
    // The last block is cut to what remains, so the offset ends exactly on the total.
    const int count = std::min(c.unevenBlocks ? pattern[call % 6] : c.blockSize, total - offset);
    if (c.automation) {
      for (const auto& change : changes) {
        if (change.call != call) continue;
        auto* parameter = state.getParameter(change.id);
        parameter->setValueNotifyingHost(parameter->convertTo0to1(change.value));
        // Applied before the block is processed, as on the processor's side; one block later the
        // outputs would differ. Only the changed row is sent again.
        for (const auto& row : parameterDefinitions)
          if (row.id == change.id) applyToEngines(row);
      }
    }
    // The last argument reuses the existing allocation. Old contents need not be kept, since every
    // channel is filled next.
    buffer.setSize(channels, count, false, false, true);
    for (int channel = 0; channel < channels; ++channel)
      buffer.copyFrom(channel, 0, input[static_cast<std::size_t>(c.inputs == 1 ? 0 : channel)].data() + offset, count);
    processor.processBlock(buffer, midi);

    // The processor runs its engines with denormals flushed: so do these.
    const juce::ScopedNoDenormals noDenormals;
    for (int channel = 0; channel < channels; ++channel) {
      const auto& source = input[static_cast<std::size_t>(c.inputs == 1 ? 0 : channel)];
      // The engine overwrites its samples, so it works on a copy; with one input, the second
      // channel still needs the original.
      std::copy_n(source.data() + offset, count, expected.data());
      engines[static_cast<std::size_t>(channel)]->process(expected.data(), static_cast<uint64_t>(count), false);
      // Compares bytes, four per float: 0.0 and -0.0 count as different, and a NaN equals itself
      // only with the same bits.
      ASSERT_EQ(std::memcmp(expected.data(), buffer.getReadPointer(channel), static_cast<std::size_t>(count) * 4), 0)
          << "channel " << channel << ", call " << call;
      const engine::Level level = engines[static_cast<std::size_t>(channel)]->getLevel();
      const engine::Level actual = processor.getLevel(static_cast<uint64_t>(channel));
      ASSERT_EQ(std::memcmp(&level, &actual, sizeof level), 0) << "channel " << channel << ", call " << call;
      // Checked after every call, so a new frame must also appear in the same block on both sides.
      ASSERT_TRUE(sameFrames(frames[static_cast<std::size_t>(channel)].last,
                             processor.getVisualizationData(static_cast<uint64_t>(channel))))
          << "channel " << channel << ", call " << call;
    }
    offset += count;
  }
  // The frames are declared after the engines and so destroyed first; the engines must let go of
  // them before that.
  for (int channel = 0; channel < channels; ++channel)
    engines[static_cast<std::size_t>(channel)]->removeListener(&frames[static_cast<std::size_t>(channel)]);
}

// Stereo input gives channels that differ, mono input into two outputs gives channels that stay
// equal. At 22050 Hz the block of 2048 samples is twice the analysis period of 1024, so one call
// can cover more than one period.
INSTANTIATE_TEST_SUITE_P(
    Configurations, ProcessorEngines,
    ::testing::Values(Case{48000.0, 512, 2, 2, -1, false, false}, Case{48000.0, 512, 2, 2, 12, true, true},
                      Case{44100.0, 64, 2, 2, 9, false, true}, Case{22050.0, 2048, 2, 2, 2, true, false},
                      Case{96000.0, 1536, 2, 2, 6, true, true}, Case{48000.0, 512, 1, 2, 12, true, true},
                      Case{44100.0, 256, 1, 1, 3, true, true}));

}  // namespace
}  // namespace corvx::kestrel
