// ORVO's built VST3 bundle in a real DAW: Ardour, headless on its Dummy
// backend, runs ardour_session.lua, which plays a stereo file through the
// plug-in, saves and reloads the session and exports the master bus with the
// defaults, a factory program, fully dry and bypassed. This suite checks what
// Ardour reported and exported. Ardour runs once for the whole suite.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include "host/AudioFiles.h"
#include "host/Rendering.h"

extern char** environ;

namespace corvx::host {
namespace {

constexpr double sampleRate = 48000.0;
constexpr double inputSeconds = 2.0;
constexpr int program = 4;             // "Haunted Piano"
constexpr int expectedLatency = 4608;  // the period of 512 plus two analysis periods of 2048
// Ardour's processes have this long, while the run itself takes a few seconds.
constexpr const char* ardourTimeout = "120";

// Runs argv with stdin from /dev/null and stdout and stderr into `log`, in an
// environment of the caller's variables less those of `removed` (by name or
// by a prefix ending in '*') plus `added`; answers the exit status (128 + the
// signal for a killed process), or -1 when it cannot start.
int runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& removed,
               const std::vector<std::string>& added, const juce::File& log) {
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string entry(*variable);
    const std::string name = entry.substr(0, entry.find('='));
    bool keep = true;
    for (const auto& r : removed)
      if (r.back() == '*' ? name.rfind(r.substr(0, r.size() - 1), 0) == 0 : name == r) keep = false;
    if (keep) environment.push_back(entry);
  }
  environment.insert(environment.end(), added.begin(), added.end());

  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> env;
  for (const auto& e : environment) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

std::string tail(const juce::File& log) {
  juce::StringArray lines;
  lines.addLines(log.loadFileAsString());
  lines.removeRange(0, lines.size() - 25);
  return lines.joinIntoString("\n").toStdString();
}

// What the session run left behind: report.txt as key -> value, and the
// exports by name.
struct ArdourRun {
  juce::File folder;
  juce::AudioBuffer<float> input;
  std::map<std::string, std::string> report;
  std::map<std::string, AudioFile> exports;
  std::string failure;  // empty when Ardour ran through
};

ArdourRun runArdour() {
  ArdourRun run;
  // A folder of its own, also when several runs start at once.
  std::string folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                           .getChildFile("orvo-in-ardour-XXXXXX")
                           .getFullPathName()
                           .toStdString();
  if (mkdtemp(folder.data()) == nullptr) {
    run.failure = "cannot create a scratch folder " + folder;
    return run;
  }
  run.folder = juce::File(folder);
  const juce::File home = run.folder.getChildFile("home");
  home.createDirectory();
  if (std::string(ORVO_ARDOUR_LUA).empty() || std::string(ORVO_ARDOUR_VST3_SCANNER).empty()) {
    run.failure = "Ardour (ardour7-lua and ardour-vst3-scanner) is not installed; tools/setup.sh installs it";
    return run;
  }

  // The input's channels as the mono float files that replace the session's
  // sources: the sine is the same on both, the noise differs.
  run.input = makeTestSignal(sampleRate, inputSeconds, 2);
  for (int channel = 0; channel < 2; ++channel) {
    juce::AudioBuffer<float> mono(1, run.input.getNumSamples());
    mono.copyFrom(0, 0, run.input, channel, 0, run.input.getNumSamples());
    writeWavFile(run.folder.getChildFile(channel == 0 ? "in-L.wav" : "in-R.wav"), mono, sampleRate);
  }

  // Nothing of the user's: no home, config, cache, display or plug-in path.
  // Ardour finds the bundle in the build tree through VST3_PATH, and only by
  // its scan-cache entry, which the scanner writes into the scratch cache.
  const juce::File bundle{juce::String(ORVO_VST3_BUNDLE)};
  const std::string homePath = home.getFullPathName().toStdString();
  const std::vector<std::string> removed{"HOME",     "XDG_*",       "DISPLAY",  "WAYLAND_DISPLAY", "VST3_PATH",
                                         "LV2_PATH", "LADSPA_PATH", "ARDOUR_*", "LD_LIBRARY_PATH"};
  std::vector<std::string> added{"HOME=" + homePath, "XDG_CONFIG_HOME=" + homePath + "/.config",
                                 "XDG_CACHE_HOME=" + homePath + "/.cache",
                                 "XDG_DATA_HOME=" + homePath + "/.local/share",
                                 "VST3_PATH=" + bundle.getParentDirectory().getFullPathName().toStdString(),
                                 // Ardour 7.3's AVX-512 mixing routines write past their buffers,
                                 // which aborts up to a third of the exports; the SSE ones do not.
                                 "ARDOUR_FPU_FLAGS=15"};

  // Ardour drops a cache entry that is not newer than the bundle by whole
  // seconds, which a bundle linked just before the test is not.
  juce::Time built = bundle.getLastModificationTime();
  for (const auto& file : bundle.findChildFiles(juce::File::findFilesAndDirectories, true))
    built = std::max(built, file.getLastModificationTime());
  const auto age = juce::Time::getCurrentTime() - built;
  if (age.inMilliseconds() < 1100) juce::Thread::sleep(static_cast<int>(1100 - age.inMilliseconds()));

  const juce::File scanLog = run.folder.getChildFile("scan.log");
  const juce::File scanner{juce::String(ORVO_ARDOUR_VST3_SCANNER)};
  std::vector<std::string> scanEnvironment = added;
  scanEnvironment.push_back("LD_LIBRARY_PATH=" + scanner.getParentDirectory().getFullPathName().toStdString());
  if (runProgram({scanner.getFullPathName().toStdString(), "-f", bundle.getFullPathName().toStdString()}, removed,
                 scanEnvironment, scanLog) != 0) {
    run.failure = "Ardour's VST3 scanner cannot load the bundle:\n" + tail(scanLog);
    return run;
  }

  const juce::File sessionLog = run.folder.getChildFile("ardour.log");
  const int status = runProgram({"timeout", "-k", "10", ardourTimeout, ORVO_ARDOUR_LUA, ORVO_ARDOUR_SESSION_SCRIPT,
                                 run.folder.getFullPathName().toStdString(), std::to_string(run.input.getNumSamples()),
                                 bundle.getFullPathName().toStdString(), std::to_string(program)},
                                removed, added, sessionLog);

  std::ifstream report(run.folder.getChildFile("report.txt").getFullPathName().toStdString());
  for (std::string line; std::getline(report, line);) {
    const auto tab = line.find('\t');
    if (tab != std::string::npos) run.report[line.substr(0, tab)] = line.substr(tab + 1);
  }
  if (status != 0) {
    run.failure = "ardour7-lua exited with " + std::to_string(status) + " (" +
                  sessionLog.getFullPathName().toStdString() + "):\n" + tail(sessionLog);
    return run;
  }
  try {
    for (const char* name : {"defaults", "program", "dry", "bypass"})
      run.exports[name] = readWavFile(run.folder.getChildFile(std::string(name) + ".wav"));
  } catch (const AudioFileException& e) {
    run.failure = std::string("an export is missing or unreadable: ") + e.what();
  }
  return run;
}

class OrvoInArdour : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { run_ = new ArdourRun(runArdour()); }

