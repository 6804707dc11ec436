// ORVO's built VST3 bundle, loaded and driven through the host's own code as a
// VST3 host drives it.
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "host/AudioFiles.h"
#include "host/HostCommand.h"
#include "host/Inspection.h"
#include "host/PluginLoader.h"
#include "host/Rendering.h"
#include "orvo/Version.h"

namespace corvx::host {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Built on the first call and then shared; the reference stays valid until the program exits.
const juce::File& bundle() {
  static const juce::File file{juce::String(ORVO_VST3_BUNDLE)};
  return file;
}

// Gives each caller a fresh instance, so no test sees another's parameters or programs. The block
// of 512 is part of the 4608 samples of latency that tests below expect.
std::unique_ptr<juce::AudioPluginInstance> loadOrvo() { return loadPlugin(bundle(), 48000.0, 512); }

// A few periods of the test signal, enough to pass the longest latency.
juce::AudioBuffer<float> testSignal(int channels) { return makeTestSignal(48000.0, 0.5, channels); }

// Compares with exactly zero, so even a faint residue counts as sound. A buffer without samples
// counts as silent.
bool isSilent(const juce::AudioBuffer<float>& audio) {
  for (int channel = 0; channel < audio.getNumChannels(); ++channel)
    for (int i = 0; i < audio.getNumSamples(); ++i)
      if (audio.getSample(channel, i) != 0.0f) return false;
  return true;
}

// Compares sizes first, which keeps the loops inside both buffers. Samples must be equal exactly,
// without a tolerance, and a NaN makes the result false because it differs even from itself.
bool sameAudio(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b) {
  if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples()) return false;
  for (int channel = 0; channel < a.getNumChannels(); ++channel)
    for (int i = 0; i < a.getNumSamples(); ++i)
      if (a.getSample(channel, i) != b.getSample(channel, i)) return false;
  return true;
}

// A parameter's value as the plug-in saves it. The host's own parameter
// objects do not follow a program change, so presets are checked here.
float savedValue(juce::AudioPluginInstance& plugin, const juce::String& id) {
  // The state has two layers. The host side's is binary XML whose IComponent element holds the
  // plug-in's own state as text; decoding that text gives a second binary XML, where each
  // parameter is a child with an id and a value.
  juce::MemoryBlock hostState;
  plugin.getStateInformation(hostState);
  const auto host = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize()));
  if (host == nullptr || host->getChildByName("IComponent") == nullptr) throw std::runtime_error("no component state");
  juce::MemoryBlock component;
  // fromBase64Encoding reads JUCE's own text form, which starts with the size of the data; a
  // general base64 decoder would not do here.
  component.fromBase64Encoding(host->getChildByName("IComponent")->getAllSubText());
  const auto state = juce::AudioProcessor::getXmlFromBinary(component.getData(), static_cast<int>(component.getSize()));
  if (state == nullptr) throw std::runtime_error("the plug-in's state is not binary XML");
  const auto* parameter = state->getChildByAttribute("id", id);
  if (parameter == nullptr) throw std::runtime_error("no saved parameter " + id.toStdString());
  // A missing value attribute would read as 0, since getDoubleAttribute falls back to that; only a
  // missing parameter throws.
  return static_cast<float>(parameter->getDoubleAttribute("value"));
}

TEST(OrvoInAHost, IsNamedAndShowsItsParametersWithTheWrappersBypassAndProgram) {
  const auto plugin = loadOrvo();
  const PluginReport report = inspectPlugin(*plugin, 48000.0, 512);
  EXPECT_EQ(report.name, "ORVO");
  EXPECT_EQ(report.manufacturer, "Corvane");
  EXPECT_EQ(report.version, productVersion);
  std::vector<juce::String> names;
  for (const auto& parameter : report.parameters) names.push_back(parameter.name);
  // ElementsAre fixes both order and number: 15 parameters of the plug-in, then Bypass and
  // Program, 17 in all, the count that the printed report shows too.
  EXPECT_THAT(names, ElementsAre("Skip", "Minimum Length", "1st Harmonic", "2nd Harmonic", "3rd Harmonic",
                                 "4th Harmonic", "5th Harmonic", "Duty Cycle", "Threshold", "Boost", "Gate",
                                 "Highpass Freq", "Lowpass Freq", "Dry / Wet", "Output Level", "Bypass", "Program"));
}

