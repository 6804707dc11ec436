/*
 * Drives the plug-in processor mostly the way a host does: choose a bus layout, call
 * prepareToPlay, push blocks through, then look at the audio, latency, levels, waveform frames and
 * saved state. Helpers at the top make a deterministic two-partial signal, cut it into blocks and
 * write the output back over a copy of the input, so tests can compare whole signals sample by
 * sample. Layout and parameters are set before prepareToPlay where a test needs them in force from
 * the first block. Many tests first prove that sound or a measurement was there, since a later
 * check for silence or equality would otherwise pass on nothing. State tests work on the binary
 * blob and its XML, and the message-loop check ends its own process.
 */
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <stdlib.h>

#include <gtest/gtest.h>

#include "ProcessorState.h"
#include "kestrel/plugin/PluginProcessor.h"
#include "orvo/testing/AllocationCounter.h"

namespace corvx::kestrel {
namespace {

using Channels = std::vector<std::vector<float>>;

// Two partials with plenty of zero crossings for the detector.
std::vector<float> testSignal(int samples, double sampleRate, double phase = 0.0) {
  // The phase shifts the 110 Hz partial alone, so signals made with different phases differ in
  // shape and are not delayed copies of each other. The amplitudes add up to at most 0.7, below
  // full scale.
  std::vector<float> signal(static_cast<std::size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    const double t = i / sampleRate;
    signal[static_cast<std::size_t>(i)] =
        static_cast<float>(0.4 * std::sin(2.0 * juce::MathConstants<double>::pi * 110.0 * t + phase) +
                           0.3 * std::sin(2.0 * juce::MathConstants<double>::pi * 331.0 * t + 0.5));
  }
  return signal;
}

// Runs the channels through the processor in blocks of blockSize, as a host
// does, and returns what it wrote.
Channels render(PluginProcessor& processor, Channels channels, int blockSize, bool bypass = false) {
  // The channels come in by value, so the caller's input stays intact for later comparison. There
  // must be at least one channel, the others must be as long as the first, and blockSize must be
  // positive or the loop would not advance.
  const int channelCount = static_cast<int>(channels.size());
  const int total = static_cast<int>(channels[0].size());
  juce::AudioBuffer<float> buffer(channelCount, blockSize);
  juce::MidiBuffer midi;
  for (int start = 0; start < total; start += blockSize) {
    const int count = std::min(blockSize, total - start);
    // The last block may be shorter: 24000 samples in blocks of 512 give 46 full blocks and one of
    // 448. The final argument lets the buffer shrink without giving up its memory, and the old
    // content need not be kept because the next line overwrites it.
    buffer.setSize(channelCount, count, false, false, true);
    for (int c = 0; c < channelCount; ++c) buffer.copyFrom(c, 0, channels[c].data() + start, count);
    if (bypass)
      processor.processBlockBypassed(buffer, midi);
    else
      processor.processBlock(buffer, midi);
    // Writing back in place is sound because this range of the input has already been copied into
    // the buffer and is not read again.
    for (int c = 0; c < channelCount; ++c)
      std::copy(buffer.getReadPointer(c), buffer.getReadPointer(c) + count, channels[c].begin() + start);
  }
  return channels;
}

// Exact on purpose: a single tiny sample counts as sound, and so does a NaN, which compares
// unequal to zero. Negative zero counts as silence.
bool isSilent(const Channels& channels) {
  for (const auto& channel : channels)
    if (std::any_of(channel.begin(), channel.end(), [](float x) { return x != 0.0f; })) return false;
  return true;
}

// An empty vector gives 0. A NaN sample is passed over, because std::max keeps its first argument
// when the comparison with NaN is false.
float peakOf(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (const float x : samples) peak = std::max(peak, std::abs(x));
  return peak;
}

// Mono or stereo buses.
void setLayout(PluginProcessor& processor, int inputChannels, int outputChannels) {
  // Call this before prepareToPlay. The ASSERT below returns from this helper alone, which is why
  // it has to be void; a refused layout marks the test as failed, but the calling test goes on.
  juce::AudioProcessor::BusesLayout layout;
  layout.inputBuses.add(juce::AudioChannelSet::canonicalChannelSet(inputChannels));
  layout.outputBuses.add(juce::AudioChannelSet::canonicalChannelSet(outputChannels));
  ASSERT_TRUE(processor.setBusesLayout(layout));
}

// Takes the value in the parameter's own unit, such as 20000 for a frequency, and converts it to
// the 0 to 1 range that hosts use. The id must exist, since an unknown one yields a null pointer
// here.
void setParameter(PluginProcessor& processor, const char* id, float value) {
  auto* parameter = processor.getParameterState().getParameter(id);
  parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

// Reads the value in the parameter's own unit, after any snapping or clamping, while getValue on
// the parameter itself gives the normalised one.
float valueOf(PluginProcessor& processor, const juce::String& id) {
  return processor.getParameterState().getRawParameterValue(id)->load();
}

// Keeps the processor's parameter order. The cast result is used unchecked, so every parameter of
// the processor has to carry an id.
juce::StringArray parameterIds(PluginProcessor& processor) {
  juce::StringArray ids;
  for (auto* parameter : processor.getParameters())
    ids.add(dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter)->paramID);
  return ids;
}

using testing::restore;
using testing::stateOf;

// Exact comparison works because callers expect either the fixed -60 answer or a second reading of
// the same measurement, with no arithmetic in between.
void expectLevel(const engine::Level& level, float rms, float peak) {
  EXPECT_EQ(level.rms, rms);
  EXPECT_EQ(level.peak, peak);
}

// The size is asserted before the elements are read, and the first wrong element leaves the
// helper, so a bad frame gives one failure and not hundreds.
void expectZeroFrame(const engine::VisualizationData& frame) {
  for (const engine::Buffer* buffer : {&frame.input, &frame.synthesized, &frame.output, &frame.zeroCrossings}) {
    ASSERT_EQ(buffer->size(), 512u);
    for (uint64_t i = 0; i < buffer->size(); ++i) ASSERT_EQ(buffer->at(i), 0.0f);
  }
}

// Nothing is prepared here, so these are the answers a host gets straight after construction;
// processing counts as unsupported until a prepareToPlay succeeds.
TEST(ProcessorIdentityTest, AnswersAsTheHostExpects) {
  PluginProcessor processor;
  EXPECT_EQ(processor.getName(), "ORVO");
  EXPECT_FALSE(processor.acceptsMidi());
  EXPECT_FALSE(processor.producesMidi());
  EXPECT_FALSE(processor.isMidiEffect());
  EXPECT_EQ(processor.getTailLengthSeconds(), 0.0);
  EXPECT_EQ(processor.getNumPrograms(), 13);
  EXPECT_EQ(processor.getTotalNumInputChannels(), 2);
  EXPECT_EQ(processor.getTotalNumOutputChannels(), 2);
  EXPECT_EQ(processor.getParameters().size(), 15);
  EXPECT_FALSE(processor.getProcessingSupported().getValue());

  ASSERT_TRUE(processor.hasEditor());
  // The caller owns the editor. Being declared after the processor, it is destroyed before it, as
  // an editor must not outlive its processor.
  std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
  EXPECT_NE(editor, nullptr);
}

// Channel sets are made when the test runs: JUCE's leak detector reports
// those that outlive it as static objects.
using ChannelSetMaker = juce::AudioChannelSet (*)();

// Holds functions that make the channel sets and not the sets themselves, so the test body creates
// them and they are gone when it ends.
struct LayoutCase {
  const char* name;
  ChannelSetMaker input;
  ChannelSetMaker output;
  bool accepted;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case name in failures;
// without it the struct would be printed as raw bytes.
void PrintTo(const LayoutCase& layoutCase, std::ostream* out) { *out << layoutCase.name; }

class BusLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BusLayoutTest, AcceptsMonoOrStereoThroughAndMonoToStereo) {
  const LayoutCase& layoutCase = GetParam();
  PluginProcessor processor;
  juce::AudioProcessor::BusesLayout layout;
  layout.inputBuses.add(layoutCase.input());
  layout.outputBuses.add(layoutCase.output());
  // The first call only asks, the second tries to apply the layout. Both must give the same
  // answer, or a host could be promised a layout that it then fails to get.
  EXPECT_EQ(processor.isBusesLayoutSupported(layout), layoutCase.accepted);
  EXPECT_EQ(processor.setBusesLayout(layout), layoutCase.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BusLayoutTest,
    ::testing::Values(
        LayoutCase{"MonoToMono", &juce::AudioChannelSet::mono, &juce::AudioChannelSet::mono, true},
        LayoutCase{"MonoToStereo", &juce::AudioChannelSet::mono, &juce::AudioChannelSet::stereo, true},
        LayoutCase{"StereoToStereo", &juce::AudioChannelSet::stereo, &juce::AudioChannelSet::stereo, true},
        LayoutCase{"StereoToMono", &juce::AudioChannelSet::stereo, &juce::AudioChannelSet::mono, false},
        LayoutCase{"NoInputToStereo", &juce::AudioChannelSet::disabled, &juce::AudioChannelSet::stereo, false},
        LayoutCase{"StereoToNoOutput", &juce::AudioChannelSet::stereo, &juce::AudioChannelSet::disabled, false},
        LayoutCase{"MonoToSurround", &juce::AudioChannelSet::mono, &juce::AudioChannelSet::create5point1, false},
        LayoutCase{"QuadToQuad", &juce::AudioChannelSet::quadraphonic, &juce::AudioChannelSet::quadraphonic, false}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// The expected latency is written out as a number and not computed, so a change of the analysis
// period at some rate shows up as a failure.
struct LatencyCase {
  double sampleRate;
  int blockSize;
  int latency;
};

void PrintTo(const LatencyCase& latencyCase, std::ostream* out) {
  *out << latencyCase.sampleRate << " Hz, block " << latencyCase.blockSize;
}

class LatencyTest : public ::testing::TestWithParam<LatencyCase> {};

TEST_P(LatencyTest, IsTheBlockSizePlusTwoAnalysisPeriods) {
  const LatencyCase& latencyCase = GetParam();
  PluginProcessor processor;
  processor.prepareToPlay(latencyCase.sampleRate, latencyCase.blockSize);
  EXPECT_TRUE(processor.getProcessingSupported().getValue());
  EXPECT_EQ(processor.getLatencySamples(), latencyCase.latency);
}

// The analysis period follows the sample rate: 44100 Hz with blocks of 512 gives 512 + 2 * 2048 =
// 4608, and 192000 Hz with blocks of 64 gives 64 + 2 * 8192 = 16448. At 22050 Hz the period is
// 1024, at 88200 and 96000 Hz it is 4096. The block of 1000 shows that the size need not be a
// power of two.
INSTANTIATE_TEST_SUITE_P(Configurations, LatencyTest,
                         ::testing::Values(LatencyCase{44100.0, 512, 4608}, LatencyCase{48000.0, 2048, 6144},
                                           LatencyCase{192000.0, 64, 16448}, LatencyCase{22050.0, 64, 2112},
                                           LatencyCase{88200.0, 256, 8448}, LatencyCase{96000.0, 1000, 9192}));

struct SupportCase {
  const char* name;
  double sampleRate;
  int blockSize;
  bool supported;
};

void PrintTo(const SupportCase& supportCase, std::ostream* out) { *out << supportCase.name; }

class SupportedConfigurationTest : public ::testing::TestWithParam<SupportCase> {};

// An unsupported configuration must never reach the engines (a zero analysis
// period aborts the process) and must sound like nothing in both block calls.
TEST_P(SupportedConfigurationTest, DecidesWhetherTheEnginesRun) {
  const SupportCase& supportCase = GetParam();
  PluginProcessor processor;
  processor.prepareToPlay(supportCase.sampleRate, supportCase.blockSize);
  EXPECT_EQ(processor.getProcessingSupported().getValue(), supportCase.supported);

  // The prepared size may be zero or negative, which render can't use, so -512 becomes a block of
  // 1. Sizes just outside the range, such as 63 and 2049, pass through unchanged.
  const int blockSize = std::clamp(supportCase.blockSize, 1, 4096);
  // Longer than the largest latency, so that a supported configuration sounds.
  const Channels input{testSignal(24000, 48000.0), testSignal(24000, 48000.0, 1.0)};
  // Both calls run on the same processor, one after the other. The largest latency among the
  // supported cases is 512 + 2 * 8192 = 16896 samples, well within the 24000 of input. The signal
  // is made for 48 kHz whatever the case's rate, since only the presence of sound matters here.
  for (const bool bypass : {false, true}) {
    const Channels output = render(processor, input, blockSize, bypass);
    EXPECT_EQ(isSilent(output), !supportCase.supported) << (bypass ? "bypassed" : "processed");
  }
  // This processor has had no supported configuration before, so its latency is still 0. After an
  // earlier supported prepareToPlay the old latency would stay.
  if (!supportCase.supported) {
    EXPECT_EQ(processor.getLatencySamples(), 0);
    expectLevel(processor.getLevel(0), -60.0f, -60.0f);
  }
}

// Both ranges include their ends: 22050 to 192000 Hz and 64 to 2048 samples, each end paired with
// a neighbour just outside. NaN compares false with both ends, so a check that merely rejects what
// is too low or too high would let it through.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, SupportedConfigurationTest,
    ::testing::Values(SupportCase{"LowestRate", 22050.0, 512, true}, SupportCase{"HighestRate", 192000.0, 512, true},
                      SupportCase{"RateBelowRange", 22049.0, 512, false},
                      SupportCase{"RateAboveRange", 192001.0, 512, false},
                      // Reads as 22050.0 in single precision, but gives no
                      // whole analysis period.
                      SupportCase{"RateJustBelowRangeThatRoundsIntoIt", std::nextafter(22050.0, 0.0), 512, false},
                      SupportCase{"ZeroRate", 0.0, 512, false}, SupportCase{"NegativeRate", -48000.0, 512, false},
                      SupportCase{"NotANumberRate", std::numeric_limits<double>::quiet_NaN(), 512, false},
                      SupportCase{"InfiniteRate", std::numeric_limits<double>::infinity(), 512, false},
                      SupportCase{"HugeRate", 1.0e300, 512, false}, SupportCase{"SmallestBlock", 48000.0, 64, true},
                      SupportCase{"LargestBlock", 48000.0, 2048, true},
                      SupportCase{"BlockBelowRange", 48000.0, 63, false},
                      SupportCase{"BlockAboveRange", 48000.0, 2049, false}, SupportCase{"ZeroBlock", 48000.0, 0, false},
                      SupportCase{"NegativeBlock", 48000.0, -512, false},
                      SupportCase{"MostNegativeBlock", 48000.0, std::numeric_limits<int>::min(), false}),
    [](const ::testing::TestParamInfo<SupportCase>& info) { return std::string(info.param.name); });

// Without any prepareToPlay there are no engines to ask, so each query has to come back with its
// fixed answer: silence, -60 dB and frames of 512 zeros.
TEST(UnpreparedProcessorTest, IsSilentAndReportsNothing) {
  PluginProcessor processor;
  EXPECT_FALSE(processor.getProcessingSupported().getValue());
  EXPECT_EQ(processor.getLatencySamples(), 0);
  const Channels input{testSignal(2048, 48000.0), testSignal(2048, 48000.0, 1.0)};
  EXPECT_TRUE(isSilent(render(processor, input, 512, false)));
  EXPECT_TRUE(isSilent(render(processor, input, 512, true)));
  for (const uint64_t channel : {0u, 1u}) {
    expectLevel(processor.getLevel(channel), -60.0f, -60.0f);
    expectZeroFrame(processor.getVisualizationData(channel));
  }
}

TEST(UnpreparedProcessorTest, UnsupportedPrepareAfterASupportedOneSilencesBothBlockCalls) {
  PluginProcessor processor;
  processor.prepareToPlay(48000.0, 512);
  const Channels input{testSignal(48000, 48000.0), testSignal(48000, 48000.0, 1.0)};
  // Sound and a measured level have to exist first; otherwise the silence and the -60 dB expected
  // below would prove nothing about the second prepareToPlay.
  ASSERT_FALSE(isSilent(render(processor, input, 512)));
  ASSERT_GT(processor.getLevel(0).rms, -60.0f);

  processor.prepareToPlay(48000.0, 4096);
  EXPECT_FALSE(processor.getProcessingSupported().getValue());
  // Nothing else changes: the host keeps the latency it was told.
  EXPECT_EQ(processor.getLatencySamples(), 512 + 2 * 2048);
  EXPECT_TRUE(isSilent(render(processor, input, 512, false)));
  EXPECT_TRUE(isSilent(render(processor, input, 512, true)));
  // Levels and frames must fall back to the fixed answers and not go on showing the last
  // measurement of the earlier engines.
  expectLevel(processor.getLevel(0), -60.0f, -60.0f);
  expectZeroFrame(processor.getVisualizationData(0));

  // And a supported configuration brings the sound back.
  processor.prepareToPlay(48000.0, 512);
  EXPECT_TRUE(processor.getProcessingSupported().getValue());
  EXPECT_FALSE(isSilent(render(processor, input, 512)));
}

class MonoToStereoTest : public ::testing::TestWithParam<bool> {};

// The output-only channel arrives holding garbage (in JUCE's VST3 wrapper:
// the plug-in's own previous output); both outputs must carry the mono input,
// processed exactly as a mono instance processes it.
TEST_P(MonoToStereoTest, BothOutputsCarryTheProcessedInput) {
  // Runs once for each block call. The mono instance is the reference: it gets the same signal,
  // rate and block size, so its output can be compared bit for bit.
  const bool bypass = GetParam();
  constexpr int blockSize = 512;
  constexpr double sampleRate = 44100.0;
  PluginProcessor monoToStereo;
  setLayout(monoToStereo, 1, 2);
  monoToStereo.prepareToPlay(sampleRate, blockSize);
  PluginProcessor monoToMono;
  setLayout(monoToMono, 1, 1);
  monoToMono.prepareToPlay(sampleRate, blockSize);

  const std::vector<float> signal = testSignal(44100, sampleRate);
  // The second channel is filled with 7.5, far outside the signal's range of 0.7, so any of it
  // that leaked into either output would break the equality below.
  const Channels stereoOutput =
      render(monoToStereo, {signal, std::vector<float>(signal.size(), 7.5f)}, blockSize, bypass);
  const Channels monoOutput = render(monoToMono, {signal}, blockSize, bypass);

  // Guards against a pass in which all the outputs are merely silent.
  ASSERT_GT(peakOf(monoOutput[0]), 0.1f);
  EXPECT_EQ(stereoOutput[0], monoOutput[0]);
  EXPECT_EQ(stereoOutput[1], monoOutput[0]);
  // Bypass has to be a pure delay, equal to the last bit. With a latency of 512 + 2 * 2048 = 4608,
  // input sample 0 comes out at index 4608, the samples before it are zero, and the last 4608
  // input samples do not come out within the run.
  if (bypass) {
    const int latency = monoToStereo.getLatencySamples();
    std::vector<float> delayed(signal.size(), 0.0f);
    std::copy(signal.begin(), signal.end() - latency, delayed.begin() + latency);
    EXPECT_EQ(monoOutput[0], delayed);
  }
}

INSTANTIATE_TEST_SUITE_P(BlockCalls, MonoToStereoTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Bypassed" : "Processed");
                         });

TEST(ProcessorParameterTest, DryWetChangedBeforePrepareReachesTheNewEngines) {
  constexpr int blockSize = 512;
  PluginProcessor processor;
  // No engines exist yet, so the change can't be passed on as it happens; prepareToPlay has to
  // hand the current value to the engines it sets up.
  setParameter(processor, "dry_wet", 0.0f);
  processor.prepareToPlay(44100.0, blockSize);

  const std::vector<float> signal = testSignal(44100, 44100.0);
  const Channels output = render(processor, {signal, signal}, blockSize);

  // All dry: the input delayed by the latency, once the 10 ms crossfade ramp
  // from the engines' initial 50 % has settled. At 50 % the wet half alone
  // would differ by far more than the tolerance.
  const int latency = processor.getLatencySamples();
  // The ramp of 10 ms is 441 samples at 44.1 kHz, so a margin of 1024 leaves more than twice its
  // length. Comparison starts at 4608 + 1024 = 5632.
  const int settled = latency + 1024;
  for (int channel = 0; channel < 2; ++channel)
    for (int i = settled; i < static_cast<int>(signal.size()); ++i)
      ASSERT_NEAR(output[channel][i], signal[i - latency], 1e-5f) << "channel " << channel << " sample " << i;
}

TEST(ProcessorParameterTest, PreparingAgainKeepsTheParameterValues) {
  constexpr int blockSize = 256;
  PluginProcessor processor;
  processor.prepareToPlay(48000.0, 512);
  // Set between two prepareToPlay calls that differ in both rate and block size, so the value must
  // survive the change to another configuration.
  setParameter(processor, "dry_wet", 0.0f);
  processor.prepareToPlay(44100.0, blockSize);

  const std::vector<float> signal = testSignal(22050, 44100.0);
  const Channels output = render(processor, {signal, signal}, blockSize);
  const int latency = processor.getLatencySamples();
  // 256 + 4096 = 4352 confirms that the second configuration is in force; the first would have
  // reported 4608. It also fixes the delay used in the comparison below.
  ASSERT_EQ(latency, blockSize + 2 * 2048);
  for (int i = latency + 1024; i < static_cast<int>(signal.size()); ++i)
    ASSERT_NEAR(output[0][i], signal[i - latency], 1e-5f) << "sample " << i;
}

TEST(LevelAndWaveformTest, SingleOutputAnswersEveryChannelWithChannelZero) {
  PluginProcessor processor;
  setLayout(processor, 1, 1);
  processor.prepareToPlay(48000.0, 512);
  // The returned audio is not needed; the run is there to leave a level and a waveform frame
  // behind for the queries.
  render(processor, {testSignal(96000, 48000.0)}, 512);

  const engine::Level level = processor.getLevel(0);
  EXPECT_GT(level.rms, -40.0f);
  expectLevel(processor.getLevel(1), level.rms, level.peak);
  const auto frame = processor.getVisualizationData(0);
  const auto sameFrame = processor.getVisualizationData(1);
  EXPECT_GT(peakOf(std::vector<float>(frame.input.data(), frame.input.data() + frame.input.size())), 0.1f);
  // No block runs between the two frame reads, so both show the same moment and can be compared
  // exactly.
  for (uint64_t i = 0; i < frame.input.size(); ++i) {
    ASSERT_EQ(sameFrame.input.at(i), frame.input.at(i));
    ASSERT_EQ(sameFrame.output.at(i), frame.output.at(i));
  }
}

// Signal on the left and silence on the right: a mix-up of the channels, or one answer given for
// both, would fail one of the two checks.
TEST(LevelAndWaveformTest, StereoOutputAnswersEachChannelForItself) {
  PluginProcessor processor;
  processor.prepareToPlay(48000.0, 512);
  render(processor, {testSignal(96000, 48000.0), std::vector<float>(96000, 0.0f)}, 512);

  EXPECT_GT(processor.getLevel(0).rms, -40.0f);
  // A running engine measures silence far below -60 dB. That value is the answer for a processor
  // that isn't running, not the bottom of the scale.
  EXPECT_LT(processor.getLevel(1).rms, -100.0f);
}

// What a reader may see while engines come and go: the unsupported answer, or
// a level in decibels from the floor of -150 up to well above full scale.
bool isPlausibleLevel(const engine::Level& level) {
  if (level.rms == -60.0f && level.peak == -60.0f) return true;
  // The range test is negated as a whole so that NaN, which fails both comparisons, counts as
  // implausible.
  for (const float value : {level.rms, level.peak})
    if (!(value >= -150.0f && value <= 24.0f)) return false;
  return true;
}

// Returns a plain bool so that the reader thread can count bad frames and leave the expectations
// to the main thread. The size is checked before the raw data is read, and a zero crossing mark
// must be exactly 0 or 1, so a half-written or foreign frame is likely to show.
bool isPlausibleFrame(const engine::VisualizationData& frame) {
  for (const engine::Buffer* buffer : {&frame.input, &frame.synthesized, &frame.output, &frame.zeroCrossings}) {
    if (buffer->size() != 512) return false;
    for (uint64_t i = 0; i < buffer->size(); ++i)
      if (!std::isfinite(buffer->data()[i])) return false;
  }
  for (uint64_t i = 0; i < frame.zeroCrossings.size(); ++i)
    if (frame.zeroCrossings.data()[i] != 0.0f && frame.zeroCrossings.data()[i] != 1.0f) return false;
  return true;
}

TEST(ProcessorConcurrencyTest, LevelAndWaveformReadsSurviveEngineReplacement) {
  PluginProcessor processor;
  std::atomic<bool> done{false};
  std::atomic<int> reads{0};
  std::atomic<int> implausibleLevels{0};
  std::atomic<int> implausibleFrames{0};
  std::thread reader([&] {
    // Reads without pause while the main thread replaces the engines, so reads can fall before,
    // during and after a replacement.
    while (!done.load()) {
      for (const uint64_t channel : {0u, 1u})
        if (!isPlausibleLevel(processor.getLevel(channel))) implausibleLevels.fetch_add(1);
      if (!isPlausibleFrame(processor.getVisualizationData(1))) implausibleFrames.fetch_add(1);
      reads.fetch_add(1);
    }
  });

  // Long enough at 44.1 kHz for the engines to measure the signal.
  const std::vector<float> signal = testSignal(8192, 48000.0);
  // Two supported configurations and one that isn't, because 4096 exceeds the largest block. Taken
  // in turn, they make the engines change and also go away while the reader is running.
  const std::pair<double, int> configurations[] = {{44100.0, 512}, {96000.0, 256}, {48000.0, 4096}};
  int measured = 0;
  // At least 30 rounds, and more if the reader thread has been slow to start, so the test can't
  // finish without real overlap.
  for (int round = 0; round < 30 || reads.load() < 30; ++round) {
    const auto& [sampleRate, blockSize] = configurations[round % 3];
    processor.prepareToPlay(sampleRate, blockSize);
    // The blocks of 256 fit within the block size of every configuration in the table.
    render(processor, {signal, signal}, 256);
    // Only the 44.1 kHz rounds count, where 8192 samples exceed the latency of 4608. Rounds 0, 3
    // and so on up to 27 make ten in the first 30, and all ten must measure the signal to reach
    // the expected minimum.
    if (round % 3 == 0 && processor.getLevel(0).peak > -40.0f) ++measured;
  }
  // The flag has to be set before join, or the reader would loop on and join would not return. The
  // counters are compared after join, when nothing changes them any more.
  done.store(true);
  reader.join();
  EXPECT_EQ(implausibleLevels.load(), 0);
  EXPECT_EQ(implausibleFrames.load(), 0);
  EXPECT_GE(measured, 10) << "the engines measured the signal";
}

// A host's audio thread may run with subnormal numbers enabled (a new thread
// does). The filters ringing down in silence after loud input would then pass
// through subnormal values, which cost dozens of times a normal operation on
// many processors; the processor flushes them to zero while it works and
// leaves the thread's own setting as it found it.
TEST(ProcessorDenormalTest, FilterTailsInSilenceNeverGoSubnormal) {
  // The argument false switches subnormal support on for this thread. The assertion confirms that
  // it took effect; with flushing already active the test could not show what the processor does.
  juce::FloatVectorOperations::disableDenormalisedNumberSupport(false);
  ASSERT_FALSE(juce::FloatVectorOperations::areDenormalsDisabled());
  constexpr double sampleRate = 22050.0;
  PluginProcessor processor;
  processor.prepareToPlay(sampleRate, 512);
  std::vector<float> signal = testSignal(11025, sampleRate);
  // Half a second of sound, 11025 samples, followed by zeros up to 66150 samples, which makes
  // three seconds in all.
  signal.resize(3 * 22050, 0.0f);

  const Channels output = render(processor, {signal, signal}, 512);
  // Checked straight after the blocks and on the same thread, because the floating-point mode
  // belongs to the thread.
  EXPECT_FALSE(juce::FloatVectorOperations::areDenormalsDisabled());
  for (const auto& channel : output) {
    // With a latency of 512 + 2 * 1024 = 2560, the last input sample leaves at about 13585.
    // Anything beyond 25000 is therefore the filters' own decay; if it were all zero, the count of
    // subnormals below would pass without testing them.
    ASSERT_GT(peakOf({channel.begin() + 25000, channel.end()}), 0.0f) << "the tail rings on in the silence";
    const auto subnormals =
        std::count_if(channel.begin(), channel.end(), [](float x) { return std::fpclassify(x) == FP_SUBNORMAL; });
    EXPECT_EQ(subnormals, 0);
  }
}

TEST(ProcessorStateTest, RoundTripRestoresEveryParameterInAFreshInstance) {
  PluginProcessor source;
  const juce::StringArray ids = parameterIds(source);
  ASSERT_EQ(ids.size(), 15);
  // One normalised value for all parameters; the check against the defaults below confirms that it
  // moves each of them, so a restore that did nothing would be noticed.
  for (auto* parameter : source.getParameters()) parameter->setValueNotifyingHost(0.618f);

  const juce::MemoryBlock state = stateOf(source);
  const auto xml = juce::AudioProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
  ASSERT_NE(xml, nullptr);
  EXPECT_EQ(xml->getTagName(), "PARAMETERS");
  EXPECT_EQ(xml->getNumChildElements(), 15);

  PluginProcessor restored;
  PluginProcessor defaults;
  restore(restored, state);
  // Compares values in the parameters' own units and exactly: what was saved as text has to come
  // back as the same float.
  for (const auto& id : ids) {
    EXPECT_NE(valueOf(source, id), valueOf(defaults, id)) << id;
    EXPECT_EQ(valueOf(restored, id), valueOf(source, id)) << id;
  }
}

juce::MemoryBlock binaryOf(const juce::XmlElement& xml) {
  juce::MemoryBlock block;
  juce::AudioProcessor::copyXmlToBinary(xml, block);
  return block;
}

juce::MemoryBlock binaryOfText(const juce::String& text) {
  juce::MemoryBlock block;
  // Framed as JUCE frames binary XML: magic number, length, text.
  block.append("VC2!", 4);
  // The length includes the terminating NUL, which is copied as well. The text "PARAMETERS but no
  // tags" has 22 bytes, so the length is 23 and the block 31 bytes long.
  const auto length = static_cast<uint32_t>(text.getNumBytesAsUTF8() + 1);
  block.append(&length, 4);
  block.append(text.toRawUTF8(), length);
  return block;
}

// The whole state, its text readable in a failure message.
std::string textOf(const juce::MemoryBlock& state) {
  // Skips the 8 bytes of magic number and length, and puts the block's total size in front, so
  // states of different size differ at the start of the message. Anything shorter than that header
  // is returned as it is.
  const auto* bytes = static_cast<const char*>(state.getData());
  return state.getSize() < 8 ? std::string(bytes, state.getSize())
                             : std::to_string(state.getSize()) + ":" + std::string(bytes + 8, state.getSize() - 8);
}

// A state as ours would be, but with another root.
juce::MemoryBlock stateWithRoot(PluginProcessor& processor, const juce::String& root) {
  // Attributes and children stay as they were, so the root's name is the one thing that can lead
  // to a refusal.
  const juce::MemoryBlock state = stateOf(processor);
  auto xml = juce::AudioProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
  xml->setTagName(root);
  return binaryOf(*xml);
}

// A depth of 2 gives two opening and two closing tags inside the root. The XML is well formed, so
// the depth itself is what this input tests.
juce::String deeplyNested(int depth) {
  std::string text("<PARAMETERS>");
  for (int i = 0; i < depth; ++i) text += "<a>";
  for (int i = 0; i < depth; ++i) text += "</a>";
  return juce::String(text + "</PARAMETERS>");
}

TEST(ProcessorStateTest, DataThatIsNotOurStateChangesNothing) {
  PluginProcessor source;
  for (auto* parameter : source.getParameters()) parameter->setValueNotifyingHost(0.77f);
  const juce::MemoryBlock valid = stateOf(source);

  std::vector<std::pair<const char*, juce::MemoryBlock>> blobs;
  blobs.emplace_back("foreign root", stateWithRoot(source, "PRESET"));
  blobs.emplace_back("root differing in case", stateWithRoot(source, "parameters"));
  blobs.emplace_back("random bytes", juce::MemoryBlock("\x01\x02garbage\xff\xfe", 12));
  // The 8 header bytes and only 12 bytes of text, while the length field still claims the whole
  // state.
  blobs.emplace_back("truncated state", juce::MemoryBlock(valid.getData(), 20));
  blobs.emplace_back("not XML", binaryOfText("PARAMETERS but no tags"));
  // The entity contains itself twice, so each expansion would leave more references than it
  // resolved and would never end.
  blobs.emplace_back("self-referencing entity",
                     binaryOfText("<!DOCTYPE PARAMETERS [<!ENTITY a \"&a;&a;\">]><PARAMETERS x=\"&a;\"/>"));
  blobs.emplace_back("deep nesting", binaryOfText(deeplyNested(100000)));
  // JUCE's parser never returns on the first and reads past the end of the
  // second (23 bytes, no NUL after the text).
  blobs.emplace_back("processing instruction before text",
                     juce::MemoryBlock("VC2!\x1f\x00\x00\x00<PARAMETERS><?x?>a</PARAMETERS>", 39));
  // The header announces 15 bytes, and exactly 15 follow, so the length field gives no hint that
  // the text breaks off inside a character reference.
  blobs.emplace_back("trailing hexadecimal reference", juce::MemoryBlock("VC2!\x0f\x00\x00\x00<PARAMETERS>&#x", 23));
  blobs.emplace_back("length beyond the data", juce::MemoryBlock("VC2!\xff\xff\xff\x7f<PARAMETERS>&#x", 23));
  // All bits set read as -1 in a signed integer and as about four billion in an unsigned one. The
  // text after it would be valid XML by itself.
  blobs.emplace_back("negative length", juce::MemoryBlock("VC2!\xff\xff\xff\xff<PARAMETERS/>", 21));
  blobs.emplace_back("control character", binaryOfText("<PARAMETERS x=\"\x07\"/>"));

  // A fresh processor for each blob. The two values catch different errors: boost at 42 would show
  // a reset to the defaults, while lowpass at its default of 20000 would show that values from the
  // damaged state had been applied.
  for (const auto& [name, blob] : blobs) {
    PluginProcessor processor;
    setParameter(processor, "boost", 42.0f);
    restore(processor, blob);
    EXPECT_FLOAT_EQ(valueOf(processor, "boost"), 42.0f) << name;
    EXPECT_FLOAT_EQ(valueOf(processor, "lowpass"), 20000.0f) << name;
  }

  PluginProcessor processor;
  // A null pointer, a zero size and a negative size must all be ignored, even when the pointer
  // itself leads to a valid state.
  processor.setStateInformation(nullptr, 0);
  processor.setStateInformation(valid.getData(), 0);
  processor.setStateInformation(valid.getData(), -5);
  EXPECT_FLOAT_EQ(valueOf(processor, "lowpass"), 20000.0f);
}

TEST(ProcessorStateTest, ValueThatIsNotAFiniteNumberKeepsTheCurrentValue) {
  PluginProcessor source;
  for (auto* parameter : source.getParameters()) parameter->setValueNotifyingHost(0.25f);
  const juce::MemoryBlock valid = stateOf(source);
  auto xml = juce::AudioProcessor::getXmlFromBinary(valid.getData(), static_cast<int>(valid.getSize()));
  // The last entry is a finite number in double precision, but it lies beyond the range of float,
  // about 3.4e38, and so becomes infinite as a parameter value.
  const std::pair<const char*, const char*> damaged[] = {
      {"gate", "nan"}, {"boost", "inf"}, {"lowpass", "-inf"}, {"highpass", "1e300"}};
  for (auto* child : xml->getChildIterator())
    for (const auto& [id, text] : damaged)
      if (child->getStringAttribute("id") == id) child->setAttribute("value", text);

  PluginProcessor processor;
  // Source at 0.25 and target at 0.9, so a kept value can be told from a restored one. The
  // reference processor shows what 0.9 reads as in each parameter's own unit.
  for (auto* parameter : processor.getParameters()) parameter->setValueNotifyingHost(0.9f);
  PluginProcessor reference;
  for (auto* parameter : reference.getParameters()) parameter->setValueNotifyingHost(0.9f);
  restore(processor, binaryOf(*xml));

  for (const auto& id : parameterIds(processor)) {
    const bool isDamaged =
        std::any_of(std::begin(damaged), std::end(damaged), [&](const auto& entry) { return id == entry.first; });
    // Damage to one entry must not spoil the rest: the four damaged parameters keep their value
    // and all others take the saved one.
    const float expected = isDamaged ? valueOf(reference, id) : valueOf(source, id);
    EXPECT_TRUE(std::isfinite(valueOf(processor, id))) << id;
    EXPECT_EQ(valueOf(processor, id), expected) << id;
  }
}

// Sets every parameter and the program to random values, the program at a
// random place among the parameters, as a host that shows the program as one
// more parameter does.
void randomise(PluginProcessor& processor, juce::Random& random) {
  const auto parameters = processor.getParameters();
  // The position may be any index from 0 to the number of parameters, so the program can also come
  // first or last. The loop makes one step more than there are parameters, and after the program
  // the index is shifted back by one. With 15 parameters and position 4, steps 0 to 3 set
  // parameters 0 to 3, step 4 the program, and steps 5 to 15 parameters 4 to 14.
  const int programPosition = random.nextInt(parameters.size() + 1);
  for (int i = 0; i <= parameters.size(); ++i) {
    if (i == programPosition)
      processor.setCurrentProgram(random.nextInt(processor.getNumPrograms()));
    else
      parameters[i < programPosition ? i : i - 1]->setValueNotifyingHost(random.nextFloat());
  }
}

// A state restored over other random values and another program brings back
// every value and the program.
TEST(ProcessorStateTest, RestoresRandomValuesAndTheProgramOverOtherRandomOnes) {
  // Fixed seeds make a failure repeatable, and the messages name the seed that failed.
  for (const juce::int64 seed : {1, 2, 3, 20261228}) {
    juce::Random random(seed);
    PluginProcessor processor;
    randomise(processor, random);
    std::vector<float> values;
    for (auto* parameter : processor.getParameters()) values.push_back(parameter->getValue());
    const int program = processor.getCurrentProgram();
    const juce::MemoryBlock state = stateOf(processor);

    // The same generator goes on from where it stood, so the instance now holds other values,
    // which the restore has to replace.
    randomise(processor, random);
    restore(processor, state);
    EXPECT_EQ(processor.getCurrentProgram(), program) << seed;
    for (int i = 0; i < processor.getParameters().size(); ++i)
      EXPECT_EQ(processor.getParameters()[i]->getValue(), values[static_cast<std::size_t>(i)])
          << seed << " " << processor.getParameters()[i]->getName(64);
  }
}

// A restored state saves the same whatever the instance held before it, so a
// state that went through a restore once never changes again, and what it
// saves restores the same values and program.
TEST(ProcessorStateTest, ARestoredStateSavesTheSameWhateverTheInstanceHeld) {
  PluginProcessor source;
  juce::Random random(7);
  randomise(source, random);
  const juce::MemoryBlock valid = stateOf(source);
  const auto validXml = juce::AudioProcessor::getXmlFromBinary(valid.getData(), static_cast<int>(valid.getSize()));
  ASSERT_NE(validXml, nullptr);
  // The saved children as text without their root, so that one of the states below can put them in
  // a root of its own and append conflicting entries after them.
  const juce::String children = [&] {
    juce::String text;
    for (auto* child : validXml->getChildIterator())
      text << child->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader());
    return text;
  }();

