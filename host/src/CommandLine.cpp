/*
 * Turns the argument list into Options in two stages and throws CommandLineException at the first
 * problem. The loop takes arguments from left to right and checks spelling, number ranges and
 * repeats; the code after it fills in the defaults and decides which options may stand together.
 * The second stage needs to know what was really given, so options with a default are first
 * collected in optionals. A request for help skips the second stage.
 */
#include "host/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>
#include <type_traits>
#include <utility>

namespace corvx::host {

// The defaults quoted here are plain text and have to be kept in step with Options and
// defaultSampleRate by hand.
const char* const usageText =
    "Usage: orvo_host <bundle.vst3> [options]\n"
    "\n"
    "Loads a VST3 plug-in and prints its name, parameters, latency, programs and\n"
    "accepted bus layouts. With --out it also renders audio through the plug-in\n"
    "into a 32-bit float WAV file, compensated for the plug-in's latency so that\n"
    "the output lines up with the input, and prints the render speed.\n"
    "\n"
    "Options:\n"
    "  --out <file.wav>        render into this file (replaced if it exists)\n"
    "  --in <file.wav>         the audio to render, mono or stereo; without it a\n"
    "                          test signal: a 110 Hz sine with light noise, stereo\n"
    "  --seconds <s>           length of the test signal (default 4)\n"
    "  --program <n>           select program n (counted from 0) before rendering\n"
    "  --param <name>=<value>  set a parameter, found by its name or id, to a number\n"
    "                          in its own units, on top of the program; repeatable\n"
    "  --rate <Hz>             sample rate (default 48000, or the input file's);\n"
    "                          with --in it must equal the file's rate\n"
    "  --block <samples>       block size (default 512)\n"
    "  --screenshot <file.png> instead of rendering: open the plug-in's editor in a\n"
    "                          window, play it the test signal, wait, and save the\n"
    "                          window as a PNG file; needs a display (for instance\n"
    "                          xvfb-run -a -s \"-screen 0 1920x1080x24\") and\n"
    "                          ImageMagick's import\n"
    "  --wait-ms <ms>          how long the editor is shown first (default 2000)\n"
    "  --help                  show this text\n"
    "  --                      the next argument is the bundle path, even if it\n"
    "                          starts with \"-\"\n"
    "\n"
    "Exit status: 0 on success, 1 when the plug-in, the rendering or a file\n"
    "fails, 2 for a command line that cannot be run.\n";

namespace {

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Reads the whole text as one number. from_chars skips no spaces and takes no leading "+", and it
// stops at the first character that does not fit: "512x" or, for an int, "48000.5" leaves stop
// short of end and is refused. For doubles it also accepts "inf" and "nan", hence the extra finite
// check.
template <typename Number>
Number parseNumber(const std::string& option, const std::string& text) {
  Number value{};
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error == std::errc::result_out_of_range) throw CommandLineException(option + " " + text + " is out of range");
  if (error != std::errc() || stop != end || text.empty())
    throw CommandLineException(option + " expects a number, not " + quoted(text));
  if constexpr (std::is_floating_point_v<Number>) {
    if (!std::isfinite(value)) throw CommandLineException(option + " expects a finite number, not " + quoted(text));
  }
  return value;
}

// A number above 0 and at most `highest`; `highestText` is how the message
// spells it.
template <typename Number>
Number parsePositive(const std::string& option, const std::string& text, Number highest, const char* highestText) {
  const Number value = parseNumber<Number>(option, text);
  // With a highest value of 65536, 1 and 65536 pass while 0 and 65537 throw.
  if (!(value > 0) || value > highest)
    throw CommandLineException(option + " " + text + " is out of range: it must be above 0 and at most " + highestText);
  return value;
}

ParameterSetting parseParameterSetting(const std::string& text) {
  // The last "=" splits the text, because a name may hold one but a number cannot: "a=b=0.5" sets
  // "a=b" to 0.5. An empty value, as in "Gain=", gets past this check and is refused by
  // parseNumber.
  const auto equals = text.rfind('=');
  if (equals == std::string::npos || equals == 0)
    throw CommandLineException("--param expects <name>=<value>, not " + quoted(text));
  const std::string name = text.substr(0, equals);
  return {name, parseNumber<double>("--param " + name, text.substr(equals + 1))};
}

bool hasPngExtension(const std::string& path) {
  const std::string_view extension = ".png";
  // A bare ".png" has no name before the extension and is refused too.
  if (path.size() <= extension.size()) return false;
  // Compares the tail without regard to case, so "shot.PNG" passes. The cast matters because
  // tolower is undefined for negative char values, which bytes of non-ASCII paths can have.
  for (std::size_t i = 0; i < extension.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(path[path.size() - extension.size() + i])) != extension[i])
      return false;
  return true;
}

