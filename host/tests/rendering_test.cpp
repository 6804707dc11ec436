/*
 * Checks how the host prepares, feeds, inspects and controls a plug-in, using an in-process one
 * whose output can be predicted sample by sample. preparePlugin chooses the channel layout and
 * leads to prepareToPlay, which empties the delay lines and the log of block sizes.
 * renderThroughPlugin and selectProgram then reach processBlock, and the tests read the output and
 * the log. A plug-in therefore has to be prepared before it is rendered through or given a
 * program, and preparing it again starts afresh.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "host/Inspection.h"
#include "host/Rendering.h"

namespace corvx::host {
namespace {

// An in-process stand-in for a hosted plug-in: delays every channel by its
// latency, copying input channel 0 to an output-only channel, and records how
// it is driven.
class DelayPlugin final : public juce::AudioPluginInstance {
 public:
  DelayPlugin(int latency, bool acceptsMonoToStereo)
      : juce::AudioPluginInstance(BusesProperties()
                                      .withInput("In", juce::AudioChannelSet::stereo())
                                      .withOutput("Out", juce::AudioChannelSet::stereo())),
        latency(latency),
        acceptsMonoToStereo(acceptsMonoToStereo) {
    // The plug-in takes ownership of the parameter. processBlock does not read it, so it leaves
    // the audio alone and serves only the lookup, unit and inspection tests.
    addHostedParameter(std::make_unique<juce::AudioParameterFloat>(
        juce::ParameterID{"gain_id", 1}, "Gain", juce::NormalisableRange<float>(-24.0f, 24.0f), 0.0f));
  }

  int latency;
  bool acceptsMonoToStereo;
  int preparedBlockSize = 0;
  // Sizes of the blocks since the last prepareToPlay, in order, including empty ones.
  std::vector<int> blockSizes;
  int program = 0;
  // One line per output channel, each holding exactly `latency` samples between blocks, oldest
  // first.
  std::vector<std::vector<float>> delayLines;

  bool isBusesLayoutSupported(const BusesLayout& layout) const override {
    const auto in = layout.getMainInputChannelSet();
    const auto out = layout.getMainOutputChannelSet();
    // Two disabled buses are equal as well and have 0 channels, so isDisabled is needed to refuse
    // them.
    return (in == out && in.size() <= 2 && !in.isDisabled()) ||
           (acceptsMonoToStereo && in == juce::AudioChannelSet::mono() && out == juce::AudioChannelSet::stereo());
  }

  void prepareToPlay(double, int blockSize) override {
    preparedBlockSize = blockSize;
    blockSizes.clear();
    // Counts the channels of the layout in force now, so the layout has to be set before
    // preparing. The zeros are what comes out during the first `latency` samples.
    delayLines.assign(static_cast<std::size_t>(getTotalNumOutputChannels()),
                      std::vector<float>(static_cast<std::size_t>(latency), 0.0f));
    setLatencySamples(latency);
  }
  void releaseResources() override {}

  void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override {
    blockSizes.push_back(buffer.getNumSamples());
    // Must come before the delay loop, which overwrites channel 0 in place; copied afterwards, the
    // second channel would be delayed twice.
    for (int channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
      buffer.copyFrom(channel, 0, buffer, 0, 0, buffer.getNumSamples());
    for (int channel = 0; channel < getTotalNumOutputChannels(); ++channel) {
      auto& line = delayLines[static_cast<std::size_t>(channel)];
      float* samples = buffer.getWritePointer(channel);
      for (int i = 0; i < buffer.getNumSamples(); ++i) {
        // Pushing before taking the front makes a latency of 0 work: the line is empty and the
        // sample comes straight out again. With a latency of 2 the inputs 1, 2, 3 give 0, 0, 1.
        line.push_back(samples[i]);
        samples[i] = line.front();
        line.erase(line.begin());
      }
    }
  }

  void fillInPluginDescription(juce::PluginDescription& description) const override { description.name = "Delay"; }
  const juce::String getName() const override { return "Delay"; }
  double getTailLengthSeconds() const override { return 0.0; }
  bool acceptsMidi() const override { return false; }
  bool producesMidi() const override { return false; }
  juce::AudioProcessorEditor* createEditor() override { return nullptr; }
  bool hasEditor() const override { return false; }
  int getNumPrograms() override { return 3; }
  int getCurrentProgram() override { return program; }
  void setCurrentProgram(int index) override { program = index; }
  const juce::String getProgramName(int index) override { return "Program " + juce::String(index); }
  void changeProgramName(int, const juce::String&) override {}
  void getStateInformation(juce::MemoryBlock&) override {}
  void setStateInformation(const void*, int) override {}
};

// Starts at 1, so no sample can be mistaken for the zeros of the delay, and adds 100000 per
// channel, so swapped channels show. Values of this size are exact in a float, which allows
// comparing for equality.
juce::AudioBuffer<float> ramp(int channels, int length) {
  juce::AudioBuffer<float> audio(channels, length);
  for (int channel = 0; channel < channels; ++channel)
    for (int i = 0; i < length; ++i) audio.setSample(channel, i, static_cast<float>(1 + i + 100000 * channel));
  return audio;
}

struct BlockCase {
  int latency;
  int blockSize;
  int length;

  friend void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << "latency " << c.latency << ", block " << c.blockSize << ", length " << c.length;
  }
};

class RenderBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(RenderBlocks, FeedsPreparedBlocksAndLinesTheOutputUpWithTheInput) {
  const auto [latency, blockSize, length] = GetParam();
  DelayPlugin plugin(latency, true);
  const auto input = ramp(2, length);
  for (const bool compensate : {false, true}) {
    SCOPED_TRACE(compensate ? "compensated" : "as produced");
    // The same plug-in serves both passes, so this call must clear the delay lines and the log
    // left by the first.
    preparePlugin(plugin, 2, 48000.0, blockSize);
    const auto output = renderThroughPlugin(plugin, input, compensate);
    ASSERT_EQ(output.getNumChannels(), 2);
    ASSERT_EQ(output.getNumSamples(), length);
    const int shift = compensate ? 0 : latency;
    for (int channel = 0; channel < 2; ++channel)
      for (int i = 0; i < length; ++i)
        ASSERT_EQ(output.getSample(channel, i), i < shift ? 0.0f : input.getSample(channel, i - shift))
            << "channel " << channel << ", sample " << i;

    // Compensation feeds `latency` extra samples to push the end of the signal out. The division
    // rounds up: latency 300, block 64 and length 1000 take 16 blocks as produced and 21 for the
    // 1300 compensated samples.
    const int fed = length + (compensate ? latency : 0);
    ASSERT_EQ(static_cast<int>(plugin.blockSizes.size()), (fed + blockSize - 1) / blockSize);
    // Only the last block may be shorter. Written as b + 1 because size() - 1 would wrap around
    // when no block was fed, as with length 0 and no compensation.
    for (std::size_t b = 0; b + 1 < plugin.blockSizes.size(); ++b) EXPECT_EQ(plugin.blockSizes[b], blockSize);
  }
}

// The cases include a latency longer than the signal (1000 against 999), where the uncompensated
// output is all zeros, lengths that fill their blocks exactly, and an empty input.
INSTANTIATE_TEST_SUITE_P(Cases, RenderBlocks,
                         ::testing::Values(BlockCase{0, 512, 1000}, BlockCase{300, 64, 1000}, BlockCase{1000, 512, 999},
                                           BlockCase{5, 7, 100}, BlockCase{64, 64, 128}, BlockCase{10, 512, 0}),
                         [](const auto& info) {
                           return "Latency" + std::to_string(info.param.latency) + "Block" +
                                  std::to_string(info.param.blockSize) + "Length" + std::to_string(info.param.length);
                         });

TEST(PreparePlugin, PrefersStereoOutputAndFallsBackToTheInputLayout) {
  const auto mono = juce::AudioChannelSet::mono();
  const auto stereo = juce::AudioChannelSet::stereo();
  for (const bool monoToStereo : {true, false}) {
    DelayPlugin plugin(3, monoToStereo);
    preparePlugin(plugin, 1, 48000.0, 64);
    EXPECT_EQ(plugin.getChannelLayoutOfBus(true, 0), mono);
    EXPECT_EQ(plugin.getChannelLayoutOfBus(false, 0), monoToStereo ? stereo : mono);
    EXPECT_EQ(plugin.getLatencySamples(), 3);

    // Mono to stereo: both outputs carry the input.
    const auto input = ramp(1, 100);
    // Sample 99 is the last one and leaves the plug-in only after 3 more samples have gone in, so
    // it also shows that the render feeds the tail.
    const auto output = renderThroughPlugin(plugin, input, true);
    ASSERT_EQ(output.getNumChannels(), monoToStereo ? 2 : 1);
    for (int channel = 0; channel < output.getNumChannels(); ++channel)
      EXPECT_EQ(output.getSample(channel, 99), input.getSample(0, 99));
  }
}

TEST(PreparePlugin, RefusesWhatThePlugInOrTheHostCannotTake) {
  DelayPlugin plugin(0, false);
  EXPECT_THROW(preparePlugin(plugin, 3, 48000.0, 64), RenderException);
  EXPECT_THROW(preparePlugin(plugin, 0, 48000.0, 64), RenderException);

  preparePlugin(plugin, 2, 48000.0, 64);
  // The plug-in is prepared for two input channels, so a mono signal has to be refused.
  EXPECT_THROW(renderThroughPlugin(plugin, ramp(1, 10), true), RenderException);
}

TEST(Inspection, ReportsLayoutsAndTheLatencyOfThePreparedPlugin) {
  DelayPlugin plugin(777, false);
  const auto report = inspectPlugin(plugin, 44100.0, 256);
  // The latency is set only in prepareToPlay, so 777 shows that the inspection prepared the
  // plug-in before asking.
  EXPECT_EQ(report.latencySamples, 777);
  ASSERT_EQ(report.layouts.size(), 4u);
  // This instance refuses mono to stereo, which leaves mono to mono and stereo to stereo as the
  // accepted pairs.
  for (const auto& layout : report.layouts) EXPECT_EQ(layout.accepted, layout.input == layout.output);
  ASSERT_EQ(report.parameters.size(), 1u);
  EXPECT_EQ(report.parameters[0].name, "Gain");
  EXPECT_EQ(report.parameters[0].id, "gain_id");
  EXPECT_EQ(report.programs, (std::vector<juce::String>{"Program 0", "Program 1", "Program 2"}));
}

// A stream's default of six digits would turn 22049.999 into 22050 and 1000000 into 1e+06.
TEST(Inspection, PrintsRatesInFullWithoutTheLocale) {
  EXPECT_EQ(formatNumber(48000.0), "48000");
  EXPECT_EQ(formatNumber(22049.999), "22049.999");
  EXPECT_EQ(formatNumber(1000000.0), "1000000");
  EXPECT_EQ(formatNumber(0.25), "0.25");
}

TEST(SelectProgram, HandsTheProgramToThePlugInInAnEmptyBlock) {
  DelayPlugin plugin(0, false);
  preparePlugin(plugin, 2, 48000.0, 64);
  selectProgram(plugin, 2);
  EXPECT_EQ(plugin.program, 2);
  // One block of size 0, not an empty list: the program reaches the plug-in without any audio
  // passing through.
  EXPECT_EQ(plugin.blockSizes, std::vector<int>{0});
  // With three programs the valid indices are 0 to 2, so this is the first one past the end.
  EXPECT_THROW(selectProgram(plugin, 3), std::out_of_range);
  EXPECT_THROW(selectProgram(plugin, -1), std::out_of_range);
}

TEST(Parameters, AreFoundByNameIgnoringCaseOrByIdAndSetInTheirOwnUnits) {
  DelayPlugin plugin(0, false);
  auto* gain = findParameter(plugin, "GAIN");
  ASSERT_NE(gain, nullptr);
  EXPECT_EQ(findParameter(plugin, "gain_id"), gain);
  EXPECT_EQ(findParameter(plugin, "Gain dB"), nullptr);

  setParameterValue(*gain, -6.0);
  EXPECT_FLOAT_EQ(dynamic_cast<juce::AudioParameterFloat&>(*gain).get(), -6.0f);
  // Beyond the range of -24 to 24, so the value stops at the upper end.
  setParameterValue(*gain, 100.0);
  EXPECT_FLOAT_EQ(dynamic_cast<juce::AudioParameterFloat&>(*gain).get(), 24.0f);
}

TEST(TestSignal, IsTheSameOnEveryCallAndDiffersBetweenChannels) {
  const auto signal = makeTestSignal(48000.0, 0.5);
  ASSERT_EQ(signal.getNumChannels(), 2);
  ASSERT_EQ(signal.getNumSamples(), 24000);
  const auto again = makeTestSignal(48000.0, 0.5);
  for (int channel = 0; channel < 2; ++channel)
    EXPECT_TRUE(std::equal(signal.getReadPointer(channel), signal.getReadPointer(channel) + 24000,
                           again.getReadPointer(channel)));
  // The sine is the same on both channels, so the difference comes from the noise.
  EXPECT_NE(signal.getSample(0, 100), signal.getSample(1, 100));
  EXPECT_LE(signal.getMagnitude(0, 24000), 0.51f);
  EXPECT_GE(signal.getMagnitude(0, 24000), 0.49f);
  // A quarter period of 110 Hz in: the sine's crest.
  EXPECT_NEAR(signal.getSample(0, 109), 0.5f, 0.011f);

  // 1000000 * 3600 is 3.6 billion samples, more than the int that counts a buffer's samples can
  // hold.
  EXPECT_THROW(makeTestSignal(1000000.0, 3600.0), RenderException);
}

}  // namespace
}  // namespace corvx::host