  // The index in a failure message leads back to the state: 0 is the valid one, 1 to 7 are written
  // by hand, and 8 to 67 are randomly damaged.
  std::vector<juce::MemoryBlock> states{valid};
  for (const juce::String& text :
       {// Values off the grid, outside the range, not numbers, in odd forms.
        juce::String("<PARAMETERS><PARAM id=\"skip\" value=\"1.4\"/><PARAM id=\"gate\" value=\"12.345\"/>"
                     "<PARAM id=\"highpass\" value=\"1234.5678\"/><PARAM id=\"harmonic1\" value=\"500\"/>"
                     "<PARAM id=\"output_level\" value=\"-1000\"/><PARAM id=\"duty_cycle\" value=\"0\"/>"
                     "<PARAM id=\"boost\" value=\"nan\"/><PARAM id=\"threshold\" value=\"abc\"/>"
                     "<PARAM id=\"dry_wet\" value=\"\"/><PARAM id=\"lowpass\" value=\" 7e3\"/>"
                     "<PARAM id=\"min_length\" value=\"-0\"/><PARAM id=\"harmonic2\" value=\"1e-40\"/></PARAMETERS>"),
        juce::String("<PARAMETERS><PARAM id=\"skip\" value=\"2.6\"/><PARAM id=\"gate\" value=\"inf\"/></PARAMETERS>"),
        juce::String("<PARAMETERS><PARAM id=\"gate\" value=\"10\" value=\"20\"/></PARAMETERS>"),
        // One parameter in several children, the last without a value, in
        // a child of another type, with its attributes twice.
        "<PARAMETERS>" + children +
            "<PARAM id=\"gate\" value=\"30\"/><PARAM id=\"gate\"/>"
            "<FOO id=\"boost\" value=\"7\"/><PARAM id=\"skip\" value=\"4\" value=\"2\" id=\"gate\"/></PARAMETERS>",
        // Missing parameters, unknown ones, and things around them.
        juce::String(
            "<PARAMETERS version=\"9\" program=\"5\" program=\"6\">text<!-- c --><![CDATA[x]]>"
            "<PARAM id=\"nothing\" value=\"1\"/><extra a=\"&#x1F600;\"><deeper b=\"&amp;\"/></extra>"
            "<PARAM id=\"harmonic3\" value=\"33\" colour=\"red\"/><PARAM id=\"dry_wet\" base64:value=\"3.AAAA\"/>"
            "</PARAMETERS>"),
        juce::String("<PARAMETERS program=\"12\"/>"), juce::String("<PARAMETERS program=\"x\"><PARAM/></PARAMETERS>")})
    states.push_back(binaryOfText(text));
  // And random damage to a valid state.
  const char* const values[] = {"0", "100", "3.14159", "-5", "20001", "nan", "", "1e9", "2.5", "0.005"};
  for (int i = 0; i < 60; ++i) {
    // Starts again from the valid state each time, so at most four changes come together in one
    // state.
    juce::XmlElement xml(*validXml);
    for (int change = 0; change < 4; ++change) {
      auto* child = xml.getChildElement(random.nextInt(xml.getNumChildElements()));
      switch (random.nextInt(5)) {
        case 0:
          child->setAttribute("value", values[random.nextInt(10)]);
          break;
        case 1:
          // The copy goes to the end, so the same id then appears twice. A later change may alter
          // just one of the two, which makes them disagree.
          xml.addChildElement(new juce::XmlElement(*child));
          break;
        case 2:
          // The last child is kept, because the next change again picks one at random and needs
          // something to pick. Removal also deletes the child, which is not used again in this
          // round.
          if (xml.getNumChildElements() > 1) xml.removeChildElement(child, true);
          break;
        case 3:
          child->removeAttribute("value");
          break;
        default:
          // Draws 0 to 15 although there are 13 programs, so 13, 14 and 15 cover a program number
          // that does not exist.
          xml.setAttribute("program", random.nextInt(16));
          break;
      }
    }
    states.push_back(binaryOf(xml));
  }