  // The scratch folder stays behind for a look when something failed.
  static void TearDownTestSuite() {
    if (::testing::UnitTest::GetInstance()->failed_test_count() == 0)
      run_->folder.deleteRecursively();
    else
      std::cerr << "Ardour's session, log and exports are in " << run_->folder.getFullPathName() << "\n";
    delete run_;
    run_ = nullptr;
  }

  void SetUp() override { ASSERT_EQ(run_->failure, "") << "Ardour did not run through"; }

  static const std::string& reported(const std::string& key) {
    static const std::string none = "(not reported)";
    const auto found = run_->report.find(key);
    return found == run_->report.end() ? none : found->second;
  }

  static double reportedNumber(const std::string& key) {
    const std::string& text = reported(key);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) ADD_FAILURE() << key << " is not a number: " << text;
    return value;
  }

  // The names of the controls that the probe set.
  static std::vector<std::string> controls() {
    std::vector<std::string> names;
    for (const auto& [key, value] : run_->report)
      if (key.rfind("probe ", 0) == 0) names.push_back(key.substr(6));
    return names;
  }

  static const AudioFile& exported(const std::string& name) { return run_->exports.at(name); }

  static ArdourRun* run_;
};

ArdourRun* OrvoInArdour::run_ = nullptr;

TEST_F(OrvoInArdour, LoadsTheBuiltBundleAndReloadsItWithTheSession) {
  EXPECT_EQ(reported("plugin"), "ORVO");
  // The build tree's bundle, also after the reload, and no other ORVO.
  EXPECT_EQ(reported("path").rfind(ORVO_VST3_BUNDLE, 0), 0u) << reported("path");
  EXPECT_EQ(reported("reloaded_path"), reported("path"));
  EXPECT_EQ(reported("reloaded_unique_id"), reported("unique_id"));
  EXPECT_EQ(reported("active"), "true");
  // Two inputs, two outputs, one instance.
  EXPECT_EQ(reported("streams"), "2 2 1");
  EXPECT_EQ(reported("regions"), "1");
  const std::string length = std::to_string(run_->input.getNumSamples());
  EXPECT_EQ(reported("region_length"), length);
  EXPECT_EQ(reported("source_length 0"), length);
  EXPECT_EQ(reported("source_length 1"), length);
}