// The order matters beyond this test: programs are selected by index, and index 4 has to stay
// "Haunted Piano" for the tests that use it.
TEST(OrvoInAHost, OffersTheThirteenFactoryPrograms) {
  const auto plugin = loadOrvo();
  EXPECT_THAT(inspectPlugin(*plugin, 48000.0, 512).programs,
              ElementsAre("Arp Enhancer", "Bass Distortion", "Bass Fuzz", "Clap Enhancer", "Haunted Piano",
                          "HiHat Crunch", "Resonant Kick", "Snare Add Bottom", "Squishy Accents", "Sub Bass Resonance",
                          "Sub Kick", "Subtle Texture", "Trap HiHat"));
}

struct LatencyCase {
  double sampleRate;
  int blockSize;
  int latency;

  // GoogleTest finds this friend by argument-dependent lookup and prints a failing case with it,
  // instead of the bytes of the struct.
  friend void PrintTo(const LatencyCase& c, std::ostream* os) {
    *os << c.sampleRate << " Hz, block " << c.blockSize << ": " << c.latency;
  }
};

class OrvoLatency : public ::testing::TestWithParam<LatencyCase> {};

// The block size plus two analysis periods of int(rate / 22050) * 1024.
TEST_P(OrvoLatency, IsReportedToTheHost) {
  // For 96000 Hz the quotient 4.35 is cut to 4, so a period is 4096 and the latency 64 + 2 * 4096
  // = 8256. 44100 and 48000 Hz both give 2 and therefore the same 4608 at a block of 512.
  const auto [sampleRate, blockSize, latency] = GetParam();
  const auto plugin = loadPlugin(bundle(), sampleRate, blockSize);
  EXPECT_EQ(inspectPlugin(*plugin, sampleRate, blockSize).latencySamples, latency);
  // Prepared again with a mono input: the latency must not depend on the number of input channels.
  preparePlugin(*plugin, 1, sampleRate, blockSize);
  EXPECT_EQ(plugin->getLatencySamples(), latency);
}

INSTANTIATE_TEST_SUITE_P(Cases, OrvoLatency,
                         ::testing::Values(LatencyCase{48000.0, 512, 4608}, LatencyCase{44100.0, 512, 4608},
                                           LatencyCase{22050.0, 2048, 4096}, LatencyCase{96000.0, 64, 8256},
                                           LatencyCase{192000.0, 64, 16448}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the rate
                           // is cut to an integer: "Rate48000Block512". Two cases with the same
                           // name would be refused.
                           return "Rate" + std::to_string(static_cast<int>(info.param.sampleRate)) + "Block" +
                                  std::to_string(info.param.blockSize);
                         });

// Channel sets by count, made inside the tests: test parameters outlive
// JUCE's leak check at exit, so they hold no JUCE objects.
juce::AudioChannelSet channelSet(int channels) {
  // Every count other than 1 and 2 gives the three channels of LCR, so a new case with, say, 4
  // channels needs a branch of its own.
  return channels == 1   ? juce::AudioChannelSet::mono()
         : channels == 2 ? juce::AudioChannelSet::stereo()
                         : juce::AudioChannelSet::createLCR();
}

struct LayoutCase {
  int inputChannels;
  int outputChannels;
  bool accepted;

  friend void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.inputChannels << " to " << c.outputChannels << (c.accepted ? ": accepted" : ": refused");
  }
};

// The cases ask for acceptance only and process no audio. They include a three-channel set on
// either side, to show that the limit of two channels holds for inputs and outputs alike.
class OrvoLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(OrvoLayouts, AreAcceptedOnlyFromMonoOrStereoToTheSameOrStereo) {
  const auto [inputChannels, outputChannels, accepted] = GetParam();
  const auto plugin = loadOrvo();
  EXPECT_EQ(acceptsLayout(*plugin, channelSet(inputChannels), channelSet(outputChannels)), accepted);
}

INSTANTIATE_TEST_SUITE_P(Cases, OrvoLayouts,
                         ::testing::Values(LayoutCase{1, 1, true}, LayoutCase{1, 2, true}, LayoutCase{2, 2, true},
                                           LayoutCase{2, 1, false}, LayoutCase{3, 3, false}, LayoutCase{2, 3, false},
                                           LayoutCase{1, 3, false}),
                         [](const auto& info) {
                           return std::to_string(info.param.inputChannels) + "To" +
                                  std::to_string(info.param.outputChannels) + "Channels";
                         });

TEST(OrvoInAHost, ReportsTheLayoutsItAccepts) {
  const auto plugin = loadOrvo();
  std::vector<bool> accepted;
  for (const auto& layout : inspectPlugin(*plugin, 48000.0, 512).layouts) accepted.push_back(layout.accepted);
  // Mono to mono, mono to stereo, stereo to stereo, stereo to mono.
  EXPECT_THAT(accepted, ElementsAre(true, true, true, false));
}