  // Over the defaults a value JUCE clamps or snaps to the default changes
  // nothing, over random values it does.
  for (std::size_t i = 0; i < states.size(); ++i) {
    // Each state is restored into an instance at its defaults and into one holding random values.
    // What either of them saves is then restored in the same two ways, so a value left over from
    // before would make the texts differ.
    for (const bool firstFresh : {true, false}) {
      PluginProcessor first;
      if (!firstFresh) randomise(first, random);
      restore(first, states[i]);
      const juce::MemoryBlock saved = stateOf(first);
      for (const bool secondFresh : {true, false}) {
        PluginProcessor second;
        if (!secondFresh) randomise(second, random);
        restore(second, saved);
        EXPECT_EQ(textOf(stateOf(second)), textOf(saved)) << i << " " << firstFresh << secondFresh;
        EXPECT_EQ(second.getCurrentProgram(), first.getCurrentProgram()) << i;
        for (const auto& id : parameterIds(first)) EXPECT_EQ(valueOf(second, id), valueOf(first, id)) << i << " " << id;
      }
      // Restoring an instance's own saved state must change nothing in what it saves next.
      restore(first, saved);
      EXPECT_EQ(textOf(stateOf(first)), textOf(saved)) << i << " " << firstFresh;
    }
  }
}

TEST(ProcessorPreferencesTest, LoadsTheUsersPreferencesWhenTheirFolderExists) {
  // The folder is deleted at the end and must not exist at the start, so XDG_CONFIG_HOME has to
  // point to a directory that is there for the tests alone.
  const juce::File folder =
      juce::File(juce::SystemStats::getEnvironmentVariable("XDG_CONFIG_HOME", {})).getChildFile("Corvane");
  {
    // The first processor lives in a scope of its own. It must use the built-in values and must
    // not create the folder just by being constructed.
    PluginProcessor processor;
    EXPECT_FLOAT_EQ(processor.getPersistentPropertySet().getScaleFactor().getValue(), 1.0f);
    EXPECT_TRUE(processor.getPersistentPropertySet().getVisualizerVisibilityDecision().getValue());
    EXPECT_FALSE(folder.exists());
  }

  ASSERT_TRUE(folder.getChildFile("ORVO").createDirectory());
  // Both values differ from the ones seen above, 1.5 against 1.0 and 0 against true, so each
  // expectation below can be met only by reading the file.
  ASSERT_TRUE(folder.getChildFile("ORVO/preferences.xml")
                  .replaceWithText("<Preferences>\r\n  <scaleFactor Value=\"1.5\"/>\r\n"
                                   "  <visualizerVisibilityDecision Value=\"0\"/>\r\n</Preferences>\r\n"));
  {
    PluginProcessor processor;
    EXPECT_FLOAT_EQ(processor.getPersistentPropertySet().getScaleFactor().getValue(), 1.5f);
    EXPECT_FALSE(processor.getPersistentPropertySet().getVisualizerVisibilityDecision().getValue());
  }
  folder.deleteRecursively();
}

// Every parameter jumps to a random value, often to an end of its range,
// before every block while full-scale noise plays. The loudest static settings
// peak near 16 on such input; filters retuned while holding their memory once
// turned these jumps into peaks of several thousand.
TEST(ProcessorAutomationTest, RandomJumpsOfEveryParameterStayNearTheLoudestStaticPeak) {
  constexpr int blockSize = 512;
  PluginProcessor processor;
  processor.prepareToPlay(48000.0, blockSize);
  juce::AudioBuffer<float> buffer(2, blockSize);
  juce::MidiBuffer midi;
  // The fixed seed replays the same jumps and the same noise in every run, which makes the
  // measured peak repeatable.
  juce::Random random(15);
  float peak = 0.0f;
  for (int block = 0; block < 2000; ++block) {
    for (auto* parameter : processor.getParameters()) {
      // Below 0.3 the parameter goes to the lower end of its range, above 0.7 to the upper end,
      // and otherwise to a second random draw: about 30, 30 and 40 percent of the cases.
      const float pick = random.nextFloat();
      parameter->setValueNotifyingHost(pick < 0.3f ? 0.0f : pick > 0.7f ? 1.0f : random.nextFloat());
    }
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < blockSize; ++i) buffer.setSample(c, i, random.nextBool() ? 1.0f : -1.0f);
    processor.processBlock(buffer, midi);
    peak = std::max(peak, buffer.getMagnitude(0, blockSize));
  }
  // The limit lies half as much again above the loudest static peak of about 16, which leaves room
  // for transients but not for filters that blow up.
  EXPECT_LT(peak, 24.0f);
}

TEST(ProcessorAllocationTest, BlockCallsAllocateNothingInSteadyState) {
  constexpr int blockSize = 512;
  // Three processors for three paths through the block calls: engines running, silence for a
  // configuration that isn't supported, and one input feeding two outputs.
  PluginProcessor supported;
  supported.prepareToPlay(48000.0, blockSize);
  PluginProcessor unsupported;
  unsupported.prepareToPlay(48000.0, 4096);
  PluginProcessor monoToStereo;
  setLayout(monoToStereo, 1, 2);
  monoToStereo.prepareToPlay(48000.0, blockSize);

  // The buffer, the signal and the processors are all made before the counting starts, so what is
  // counted comes from the blocks and the parameter changes.
  juce::AudioBuffer<float> buffer(2, blockSize);
  juce::MidiBuffer midi;
  const std::vector<float> signal = testSignal(blockSize, 48000.0);
  auto* gate = supported.getParameterState().getParameter("gate");
  const auto runBlocks = [&](int blocks) {
    for (int block = 0; block < blocks; ++block) {
      for (PluginProcessor* processor : {&supported, &unsupported, &monoToStereo}) {
        // The processors work in place, so the input must be written anew each time; otherwise one
        // processor would get the output of the one before it.
        buffer.copyFrom(0, 0, signal.data(), blockSize);
        buffer.copyFrom(1, 0, signal.data(), blockSize);
        // Host automation arrives on the audio thread, before the block.
        gate->setValueNotifyingHost(static_cast<float>(block % 10) / 10.0f);
        // Alternates the two block calls, so the counted stretch also covers the switches into and
        // out of bypass.
        if (block % 2 == 0)
          processor->processBlock(buffer, midi);
        else
          processor->processBlockBypassed(buffer, midi);
      }
    }
  };
  // Beyond the first analysis periods, so that every stage has run.
  runBlocks(40);

  // Setup and the first blocks may allocate. Only the difference over the next 400 rounds counts,
  // and that stretch includes the parameter changes.
  const uint64_t before = orvo::testing::allocationCount();
  runBlocks(400);
  EXPECT_EQ(orvo::testing::allocationCount() - before, 0u);
}

// Checks, in a process of its own, that a prepareToPlay off the message
// thread reaches processingSupported only through the message loop, and that
// a message outliving its processor does nothing. Exits with the number of
// failed checks.
[[noreturn]] void checkSupportedStateCrossesToTheMessageThread() {
  int failures = 0;
  // Reports by text and a count and not by GoogleTest expectations, because this runs in a child
  // process and only its exit code reaches the test.
  const auto check = [&failures](bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "failed: %s\n", what);
    ++failures;
  };
  const auto prepareOnAnotherThread = [](PluginProcessor& processor, double sampleRate, int blockSize) {
    // Joined at once, so prepareToPlay has returned by the time the caller goes on, and whatever
    // is still open waits in the message queue.
    std::thread([&] { processor.prepareToPlay(sampleRate, blockSize); }).join();
  };