template <typename Value>
void setOnce(std::optional<Value>& slot, const std::string& option, Value value) {
  if (slot) throw CommandLineException(option + " is given twice");
  slot = std::move(value);
}

// Must list the same options as the chain in parseCommandLine: a name added only here would end up
// in that chain's last branch and be read as a block size.
bool takesValue(const std::string& option) {
  for (const char* name :
       {"--out", "--in", "--seconds", "--program", "--param", "--rate", "--block", "--screenshot", "--wait-ms"})
    if (option == name) return true;
  return false;
}

}  // namespace

Options parseCommandLine(const std::vector<std::string>& arguments) {
  Options options;
  std::optional<std::string> bundle;
  // Kept apart from options, whose fields already hold defaults, so that setOnce can spot a repeat
  // and the checks after the loop can tell a given value from a default one.
  std::optional<int> blockSize;
  std::optional<double> seconds;
  std::optional<int> waitMs;
  bool optionsEnded = false;

  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // An empty argument and a lone "-" count as the bundle path. Once "--" has been seen
    // everything does, so a second "--" is a path as well.
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      setOnce(bundle, "the bundle path", argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    // The loop goes on after this, so a bad argument later in the line still throws even though
    // help was asked for.
    if (argument == "--help" || argument == "-h") {
      options.help = true;
      continue;
    }
    if (!takesValue(argument)) throw CommandLineException("unknown option " + quoted(argument));
    if (i + 1 == arguments.size()) throw CommandLineException(argument + " needs a value");
    const std::string& value = arguments[++i];
    if (argument == "--out") {
      setOnce(options.outputPath, argument, value);
    } else if (argument == "--in") {
      setOnce(options.inputPath, argument, value);
    } else if (argument == "--seconds") {
      // The type of the limit picks the type parsed: 3600.0 reads a double and 65536 an int. It
      // has to match the optional's type or setOnce does not compile.
      setOnce(seconds, argument, parsePositive(argument, value, 3600.0, "3600"));
    } else if (argument == "--program") {
      const int program = parseNumber<int>(argument, value);
      // A value such as "-1" does arrive here, since the argument after an option is taken without
      // a look at its first character.
      if (program < 0) throw CommandLineException(argument + " " + value + " is out of range: programs count from 0");
      setOnce(options.program, argument, program);
    } else if (argument == "--param") {
      // Settings may repeat, even for one name, and keep the order in which they were given.
      options.parameters.push_back(parseParameterSetting(value));
    } else if (argument == "--screenshot") {
      if (!hasPngExtension(value)) throw CommandLineException("--screenshot expects a .png file, not " + quoted(value));
      setOnce(options.screenshotPath, argument, value);
    } else if (argument == "--wait-ms") {
      setOnce(waitMs, argument, parsePositive(argument, value, 600000, "600000"));
    } else if (argument == "--rate") {
      setOnce(options.sampleRate, argument, parsePositive(argument, value, 1000000.0, "1000000"));
    } else {
      setOnce(blockSize, argument, parsePositive(argument, value, 65536, "65536"));
    }
  }

  // Leaves before the checks below, so help needs no bundle path and may be combined with options
  // that would otherwise clash.
  if (options.help) return options;
  if (!bundle) throw CommandLineException("no bundle path given");
  options.bundlePath = *bundle;
  if (blockSize) options.blockSize = *blockSize;
  if (seconds) options.seconds = *seconds;
  if (waitMs) options.waitMs = *waitMs;

  if (options.screenshotPath && options.outputPath)
    throw CommandLineException("--screenshot and --out are separate runs");
  if (waitMs && !options.screenshotPath) throw CommandLineException("--wait-ms needs --screenshot");
  // A screenshot run accepts --program and --param but neither --in nor --seconds; a run that only
  // prints the report accepts none of the four. --rate and --block are fine in each kind of run.
  // When several are misplaced, the first in the list is the one named.
  if (options.screenshotPath) {
    for (const auto& [given, option] :
         {std::pair{options.inputPath.has_value(), "--in"}, std::pair{seconds.has_value(), "--seconds"}})
      if (given) throw CommandLineException(std::string(option) + " needs --out");
  } else if (!options.outputPath) {
    for (const auto& [given, option] :
         {std::pair{options.inputPath.has_value(), "--in"}, std::pair{seconds.has_value(), "--seconds"},
          std::pair{options.program.has_value(), "--program"}, std::pair{!options.parameters.empty(), "--param"}})
      if (given) throw CommandLineException(std::string(option) + " needs --out");
  }
  // Only runs with --out get this far with either option set, as the branches above have refused
  // them for the rest.
  if (options.inputPath && seconds) throw CommandLineException("--seconds is for the test signal, not for --in");
  return options;
}

}  // namespace corvx::host
