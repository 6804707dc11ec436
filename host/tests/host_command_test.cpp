/*
 * Calls runHost as the program would, with string streams in place of the console, and checks the
 * status and both outputs together. No test here needs a working plug-in: they cover the help
 * text, command lines refused with status 2 and bundles that fail to load with status 1. The
 * bundles are built in a temporary folder, from an empty folder up to one holding a real library.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include "host/CommandLine.h"
#include "host/HostCommand.h"

namespace corvx::host {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

struct Outcome {
  int status = 0;
  std::string out;
  std::string err;
};

// Captures the two streams separately, so a test can tell that a message went to err and that out
// stayed empty.
Outcome run(const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = runHost(arguments, out, err);
  return {status, out.str(), err.str()};
}

TEST(HostCommand, PrintsTheUsageOnHelp) {
  const Outcome result = run({"--help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, usageText);
  EXPECT_THAT(result.err, IsEmpty());
}

// The bundle does not exist either, which alone would give status 1. Status 2 shows that the
// options are judged before the path is looked up.
TEST(HostCommand, RefusesABadCommandLineWithStatus2BeforeLoadingAnything) {
  const Outcome result = run({"/nonexistent/ORVO.vst3", "--block", "fast"});
  EXPECT_EQ(result.status, 2);
  EXPECT_THAT(result.out, IsEmpty());
  EXPECT_EQ(result.err, "orvo_host: --block expects a number, not 'fast'\nTry 'orvo_host --help'.\n");
}

TEST(HostCommand, RefusesAPathThatIsNotUtf8) {
  // The bytes FF and FE do not occur in UTF-8 at all.
  const Outcome result = run({"\xff\xfe.vst3"});
  EXPECT_EQ(result.status, 2);
  EXPECT_THAT(result.err, HasSubstr("the bundle path is not valid UTF-8"));
}

// Bundles that must fail with a message and status 1, never a crash.
class BadBundle : public ::testing::Test {
 protected:
  // Just a name until SetUp creates the folder.
  juce::TemporaryFile folder{"", juce::TemporaryFile::useHiddenFile};

  void SetUp() override { ASSERT_TRUE(folder.getFile().createDirectory()); }
  void TearDown() override { folder.getFile().deleteRecursively(); }

  juce::File path(const char* relative) const { return folder.getFile().getChildFile(relative); }

  static Outcome load(const juce::File& bundle) { return run({bundle.getFullPathName().toStdString()}); }

  // Compares the whole of err, and the empty out shows that the failure came before any report was
  // printed.
  static void expectFailure(const Outcome& result, const juce::File& bundle, const std::string& reason) {
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.out, IsEmpty());
    EXPECT_EQ(result.err, "orvo_host: cannot load '" + bundle.getFullPathName().toStdString() + "': " + reason + "\n");
  }
};

TEST_F(BadBundle, Missing) {
  expectFailure(load(path("Missing.vst3")), path("Missing.vst3"), "no such file or folder");
}

// Covers both halves of the loader's check: the right extension on a plain file, and a folder with
// no extension.
TEST_F(BadBundle, AFileOrAFolderWithoutTheExtension) {
  ASSERT_TRUE(path("File.vst3").replaceWithText("not a plug-in"));
  expectFailure(load(path("File.vst3")), path("File.vst3"), "not a .vst3 bundle folder");
  ASSERT_TRUE(path("Folder").createDirectory());
  expectFailure(load(path("Folder")), path("Folder"), "not a .vst3 bundle folder");
}

TEST_F(BadBundle, EmptyOrHoldingALibraryThatIsNoPlugIn) {
  const char* const reason = "the bundle holds no loadable VST3 audio effect for this machine";
  ASSERT_TRUE(path("Empty.vst3").createDirectory());
  expectFailure(load(path("Empty.vst3")), path("Empty.vst3"), reason);

  // The folder where a VST3 bundle keeps its 64-bit Linux binary, so the scan has a candidate to
  // look at.
  const juce::File junk = path("Junk.vst3/Contents/x86_64-linux/Junk.so");
  ASSERT_TRUE(junk.create());
  // The literal is split because "E" is a hexadecimal digit: written in one piece, the escape
  // would swallow it.
  ASSERT_TRUE(
      junk.replaceWithText("\x7f"
                           "ELF but not really"));
  expectFailure(load(path("Junk.vst3")), path("Junk.vst3"), reason);

  // A real shared library without the VST3 entry points.
  const juce::File other = path("Other.vst3/Contents/x86_64-linux/Other.so");
  ASSERT_TRUE(other.getParentDirectory().createDirectory());
  // Relies on zlib being installed at this path, as on 64-bit Debian and Ubuntu; elsewhere the
  // test fails at this line.
  ASSERT_TRUE(juce::File("/lib/x86_64-linux-gnu/libz.so.1").copyFileTo(other));
  expectFailure(load(path("Other.vst3")), path("Other.vst3"), reason);
}

TEST_F(BadBundle, ARelativePathIsReadFromTheCurrentFolderWithoutExpansion) {
  // "~" is an ordinary name here: the shell expands it before orvo_host runs.
  const juce::File previous = juce::File::getCurrentWorkingDirectory();
  ASSERT_TRUE(folder.getFile().setAsCurrentWorkingDirectory());
  // Built from the current folder as the system reports it, not from `folder`, because the two can
  // differ in spelling if a symbolic link is on the way.
  const juce::File expected(juce::File::getCurrentWorkingDirectory().getFullPathName() + "/~/Missing.vst3");
  const Outcome result = run({"~/Missing.vst3"});
  // The current folder belongs to the whole process, so it is restored before TearDown deletes the
  // temporary one and before other tests run.
  previous.setAsCurrentWorkingDirectory();
  expectFailure(result, expected, "no such file or folder");
}

}  // namespace
}  // namespace corvx::host