  // Records every notification in order, and whether all of them came on the message thread. The
  // flag starts as true and stays so with no notification at all, so it means something only
  // together with the list of values.
  struct Recorder : core::IBoolValue::Listener {
    void valueChanged(bool newValue) override {
      values.push_back(newValue);
      onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
    }
    std::vector<bool> values;
    bool onMessageThread = true;
  };

  // The processor is gone before the message loop starts, so any message it posted is delivered
  // after its end. Using the dead object then could crash the child or spoil its exit code.
  auto destroyedFirst = std::make_unique<PluginProcessor>();
  prepareOnAnotherThread(*destroyedFirst, 48000.0, 512);
  destroyedFirst.reset();

  PluginProcessor supported;
  Recorder supportedRecorder;
  supported.getProcessingSupported().addListener(&supportedRecorder);
  prepareOnAnotherThread(supported, 48000.0, 512);
  // The engines were prepared on the other thread, but the visible value may change only on the
  // message thread, and that has not yet handled any message.
  check(!supported.getProcessingSupported().getValue(), "unchanged before the message loop runs");
  check(supportedRecorder.values.empty(), "no notification off the message thread");

  // Two calls before the loop runs, the second with a block of 63, one below the smallest size.
  // The later answer has to stand, however many messages the two calls posted.
  PluginProcessor supportedThenNot;
  prepareOnAnotherThread(supportedThenNot, 48000.0, 512);
  prepareOnAnotherThread(supportedThenNot, 48000.0, 63);