// The plug-in's report, the latency in use, what the track compensates and
// the session's worst case.
TEST_F(OrvoInArdour, SeesTheReportedLatency) {
  for (const char* where : {"plugin", "effective", "track", "worst_route", "preroll"})
    EXPECT_EQ(reported(std::string("latency ") + where), std::to_string(expectedLatency)) << where;
}

// Ardour's controls are the 15 parameters and the wrapper's Bypass, each as
// its normalised value.
TEST_F(OrvoInArdour, BringsBackEveryParameterValueAfterTheReload) {
  const auto names = controls();
  EXPECT_EQ(names.size(), 16u);
  EXPECT_EQ(reported("controls"), "16");
  for (const auto& name : names) {
    const double probe = reportedNumber("probe " + name);
    // The probe must have moved the control, or the reload would prove nothing.
    EXPECT_GT(std::abs(probe - reportedNumber("default " + name)), 0.05) << name;
    // The value travels as a plain value in the plug-in's state and back,
    // snapped to the parameter's grid of 0.01: 2e-6 away at most for these
    // probes (Lowpass Freq at 0.3, where its skew makes 0.01 Hz steps widest).
    EXPECT_NEAR(reportedNumber("reloaded " + name), probe, 1e-5) << name;
  }
}

struct NullCase {
  const char* name;
  const char* control;  // the control that makes the path a pure delay
  double value;
};

// A correct report nulls to float rounding (about -150 dB) or exactly; a
// report one sample off leaves a residual of 0.027 (-31 dB).
TEST_F(OrvoInArdour, NullsAgainstTheInputFullyDryAndBypassed) {
  for (const auto& [name, control, value] : {NullCase{"dry", "Dry / Wet", 0.0}, NullCase{"bypass", "Bypass", 1.0}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(reportedNumber(std::string(name) + " " + control), value);
    const AudioFile& out = exported(name);
    EXPECT_EQ(out.sampleRate, sampleRate);
    ASSERT_EQ(out.audio.getNumChannels(), 2);
    ASSERT_EQ(out.audio.getNumSamples(), run_->input.getNumSamples());
    for (int channel = 0; channel < 2; ++channel) {
      float peak = 0.0f;
      int worst = 0;
      for (int i = 0; i < out.audio.getNumSamples(); ++i) {
        const float residual = std::abs(out.audio.getSample(channel, i) - run_->input.getSample(channel, i));
        if (!(residual <= peak)) {
          peak = residual;
          worst = i;
        }
      }
      EXPECT_LT(peak, 1e-6f) << "channel " << channel << ": peak residual " << peak << " at sample " << worst;
    }
  }
}

// The wet path really runs in Ardour: not silence, not the input passed
// through, nothing but finite samples.
TEST_F(OrvoInArdour, ProcessesWithTheDefaultsAndAFactoryProgram) {
  for (const auto& name : controls())
    EXPECT_NEAR(reportedNumber("defaults " + name), reportedNumber("default " + name), 1e-6) << name;
  EXPECT_EQ(reported("program"), "Haunted Piano");
  // The program landed before the export: Skip 5 of 0..5, Dry / Wet 49.8 %.
  EXPECT_EQ(reportedNumber("program Skip"), 1.0);
  EXPECT_NEAR(reportedNumber("program Dry / Wet"), 0.498, 1e-6);
  for (const char* name : {"defaults", "program"}) {
    SCOPED_TRACE(name);
    const AudioFile& out = exported(name);
    ASSERT_EQ(out.audio.getNumChannels(), 2);
    ASSERT_EQ(out.audio.getNumSamples(), run_->input.getNumSamples());
    for (int channel = 0; channel < 2; ++channel) {
      double inputEnergy = 0.0;
      double residualEnergy = 0.0;
      for (int i = 0; i < out.audio.getNumSamples(); ++i) {
        const float sample = out.audio.getSample(channel, i);
        ASSERT_TRUE(std::isfinite(sample)) << "channel " << channel << ", sample " << i;
        const double in = run_->input.getSample(channel, i);
        inputEnergy += in * in;
        residualEnergy += (sample - in) * (sample - in);
      }
      EXPECT_GT(out.audio.getMagnitude(channel, 0, out.audio.getNumSamples()), 0.1f) << "channel " << channel;
      // At least -20 dB of difference from the input (measured: about -3 dB
      // with the defaults and -9 dB with the program).
      EXPECT_GT(residualEnergy, 0.01 * inputEnergy) << "channel " << channel;
    }
  }
}

}  // namespace
}  // namespace corvx::host
