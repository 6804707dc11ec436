// orvo_host itself, run as the README runs it, on the built ORVO bundle. It
// inherits the suite's home folder.
#include <cstdlib>
#include <initializer_list>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

namespace corvx::host {
namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;

struct ProgramRun {
  // Stays -1 when the program cannot start or is killed, so the tests' check for status 0 fails in
  // both cases.
  int status = -1;
  juce::String output;
};

ProgramRun runProgram(std::initializer_list<juce::String> arguments) {
  juce::StringArray command{ORVO_HOST_PROGRAM};
  for (const auto& argument : arguments) command.add(argument);
  juce::ChildProcess program;
  // Both streams share one pipe, so a failed status check prints the program's error messages
  // along with its normal output.
  if (!program.start(command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr)) return {};
  // Read while it runs: a full pipe would stall it.
  ProgramRun run;
  run.output = program.readAllProcessOutput();
  // The reading above returns once the program has closed its output, so this minute covers only
  // the exit that follows. The exit code is read after that, since a running process has none.
  if (!program.waitForProcessToFinish(60000)) {
    program.kill();
    return run;
  }
  run.status = static_cast<int>(program.getExitCode());
  return run;
}

juce::File outputFile(const char* name) { return juce::File::getCurrentWorkingDirectory().getChildFile(name); }

TEST(OrvoHostProgram, RendersAProgram) {
  const juce::File wav = outputFile("orvo_host_render.wav");
  const ProgramRun run =
      runProgram({ORVO_VST3_BUNDLE, "--program", "4", "--seconds", "1", "--out", wav.getFullPathName()});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output.toStdString(), HasSubstr("Render speed: "));
  EXPECT_GT(wav.getSize(), 0);
}

TEST(OrvoHostProgram, ScreenshotsTheEditor) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (xvfb-run)";
  const juce::File png = outputFile("orvo_host_editor.png");
  const ProgramRun run = runProgram({ORVO_VST3_BUNDLE, "--wait-ms", "1000", "--screenshot", png.getFullPathName()});
  ASSERT_EQ(run.status, 0) << run.output;
  // [^\n]* lets the path be in whatever folder the tests run in, but keeps the whole match on one
  // line.
  EXPECT_THAT(run.output.toStdString(), ContainsRegex("Wrote [^\n]*orvo_host_editor.png \\(the editor, 1024 x 500"));
}

}  // namespace
}  // namespace corvx::host
