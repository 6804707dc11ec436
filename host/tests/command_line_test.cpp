/*
 * Fixes the behaviour of parseCommandLine without loading a plug-in or touching a file. The first
 * tests check the values and defaults in the returned Options, and a table of refusals then checks
 * the exact text of each CommandLineException. Those texts are what runHost prints to the user, so
 * rewording a message means changing its case here as well.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/CommandLine.h"

namespace corvx::host {
namespace {

using Arguments = std::vector<std::string>;

// Gives the options in a mixed order after the bundle path. Repeated --param options are collected
// in the order given, and a name may hold spaces and a slash or be all digits like an ID.
TEST(CommandLine, ReadsEveryOption) {
  const Options options =
      parseCommandLine({"plug.vst3", "--out", "out.wav", "--in", "in.wav", "--program", "4", "--param",
                        "Dry / Wet=37.5", "--param", "12345=-6", "--rate", "44100", "--block", "256"});
  EXPECT_FALSE(options.help);
  EXPECT_EQ(options.bundlePath, "plug.vst3");
  // Comparing an optional with a plain value also fails when the optional is empty, so no separate
  // check for presence is needed.
  EXPECT_EQ(options.outputPath, "out.wav");
  EXPECT_EQ(options.inputPath, "in.wav");
  EXPECT_EQ(options.program, 4);
  ASSERT_EQ(options.parameters.size(), 2u);
  EXPECT_EQ(options.parameters[0].nameOrId, "Dry / Wet");
  EXPECT_EQ(options.parameters[0].value, 37.5);
  EXPECT_EQ(options.parameters[1].nameOrId, "12345");
  EXPECT_EQ(options.parameters[1].value, -6.0);
  EXPECT_EQ(options.sampleRate, 44100.0);
  EXPECT_EQ(options.blockSize, 256);
}

TEST(CommandLine, DefaultsToTheTestSignalAt48kHzIn512SampleBlocks) {
  const Options options = parseCommandLine({"plug.vst3", "--out", "out.wav"});
  EXPECT_FALSE(options.inputPath);
  // The rate stays empty instead of becoming 48000. That lets readSource tell a rate the user
  // asked for, which must match the input file, from the default, which applies to the test
  // signal.
  EXPECT_FALSE(options.sampleRate);
  EXPECT_EQ(defaultSampleRate, 48000.0);
  EXPECT_EQ(options.blockSize, 512);
  EXPECT_EQ(options.seconds, 4.0);
  EXPECT_FALSE(options.program);
  EXPECT_TRUE(options.parameters.empty());
}

TEST(CommandLine, TakesPathsAsTheyAre) {
  // Values that look like options, "~", spaces and "=" stay data.
  const Options options = parseCommandLine({"--out", "-odd name=.wav", "--", "--bundle ~.vst3"});
  // The argument after an option is its value even if it starts with a dash.
  EXPECT_EQ(options.outputPath, "-odd name=.wav");
  // After "--" arguments are no longer read as options, so this one becomes the bundle path.
  EXPECT_EQ(options.bundlePath, "--bundle ~.vst3");
  // Neither the home folder sign nor shell characters get special treatment.
  EXPECT_EQ(parseCommandLine({"~/x;rm -rf.vst3"}).bundlePath, "~/x;rm -rf.vst3");
  // A single dash is a path like any other, not an option.
  EXPECT_EQ(parseCommandLine({"-"}).bundlePath, "-");
}

TEST(CommandLine, ReadsNumbersWithoutTheLocale) {
  // A host or shell may run under a locale with a decimal comma; the command
  // line means the same everywhere.
  EXPECT_EQ(parseCommandLine({"p.vst3", "--rate", "22049.999"}).sampleRate, 22049.999);
  // --seconds is refused without --out, hence the extra option in this line and the next.
  EXPECT_EQ(parseCommandLine({"p.vst3", "--out", "o", "--seconds", "0.25"}).seconds, 0.25);
  // The split is at the last "=", so a name may contain the sign: "a=b=1e-3" is the name "a=b"
  // with the value 0.001.
  EXPECT_EQ(parseCommandLine({"p.vst3", "--out", "o", "--param", "a=b=1e-3"}).parameters[0].nameOrId, "a=b");
}

// A screenshot run takes the program, parameter and rate options without --out.
TEST(CommandLine, ReadsAScreenshotRunWithItsSettings) {
  const Options options = parseCommandLine({"plug.vst3", "--screenshot", "shot.PNG", "--wait-ms", "500", "--program",
                                            "2", "--param", "Gain=-3", "--rate", "44100"});
  // The .png extension is accepted in capitals, and the path keeps its spelling.
  EXPECT_EQ(options.screenshotPath, "shot.PNG");
  EXPECT_EQ(options.waitMs, 500);
  EXPECT_FALSE(options.outputPath);
  EXPECT_EQ(options.program, 2);
  EXPECT_EQ(options.parameters.size(), 1u);
  // Without --wait-ms the wait is 2000 ms. The file name again starts with a dash and is still
  // taken as a value.
  EXPECT_EQ(parseCommandLine({"plug.vst3", "--screenshot", "-x.png"}).waitMs, 2000);
}

// The same call without --help would be refused for want of a bundle path.
TEST(CommandLine, HelpNeedsNothingElse) { EXPECT_TRUE(parseCommandLine({"--help"}).help); }

// One row of the table: the arguments and the complete message they must produce.
struct Refusal {
  Arguments arguments;
  // Points at a string literal, which lives as long as the program, so nothing needs to own it.
  const char* message;

  // GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case. The
  // brackets make empty and padded arguments visible: [p.vst3] [--rate] [].
  friend void PrintTo(const Refusal& refusal, std::ostream* os) {
    for (const auto& argument : refusal.arguments) *os << "[" << argument << "] ";
  }
};

class RefusedCommandLine : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedCommandLine, SaysWhatIsWrong) {
  // A try block instead of EXPECT_THROW, because the message has to be compared too. An exception
  // of another type is not caught here and is reported by GoogleTest as a failure.
  try {
    parseCommandLine(GetParam().arguments);
    // Reached if parsing succeeds, which would otherwise let the test pass without checking
    // anything.
    FAIL() << "accepted";
  } catch (const CommandLineException& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

// The rows go from missing and repeated arguments through malformed and out-of-range numbers to
// options that do not fit together. Limits are probed at their edges: --block 65537 is one above
// the largest allowed value, while 0 is just below the smallest. Numbers too large to be
// represented, such as 1e999, get a shorter message without the limits. Cases are named by
// position, Case0, Case1 and so on, so a row inserted in the middle renumbers those after it;
// adding at the end keeps the names stable.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCommandLine,
    ::testing::Values(
        Refusal{{}, "no bundle path given"}, Refusal{{"a.vst3", "b.vst3"}, "the bundle path is given twice"},
        Refusal{{"p.vst3", "--frobnicate"}, "unknown option '--frobnicate'"},
        Refusal{{"p.vst3", "--out"}, "--out needs a value"},
        Refusal{{"p.vst3", "--out", "a", "--out", "b"}, "--out is given twice"},
        Refusal{{"p.vst3", "--rate", "48k"}, "--rate expects a number, not '48k'"},
        Refusal{{"p.vst3", "--rate", "48,000"}, "--rate expects a number, not '48,000'"},
        Refusal{{"p.vst3", "--rate", " 48000"}, "--rate expects a number, not ' 48000'"},
        Refusal{{"p.vst3", "--rate", ""}, "--rate expects a number, not ''"},
        Refusal{{"p.vst3", "--rate", "nan"}, "--rate expects a finite number, not 'nan'"},
        Refusal{{"p.vst3", "--rate", "inf"}, "--rate expects a finite number, not 'inf'"},
        Refusal{{"p.vst3", "--rate", "1e999"}, "--rate 1e999 is out of range"},
        Refusal{{"p.vst3", "--rate", "0"}, "--rate 0 is out of range: it must be above 0 and at most 1000000"},
        Refusal{{"p.vst3", "--rate", "-48000"},
                "--rate -48000 is out of range: it must be above 0 and at most 1000000"},
        Refusal{{"p.vst3", "--rate", "1000000.5"},
                "--rate 1000000.5 is out of range: it must be above 0 and at most 1000000"},
        Refusal{{"p.vst3", "--block", "512.0"}, "--block expects a number, not '512.0'"},
        Refusal{{"p.vst3", "--block", "0"}, "--block 0 is out of range: it must be above 0 and at most 65536"},
        Refusal{{"p.vst3", "--block", "65537"}, "--block 65537 is out of range: it must be above 0 and at most 65536"},
        Refusal{{"p.vst3", "--block", "99999999999"}, "--block 99999999999 is out of range"},
        Refusal{{"p.vst3", "--out", "o", "--program", "-1"}, "--program -1 is out of range: programs count from 0"},
        Refusal{{"p.vst3", "--out", "o", "--program", "0x1"}, "--program expects a number, not '0x1'"},
        Refusal{{"p.vst3", "--out", "o", "--seconds", "0"},
                "--seconds 0 is out of range: it must be above 0 and at most 3600"},
        Refusal{{"p.vst3", "--out", "o", "--param", "Gain"}, "--param expects <name>=<value>, not 'Gain'"},
        Refusal{{"p.vst3", "--out", "o", "--param", "=1"}, "--param expects <name>=<value>, not '=1'"},
        Refusal{{"p.vst3", "--out", "o", "--param", "Gain=loud"}, "--param Gain expects a number, not 'loud'"},
        Refusal{{"p.vst3", "--out", "o", "--param", "Gain="}, "--param Gain expects a number, not ''"},
        Refusal{{"p.vst3", "--in", "i.wav"}, "--in needs --out"},
        Refusal{{"p.vst3", "--program", "1"}, "--program needs --out"},
        Refusal{{"p.vst3", "--param", "a=1"}, "--param needs --out"},
        Refusal{{"p.vst3", "--seconds", "1"}, "--seconds needs --out"},
        Refusal{{"p.vst3", "--out", "o", "--in", "i", "--seconds", "1"},
                "--seconds is for the test signal, not for --in"},
        Refusal{{"p.vst3", "--screenshot", "shot.jpg"}, "--screenshot expects a .png file, not 'shot.jpg'"},
        Refusal{{"p.vst3", "--screenshot", ".png"}, "--screenshot expects a .png file, not '.png'"},
        Refusal{{"p.vst3", "--screenshot", "a.png", "--out", "o.wav"}, "--screenshot and --out are separate runs"},
        Refusal{{"p.vst3", "--screenshot", "a.png", "--in", "i.wav"}, "--in needs --out"},
        Refusal{{"p.vst3", "--screenshot", "a.png", "--seconds", "1"}, "--seconds needs --out"},
        Refusal{{"p.vst3", "--wait-ms", "100"}, "--wait-ms needs --screenshot"},
        Refusal{{"p.vst3", "--screenshot", "a.png", "--wait-ms", "0"},
                "--wait-ms 0 is out of range: it must be above 0 and at most 600000"},
        Refusal{{"p.vst3", "--screenshot", "a.png", "--wait-ms", "1.5"}, "--wait-ms expects a number, not '1.5'"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace corvx::host
