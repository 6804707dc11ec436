/*
 * Drives the engine and the reference chain with the same signal, host blocks and settings, and
 * demands the same bits from both. Settings are lists of changes, which one function template
 * applies to either side through setters of the same names. The test applies a starting list and
 * then, for each host block, the timed changes that have fallen due, one process call per side,
 * and the comparison of samples, level, frame count and last frame. Both sides must get a change
 * before the same block.
 */
#include <gtest/gtest.h>

#include "orvo/testing/SameBits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "kestrel/engine/Factory.h"
#include "kestrel/engine/IEngine.h"
#include "kestrel/engine/VisualizationData.h"
#include "reference/ReferenceChain.h"
#include "reference/ReferenceSignal.h"

namespace corvx::kestrel::engine {
namespace {

using reference::ReferenceChain;
using reference::ReferenceFrame;
using reference::ReferenceLevel;

// A setting in the engine's own units.
enum class Knob { Skip, MinLength, Harmonic, DutyCycle, Threshold, Boost, Gate, Highpass, Lowpass, DryWet, Output };

// The index is read for Knob::Harmonic alone and stands last with a default, so other knobs are
// written as a pair: {Knob::Harmonic, 0.5f, 1} sets harmonic 1 to 0.5.
struct Change {
  Knob knob;
  float value;
  uint64_t harmonic = 0;
};

// The engine's settings under the reference's names, so that one function
// applies a change to either.
struct EngineSettings {
  IEngine& engine;
  void setSkip(uint64_t count) { engine.getZeroXProcessor().setSkip(count); }
  void setMinLength(uint64_t samples) { engine.getZeroXProcessor().setMinLength(samples); }
  void setHarmonic(uint64_t index, float amplitude) { engine.getAdditiveProcessor().setHarmonic(index, amplitude); }
  void setDutyCycle(float fraction) { engine.getPhasorProcessor().setDutyCycle(fraction); }
  void setThreshold(float fraction) { engine.getHoldProcessor().setThreshold(fraction); }
  void setBoost(float fraction) { engine.getHoldProcessor().setBoost(fraction); }
  void setGate(float fraction) { engine.getHoldProcessor().setGate(fraction); }
  void setHighpassFrequency(float hertz) { engine.getEqualizer().setHighpassFrequency(hertz); }
  void setLowpassFrequency(float hertz) { engine.getEqualizer().setLowpassFrequency(hertz); }
  void setDryWet(float percent) { engine.setDryWet(percent); }
  void setOutputLevel(float decibels) { engine.setOutputLevel(decibels); }
};

// Goes through the list in order, so of two values for one knob the later is set last. Chain is
// EngineSettings or ReferenceChain; a new knob needs a case here and a setter of the same name on
// both.
template <typename Chain>
void apply(Chain& chain, const std::vector<Change>& changes) {
  for (const Change& c : changes) {
    switch (c.knob) {
      case Knob::Skip:
        // Counts travel as float and are cut to whole numbers here. Small whole values such as 2
        // survive exactly; -1 or below must not get here, as its conversion to an unsigned type is
        // undefined.
        chain.setSkip(static_cast<uint64_t>(c.value));
        break;
      case Knob::MinLength:
        chain.setMinLength(static_cast<uint64_t>(c.value));
        break;
      case Knob::Harmonic:
        chain.setHarmonic(c.harmonic, c.value);
        break;
      case Knob::DutyCycle:
        chain.setDutyCycle(c.value);
        break;
      case Knob::Threshold:
        chain.setThreshold(c.value);
        break;
      case Knob::Boost:
        chain.setBoost(c.value);
        break;
      case Knob::Gate:
        chain.setGate(c.value);
        break;
      case Knob::Highpass:
        chain.setHighpassFrequency(c.value);
        break;
      case Knob::Lowpass:
        chain.setLowpassFrequency(c.value);
        break;
      case Knob::DryWet:
        chain.setDryWet(c.value);
        break;
      case Knob::Output:
        chain.setOutputLevel(c.value);
        break;
    }
  }
}

// The parameters' defaults in engine units, as the engine manager applies
// them before the first block.
const std::vector<Change> kDefaults = {
    {Knob::Skip, 1},           {Knob::MinLength, 0},      {Knob::Harmonic, 1.0f, 0}, {Knob::Harmonic, 0.0f, 1},
    {Knob::Harmonic, 0.0f, 2}, {Knob::Harmonic, 0.0f, 3}, {Knob::Harmonic, 0.0f, 4}, {Knob::DutyCycle, 1.0f},
    {Knob::Threshold, 1.0f},   {Knob::Boost, 0.1f},       {Knob::Gate, 0.0f},        {Knob::Highpass, 20.0f},
    {Knob::Lowpass, 20000.0f}, {Knob::DryWet, 50.0f},     {Knob::Output, 0.0f},
};

// Appends the changes to the defaults, so a repeated knob is set twice: for kAllHarmonics DryWet
// goes to 50 and then to 100, while harmonic 0 keeps its default 1.0. This runs while the
// constants below are initialised, so kDefaults has to stay defined above them.
std::vector<Change> withDefaults(const std::vector<Change>& changes) {
  std::vector<Change> all = kDefaults;
  all.insert(all.end(), changes.begin(), changes.end());
  return all;
}

// Every harmonic at full strength, processed signal only.
const std::vector<Change> kAllHarmonics = withDefaults({{Knob::Harmonic, 1.0f, 1},
                                                        {Knob::Harmonic, 1.0f, 2},
                                                        {Knob::Harmonic, 1.0f, 3},
                                                        {Knob::Harmonic, 1.0f, 4},
                                                        {Knob::DryWet, 100.0f}});

// Every stage away from its default.
const std::vector<Change> kMixed = withDefaults({{Knob::Skip, 2},
                                                 {Knob::MinLength, 12},
                                                 {Knob::Harmonic, 0.6f, 0},
                                                 {Knob::Harmonic, 0.8f, 1},
                                                 {Knob::Harmonic, 1.0f, 2},
                                                 {Knob::Harmonic, 0.4f, 3},
                                                 {Knob::Harmonic, 0.75f, 4},
                                                 {Knob::DutyCycle, 0.5005f},
                                                 {Knob::Threshold, 0.14f},
                                                 {Knob::Boost, 0.79f},
                                                 {Knob::Gate, 0.03f},
                                                 {Knob::Highpass, 114.09f},
                                                 {Knob::Lowpass, 12451.04f},
                                                 {Knob::DryWet, 29.87f},
                                                 {Knob::Output, 0.27f}});

// Changes during the run, at fractions of its length (each between two host
// blocks, as the engine manager applies them).
struct TimedChanges {
  double at;
  std::vector<Change> changes;
};

// Must stay in ascending order of time, because the test stops at the first entry that is not yet
// due. An entry sets just the knobs it lists. The second follows the first by 0.01 of the length,
// a little over 576 samples at 48 kHz, so DryWet moves again soon after its jump to 100.
const std::vector<TimedChanges> kDuringTheRun = {
    {0.30, {{Knob::DryWet, 100.0f}, {Knob::Harmonic, 0.5f, 1}}},
    {0.31, {{Knob::DryWet, 85.0f}}},
    {0.45, {{Knob::Output, -6.5f}, {Knob::Highpass, 250.0f}, {Knob::Lowpass, 3000.0f}}},
    {0.60,
     {{Knob::Skip, 0},
      {Knob::MinLength, 30},
      {Knob::DutyCycle, 0.4f},
      {Knob::Threshold, 0.3f},
      {Knob::Boost, 0.6f},
      {Knob::Gate, 0.05f}}},
    {0.75,
     {{Knob::DryWet, 20.0f},
      {Knob::Output, 4.5f},
      {Knob::Lowpass, 20000.0f},
      {Knob::Highpass, 20.0f},
      {Knob::Harmonic, 1.0f, 4}}},
};

enum class Settings { Defaults, AllHarmonics, Mixed };

// hostBlocks needs at least one entry, because the call number is taken modulo its size, and at
// least one above zero, or the loop over the signal would never end.
struct Case {
  const char* name;
  float sampleRate;
  uint64_t blockSize;
  std::vector<uint64_t> hostBlocks;  // repeated to the end of the signal
  Settings settings;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const std::vector<Change>& settingsOf(Settings settings) {
  switch (settings) {
    case Settings::AllHarmonics:
      return kAllHarmonics;
    case Settings::Mixed:
      return kMixed;
    case Settings::Defaults:
      break;
  }
  return kDefaults;
}

// Keeps a copy of the latest frame and a count. If one process call delivers several frames, the
// count shows it but only the last can be compared. The test reads both right after process
// returns, so frames must have arrived by then.
class FrameRecorder final : public IEngine::Listener {
 public:
  void onVisualizationData(uint64_t, const VisualizationData& frame) override {
    last.emplace(frame);
    ++count;
  }
  std::optional<VisualizationData> last;
  uint64_t count = 0;
};

using orvo::testing::sameBits;

// Names the first trace that differs, or is empty.
std::string differingTrace(const VisualizationData& frame, const ReferenceFrame& expected) {
  if (!sameBits(frame.input, expected.input)) return "input";
  if (!sameBits(frame.synthesized, expected.synthesized)) return "synthesized";
  if (!sameBits(frame.output, expected.output)) return "output";
  if (!sameBits(frame.zeroCrossings, expected.zeroCrossings)) return "zeroCrossings";
  return {};
}

class EngineAgainstReference : public ::testing::TestWithParam<Case> {};

// Samples, levels and frames of the engine are those of the reference, to the
// bit, after every host block.
TEST_P(EngineAgainstReference, MatchesToTheBit) {
  const Case& c = GetParam();
  const uint64_t period = ReferenceChain::analysisPeriodFor(c.sampleRate);
  Factory factory;
  const std::unique_ptr<IEngine> engine = factory.createEngine(0, period, c.sampleRate, c.blockSize);
  FrameRecorder frames;
  engine->addListener(&frames);
  ReferenceChain reference(period, c.sampleRate, c.blockSize);
  EngineSettings settings{*engine};
  apply(settings, settingsOf(c.settings));
  apply(reference, settingsOf(c.settings));

  // Past the latency, and long enough for the peak hold to run out.
  const auto length = static_cast<std::size_t>(c.blockSize + 2 * period + 1.2 * c.sampleRate);
  // Both sides work in place, each on its own copy of the signal, so the copy has to be taken
  // before the first process call.
  std::vector<float> actual = reference::referenceSignal(c.sampleRate, length);
  std::vector<float> expected = actual;
  std::size_t nextChange = 0;
  uint64_t markers = 0;
  float loudest = 0.0f;
  for (std::size_t offset = 0, call = 0; offset < length; ++call) {
    // Takes the next length from the pattern and cuts the last block to what is left. With {100,
    // 256, 3} the blocks start at 0, 100, 356, 359 and so on.
    const auto count =
        static_cast<std::size_t>(std::min<uint64_t>(c.hostBlocks[call % c.hostBlocks.size()], length - offset));
    // Loops because one long host block can pass several times. With a length of 63744 the first
    // two entries fall due at 19123.2 and 19760.64, so host blocks of 2048 get both before the
    // block at 20480.
    for (; nextChange < kDuringTheRun.size() && offset >= kDuringTheRun[nextChange].at * length; ++nextChange) {
      apply(settings, kDuringTheRun[nextChange].changes);
      apply(reference, kDuringTheRun[nextChange].changes);
    }
    engine->process(actual.data() + offset, count, false);
    reference.process(expected.data() + offset, count);

    ASSERT_TRUE(sameBits(actual.data() + offset, expected.data() + offset, count))
        << "samples from " << offset << " (host block " << call << ")";
    const Level level = engine->getLevel();
    const ReferenceLevel expectedLevel = reference.level();
    ASSERT_TRUE(sameBits(&level.rms, &expectedLevel.rms, 1) && sameBits(&level.peak, &expectedLevel.peak, 1))
        << "level after sample " << offset + count << ": " << level.rms << ", " << level.peak << " instead of "
        << expectedLevel.rms << ", " << expectedLevel.peak;
    // Has to come before the frames are compared: once the counts agree and are above zero, both
    // sides have a last frame to read.
    ASSERT_EQ(frames.count, reference.frameCount()) << "frames after sample " << offset + count;
    if (frames.count > 0) {
      ASSERT_EQ(differingTrace(*frames.last, reference.lastFrame()), "") << "frame " << frames.count;
      // Counts entries of exactly 1.0 among the first 512. A frame that stays the latest over
      // several host blocks is counted again each time, so the sum serves as a test against zero,
      // not as a number of crossings.
      markers += static_cast<uint64_t>(
          std::count(frames.last->zeroCrossings.data(), frames.last->zeroCrossings.data() + 512, 1.0f));
    }
    // process has overwritten this stretch by now, so the peak is that of the output and not of
    // the input.
    for (std::size_t i = offset; i < offset + count; ++i) loudest = std::max(loudest, std::fabs(actual[i]));
    offset += count;
  }
  // The comparison meant something: sound came out, and frames with markers.
  EXPECT_GT(loudest, 0.1f);
  EXPECT_GE(frames.count, 5u);
  EXPECT_GT(markers, 0u);
  engine->removeListener(&frames);
}

// In each case the largest host block equals the engine's block size, and the uneven patterns mix
// in shorter ones. {100, 256, 3} moves on by 359 samples per round, out of step with blocks of
// 256, while {2047, 2048, 1} adds up to 4096 and is back in step after three calls.
INSTANTIATE_TEST_SUITE_P(
    Configurations, EngineAgainstReference,
    ::testing::Values(Case{"At22050Block64Defaults", 22050.0f, 64, {64}, Settings::Defaults},
                      Case{"At22050Block2048Uneven", 22050.0f, 2048, {2048, 1000, 37}, Settings::Mixed},
                      Case{"At32000Block256Uneven", 32000.0f, 256, {100, 256, 3}, Settings::AllHarmonics},
                      Case{"At44100Block512Defaults", 44100.0f, 512, {512}, Settings::Defaults},
                      Case{"At44100Block1536Uneven", 44100.0f, 1536, {1536, 700, 1}, Settings::Mixed},
                      Case{"At48000Block480Uneven", 48000.0f, 480, {480, 13, 479}, Settings::AllHarmonics},
                      Case{"At48000Block2048", 48000.0f, 2048, {2048}, Settings::Mixed},
                      Case{"At88200Block1024Uneven", 88200.0f, 1024, {1024, 1, 511}, Settings::Defaults},
                      Case{"At96000Block64Uneven", 96000.0f, 64, {7, 64, 50}, Settings::Mixed},
                      Case{"At96000Block2048Uneven", 96000.0f, 2048, {2047, 2048, 1}, Settings::AllHarmonics}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvx::kestrel::engine