  // Messages are handled in the order they were posted, so this one, posted last, stops the loop
  // only after those of the processors above have run.
  juce::MessageManager::callAsync([] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
  juce::MessageManager::getInstance()->runDispatchLoop();

  check(supported.getProcessingSupported().getValue(), "supported after the message loop");
  // Comparing the whole list catches a missing notification as well as a repeated one or a passing
  // false.
  check(supportedRecorder.values == std::vector<bool>{true}, "one notification, of true");
  check(supportedRecorder.onMessageThread, "notified on the message thread");
  check(!supportedThenNot.getProcessingSupported().getValue(), "the last prepareToPlay wins");
  supported.getProcessingSupported().removeListener(&supportedRecorder);
  // _Exit does not promise to flush open streams, so the messages are written out first.
  std::fflush(stderr);
  // Nothing of the process is torn down on the way out.
  std::_Exit(failures);
}

// Once stopDispatchLoop has run, JUCE refuses every later message of the
// process: the check runs in a child process.
TEST(ProcessorMessageThreadTest, SupportedStateArrivesThroughTheMessageLoopWhenPreparedElsewhere) {
  // In this style GoogleTest starts the test program afresh for the child instead of only forking
  // it, so threads and JUCE state left by earlier tests don't carry over.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code is the number of failed checks, so 0 means that all of them held; a crash or
  // another code fails the test.
  EXPECT_EXIT(checkSupportedStateCrossesToTheMessageThread(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace corvx::kestrel
