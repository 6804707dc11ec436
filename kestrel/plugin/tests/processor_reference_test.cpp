/*
 * Plays a generated stereo signal through a complete PluginProcessor and through reference chains,
 * and stops at the first block whose samples, levels or frames differ. Parameter changes reach the
 * processor the way a host makes them, between blocks. A listener on the parameter state records
 * what comes out of it, and those recorded values, not the scripted ones, go to the references
 * before they process the same block. Each configuration repeats the run with its own sample rate,
 * block sizes and starting program.
 */
#include <gtest/gtest.h>

#include "orvo/testing/SameBits.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "kestrel/plugin/ParameterDefinitions.h"
#include "kestrel/plugin/PluginProcessor.h"
#include "reference/ReferenceChain.h"
#include "reference/ReferenceSignal.h"

namespace corvx::kestrel {
namespace {

using reference::ReferenceChain;
using reference::ReferenceFrame;
using reference::ReferenceLevel;

juce::String juceId(std::string_view id) { return juce::String::fromUTF8(id.data(), static_cast<int>(id.size())); }

// Every value the parameter state hands its listeners, in order: what the
// engines receive through the parameter road.
class ParameterRecorder final : public juce::AudioProcessorValueTreeState::Listener {
 public:
  // The state keeps the raw pointer passed here, so the destructor has to take back each
  // registration, and the state must outlive the recorder.
  explicit ParameterRecorder(juce::AudioProcessorValueTreeState& state) : state_(state) {
    for (const auto& definition : parameterDefinitions) state_.addParameterListener(juceId(definition.id), this);
  }
  ~ParameterRecorder() override {
    for (const auto& definition : parameterDefinitions) state_.removeParameterListener(juceId(definition.id), this);
  }

  // Called from inside the parameter change, on the thread that makes it. The test changes
  // parameters and reads the list on one thread, so the list needs no lock.
  void parameterChanged(const juce::String& id, float value) override { changes.emplace_back(id.toStdString(), value); }

  std::vector<std::pair<std::string, float>> changes;