// The parameter is the number of input channels; the output has two in both cases.
class OrvoBypassed : public ::testing::TestWithParam<int> {};

// Also with a mono input, where the wrapper hands the plug-in an output-only
// channel that still holds the previous block's output.
TEST_P(OrvoBypassed, DelaysItsInputExactlyByTheLatency) {
  const int inputChannels = GetParam();
  const auto plugin = loadOrvo();
  preparePlugin(*plugin, inputChannels, 48000.0, 512);
  auto* bypass = findParameter(*plugin, "Bypass");
  ASSERT_NE(bypass, nullptr);
  // Parameter values are normalised here, so 1 is the on position. It is set before the first
  // block, so that the whole render is bypassed.
  bypass->setValueNotifyingHost(1.0f);

  const auto input = testSignal(inputChannels);
  // Without compensation the delay stays in the output, where the loop can measure it.
  const auto output = renderThroughPlugin(*plugin, input, false);
  const int latency = plugin->getLatencySamples();
  ASSERT_EQ(latency, 4608);
  ASSERT_EQ(output.getNumChannels(), 2);
  // The first 4608 samples must be zero and the rest equal to the input, bit for bit. With a mono
  // input, min(channel, 0) compares both outputs with input channel 0; with stereo each output has
  // its own input.
  for (int channel = 0; channel < 2; ++channel)
    for (int i = 0; i < output.getNumSamples(); ++i)
      ASSERT_EQ(output.getSample(channel, i),
                i < latency ? 0.0f : input.getSample(std::min(channel, inputChannels - 1), i - latency))
          << "channel " << channel << ", sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Inputs, OrvoBypassed, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "Mono" : "Stereo"; });

TEST(OrvoInAHost, ProcessesMonoToStereoOnBothChannels) {
  const auto plugin = loadOrvo();
  preparePlugin(*plugin, 1, 48000.0, 512);
  const auto output = renderThroughPlugin(*plugin, testSignal(1), true);
  ASSERT_EQ(output.getNumChannels(), 2);
  // Rules out silence, which would also pass the comparison of the two channels below.
  EXPECT_GT(output.getMagnitude(0, 0, output.getNumSamples()), 0.1f);
  for (int i = 0; i < output.getNumSamples(); ++i)
    ASSERT_EQ(output.getSample(1, i), output.getSample(0, i)) << "sample " << i;
}

TEST(OrvoInAHost, KeepsAValueSetAfterAProgram) {
  const auto plugin = loadOrvo();
  preparePlugin(*plugin, 2, 48000.0, 512);
  selectProgram(*plugin, 4);
  // Read after the program and before the change, as the reference for a parameter that nobody
  // touches afterwards.
  const float presetLowpass = savedValue(*plugin, "lowpass");
  setParameterValue(*findParameter(*plugin, "Dry / Wet"), 37.5);
  renderThroughPlugin(*plugin, testSignal(2), true);
  // The tolerance is half a step of the parameter's grid of 0.01. The value is read after a
  // render, so it must also have survived the processing of blocks.
  EXPECT_NEAR(savedValue(*plugin, "dry_wet"), 37.5f, 0.005f);
  // Setting one control must not bring the others back to their values from before the program.
  EXPECT_EQ(savedValue(*plugin, "lowpass"), presetLowpass);
}

TEST(OrvoInAHost, RestoresStateSavedFromAnotherInstance) {
  const auto input = testSignal(2);
  const auto source = loadOrvo();
  preparePlugin(*source, 2, 48000.0, 512);
  selectProgram(*source, 4);
  // Differs from the program's own Dry / Wet of 49.8, so a restore that merely selected the
  // program again would sound different and fail the comparison.
  setParameterValue(*findParameter(*source, "Dry / Wet"), 80.0);
  juce::MemoryBlock state;
  source->getStateInformation(state);
  // Fresh engines from the same values, as the restored instance gets.
  preparePlugin(*source, 2, 48000.0, 512);
  const auto expected = renderThroughPlugin(*source, input, false);

  const auto restored = loadOrvo();
  // The state goes in before the plug-in is prepared, so its first block already runs with the
  // restored values.
  restored->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
  // The host shows the program of the session, and its values stay those
  // saved, not the program's.
  EXPECT_EQ(restored->getCurrentProgram(), 4);
  preparePlugin(*restored, 2, 48000.0, 512);
  EXPECT_TRUE(sameAudio(renderThroughPlugin(*restored, input, false), expected));

  // The counter-check: an instance with default values must sound different, or the equality above
  // would prove nothing about the restored state.
  const auto untouched = loadOrvo();
  preparePlugin(*untouched, 2, 48000.0, 512);
  EXPECT_FALSE(sameAudio(renderThroughPlugin(*untouched, input, false), expected));
}

// Carries a name for the test because the rate cannot supply one: 22049.999 cut to an integer
// would read 22049, and a point is not allowed in a test name.
struct Unsupported {
  const char* name;
  double sampleRate;
  int blockSize;

  friend void PrintTo(const Unsupported& c, std::ostream* os) { *os << c.sampleRate << " Hz, block " << c.blockSize; }
};

class OrvoUnsupported : public ::testing::TestWithParam<Unsupported> {};

// Loading and preparing must succeed even with these settings, since an exception would fail the
// test; only the output shows that they are unsupported.
TEST_P(OrvoUnsupported, GivesSilence) {
  const auto [name, sampleRate, blockSize] = GetParam();
  const auto plugin = loadPlugin(bundle(), sampleRate, blockSize);
  preparePlugin(*plugin, 2, sampleRate, blockSize);
  EXPECT_TRUE(isSilent(renderThroughPlugin(*plugin, makeTestSignal(sampleRate, 0.5), false)));
}

// Each case breaks one limit and keeps the other value valid: the rates come with a block of 512,
// the blocks with 48000 Hz. The latency cases above cover the accepted side, with rates of 22050
// to 192000 Hz and blocks of 64 to 2048.
INSTANTIATE_TEST_SUITE_P(Cases, OrvoUnsupported,
                         ::testing::Values(Unsupported{"Rate8000", 8000.0, 512}, Unsupported{"Block32", 48000.0, 32},
                                           Unsupported{"Block4096", 48000.0, 4096},
                                           // 22050 in single precision, yet below the range.
                                           Unsupported{"RateJustBelow22050", 22049.999, 512},
                                           Unsupported{"Rate200000", 200000.0, 512}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OrvoHostCommand, PrintsWhatTheHostSees) {
  std::ostringstream out;
  std::ostringstream err;
  // Runs the command inside the test process with string streams for its output, so its error text
  // can be shown when the status is not 0.
  ASSERT_EQ(runHost({bundle().getFullPathName().toStdString()}, out, err), 0) << err.str();
  // Each expected string runs across a line break, which also pins the order: the name directly
  // before the parameters, the latency directly before the programs.
  EXPECT_THAT(out.str(), HasSubstr(std::string("Plug-in: ORVO ") + productVersion + " by Corvane\nParameters (17):\n"));
  EXPECT_THAT(out.str(), HasSubstr("Latency: 4608 samples at 48000 Hz, block 512\nPrograms (13):\n"));
  EXPECT_THAT(out.str(), HasSubstr("  mono -> stereo    accepted\n"));
  EXPECT_THAT(out.str(), HasSubstr("  stereo -> mono    refused\n"));
}

TEST(OrvoHostCommand, RendersAProgramWithAValueIntoAWavFile) {
  // Deletes the file when the test ends, also after a failed assertion.
  const juce::TemporaryFile file(".wav");
  std::ostringstream out;
  std::ostringstream err;
  // The name is given in lower case on purpose, as parameters are found regardless of case; it
  // also contains spaces and a slash ahead of the equals sign.
  ASSERT_EQ(runHost({bundle().getFullPathName().toStdString(), "--program", "4", "--param", "dry / wet=37.5",
                     "--seconds", "0.5", "--out", file.getFile().getFullPathName().toStdString()},
                    out, err),
            0)
      << err.str();
  EXPECT_THAT(out.str(), HasSubstr("Program 4: Haunted Piano\n"));
  EXPECT_THAT(out.str(), HasSubstr("Render speed: "));

  // Repeats by hand what the command does: prepare, then program, then value. The value must come
  // after the program, which sets Dry / Wet itself. testSignal lasts 0.5 s like the --seconds
  // argument; another length would fail on size alone.
  const auto plugin = loadOrvo();
  preparePlugin(*plugin, 2, 48000.0, 512);
  selectProgram(*plugin, 4);
  setParameterValue(*findParameter(*plugin, "Dry / Wet"), 37.5);
  const auto expected = renderThroughPlugin(*plugin, testSignal(2), true);

  const AudioFile written = readWavFile(file.getFile());
  EXPECT_EQ(written.sampleRate, 48000.0);
  // Equality to the last bit also requires that the WAV file stores the samples without rounding
  // them.
  EXPECT_TRUE(sameAudio(written.audio, expected));
  EXPECT_FALSE(isSilent(written.audio));
}

}  // namespace
}  // namespace corvx::host