 private:
  juce::AudioProcessorValueTreeState& state_;
};

// Between two host blocks, in the processor's parameters; "program" selects a
// factory program.
struct TimedParameter {
  double at;  // fraction of the run
  const char* id;
  // In the parameter's real units; for "program" it is cast to the program index.
  float value;
};

// Must stay sorted by time: the loop stops at the first entry that is not yet due, so an earlier
// time placed after a later one would be applied late. The program change at 0.70 comes between
// single changes, so the entries after it land on top of that program.
const std::vector<TimedParameter> kDuringTheRun = {
    {0.25, "dry_wet", 100.0f},     {0.25, "harmonic3", 45.5f},   {0.40, "output_level", -7.25f},
    {0.40, "highpass", 180.0f},    {0.40, "lowpass", 4200.0f},   {0.55, "skip", 0.0f},
    {0.55, "min_length", 5000.0f}, {0.55, "duty_cycle", 40.0f},  {0.55, "threshold", 35.0f},
    {0.55, "boost", 60.0f},        {0.55, "gate", 4.0f},         {0.70, "program", 11.0f},
    {0.85, "dry_wet", 0.0f},       {0.85, "output_level", 6.0f}, {0.90, "harmonic5", 100.0f},
};

// Not a program index: it makes the test skip setCurrentProgram.
constexpr int kDefaults = -1;

struct Case {
  const char* name;
  double sampleRate;
  int blockSize;
  // Must not be empty, since the call number is taken modulo its size, and needs sizes above zero
  // for the run to advance. No entry exceeds blockSize, the maximum announced to prepareToPlay.
  std::vector<int> hostBlocks;  // repeated to the end of the signal
  int program;                  // selected before the processor is prepared
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void setParameter(PluginProcessor& processor, const char* id, float value) {
  auto* parameter = processor.getParameterState().getParameter(id);
  // The host interface takes 0..1, so the value makes a round trip through the parameter's range
  // and may come back snapped to its grid. Listeners get that settled value, which is why the
  // references are fed from the recorder.
  parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

using orvo::testing::sameBits;

bool sameFrame(const engine::VisualizationData& frame, const ReferenceFrame& expected) {
  return sameBits(frame.input, expected.input) && sameBits(frame.synthesized, expected.synthesized) &&
         sameBits(frame.output, expected.output) && sameBits(frame.zeroCrossings, expected.zeroCrossings);
}

class ProcessorAgainstReference : public ::testing::TestWithParam<Case> {};

// A stereo processor is two reference chains, one per channel, fed the same
// parameter values: samples, levels and the latest frame of each channel
// agree to the bit after every host block.
TEST_P(ProcessorAgainstReference, MatchesOneReferencePerChannelToTheBit) {
  const Case& c = GetParam();
  PluginProcessor processor;
  // Before prepareToPlay, so that the new engines start from the program's values.
  if (c.program != kDefaults) processor.setCurrentProgram(c.program);
  processor.prepareToPlay(c.sampleRate, c.blockSize);
  const uint64_t period = ReferenceChain::analysisPeriodFor(c.sampleRate);
  // Also catches a refused configuration, because prepareToPlay sets the latency only when it
  // succeeds. At 48000 Hz with blocks of 256 the period is 1024 * 2 = 2048, so the latency is 256
  // + 4096 = 4352.
  ASSERT_EQ(processor.getLatencySamples(), c.blockSize + static_cast<int>(2 * period));

  std::vector<std::unique_ptr<ReferenceChain>> references;
  for (int channel = 0; channel < 2; ++channel)
    references.push_back(
        std::make_unique<ReferenceChain>(period, static_cast<float>(c.sampleRate), static_cast<uint64_t>(c.blockSize)));
  // A new engine starts with every parameter's current value, in table order.
  for (const auto& definition : parameterDefinitions) {
    const float value = processor.getParameterState().getRawParameterValue(juceId(definition.id))->load();
    for (auto& reference : references) reference->setParameter(definition.id, value);
  }
  // Declared after the processor and so destroyed before it, while the parameter state still
  // exists to unregister from.
  ParameterRecorder recorder(processor.getParameterState());

  // The latency plus 1.2 seconds, so that much delayed signal still comes out after the initial
  // delay.
  const auto length = static_cast<std::size_t>(c.blockSize + 2 * period + 1.2 * c.sampleRate);
  std::vector<std::vector<float>> expected{reference::referenceSignal(c.sampleRate, length, 0),
                                           reference::referenceSignal(c.sampleRate, length, 1)};
  juce::AudioBuffer<float> buffer(2, c.blockSize);
  juce::MidiBuffer midi;
  std::size_t nextChange = 0;
  uint64_t markers = 0;
  for (std::size_t offset = 0, call = 0; offset < length; ++call) {
    // Cycles through the host's sizes and trims the last block to what is left: {100, 128, 31}
    // gives 100, 128, 31, 100 and so on.
    const int count = static_cast<int>(
        std::min<std::size_t>(static_cast<std::size_t>(c.hostBlocks[call % c.hostBlocks.size()]), length - offset));
    // Changes fall on the first block start at or after their time. With 28572 samples in blocks
    // of 64, the time 0.25 is sample 7143, so they apply at offset 7168.
    for (; nextChange < kDuringTheRun.size() && offset >= kDuringTheRun[nextChange].at * length; ++nextChange) {
      const TimedParameter& change = kDuringTheRun[nextChange];
      if (std::string(change.id) == "program")
        processor.setCurrentProgram(static_cast<int>(change.value));
      else
        setParameter(processor, change.id, change.value);
    }
    // The processor drains its queued changes at the start of the next block, so the references
    // must have them, in the same order, before they process it.
    for (const auto& [id, value] : recorder.changes)
      for (auto& reference : references) reference->setParameter(id, value);
    recorder.changes.clear();

    buffer.setSize(2, count, false, false, true);
    // Both inputs are copied out first, because the references later overwrite this stretch of
    // expected with their output.
    for (int channel = 0; channel < 2; ++channel) buffer.copyFrom(channel, 0, expected[channel].data() + offset, count);
    processor.processBlock(buffer, midi);
    for (std::size_t channel = 0; channel < 2; ++channel) {
      ReferenceChain& reference = *references[channel];
      {
        // The processor flushes subnormal numbers to zero while it works,
        // which changes the filters' tails in silence.
        const juce::ScopedNoDenormals noDenormals;
        reference.process(expected[channel].data() + offset, static_cast<uint64_t>(count));
      }
      ASSERT_TRUE(sameBits(buffer.getReadPointer(static_cast<int>(channel)), expected[channel].data() + offset,
                           static_cast<std::size_t>(count)))
          << "channel " << channel << ", samples from " << offset;
      const engine::Level level = processor.getLevel(channel);
      const ReferenceLevel expectedLevel = reference.level();
      ASSERT_TRUE(sameBits(&level.rms, &expectedLevel.rms, 1) && sameBits(&level.peak, &expectedLevel.peak, 1))
          << "channel " << channel << ", level after sample " << offset + count << ": " << level.rms << ", "
          << level.peak << " instead of " << expectedLevel.rms << ", " << expectedLevel.peak;
      // No other thread reads frames here, so the engine manager never skips storing one and the
      // latest frames can be compared.
      const engine::VisualizationData frame = processor.getVisualizationData(channel);
      ASSERT_TRUE(sameFrame(frame, reference.lastFrame()))
          << "channel " << channel << ", frame " << reference.frameCount();
      // Adds up the markers of the latest frame after every block, so a frame is counted
      // repeatedly; only a total above zero matters.
      markers += static_cast<uint64_t>(
          std::count(reference.lastFrame().zeroCrossings.begin(), reference.lastFrame().zeroCrossings.end(), 1.0f));
    }
    offset += static_cast<std::size_t>(count);
  }
  // Guards against a run that agrees because little happened: all changes were applied, several
  // frames completed and some zero crossings were marked.
  EXPECT_EQ(nextChange, kDuringTheRun.size());
  EXPECT_GE(references[0]->frameCount(), 5u);
  EXPECT_GT(markers, 0u);
}

// The rates give analysis periods of 1024, 2048 and 4096 samples, and the first case sits at the
// lowest supported rate and block size. Names must be unique and alphanumeric for GoogleTest to
// accept them.
INSTANTIATE_TEST_SUITE_P(Configurations, ProcessorAgainstReference,
                         ::testing::Values(Case{"At22050Block64Defaults", 22050.0, 64, {64}, kDefaults},
                                           Case{"At24000Block2048ArpEnhancer", 24000.0, 2048, {1024, 2048, 333}, 0},
                                           Case{"At44100Block512BassFuzz", 44100.0, 512, {512, 128, 77}, 2},
                                           Case{"At44100Block1536SubBassResonance", 44100.0, 1536, {1536, 1, 1000}, 9},
                                           Case{"At48000Block256ResonantKick", 48000.0, 256, {256}, 6},
                                           Case{"At48000Block1000SnareAddBottom", 48000.0, 1000, {999, 1000, 2}, 7},
                                           Case{"At88200Block2048TrapHiHat", 88200.0, 2048, {2048, 64}, 12},
                                           Case{"At96000Block128Defaults", 96000.0, 128, {100, 128, 31}, kDefaults},
                                           Case{"At96000Block2048HauntedPiano", 96000.0, 2048, {2048}, 4}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvx::kestrel
