#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvx::host {

// A command line that cannot be run as given; the message names the argument.
class CommandLineException : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// One --param argument: a parameter found by its name or id, and a number in
// the parameter's own units.
struct ParameterSetting {
  std::string nameOrId;
  double value = 0.0;
};

struct Options {
  bool help = false;
  std::string bundlePath;
  std::optional<std::string> inputPath;
  std::optional<std::string> outputPath;
  // Unset: the input file's rate, else defaultSampleRate.
  std::optional<double> sampleRate;
  int blockSize = 512;
  double seconds = 4.0;
  std::optional<int> program;
  std::vector<ParameterSetting> parameters;
  // With screenshotPath the editor is shown for waitMs and saved as PNG.
  std::optional<std::string> screenshotPath;
  int waitMs = 2000;
};

inline constexpr double defaultSampleRate = 48000.0;

extern const char* const usageText;

// Arguments without the program name. Every argument is data: a path is never
// expanded or interpreted, and an argument that follows an option that takes a
// value is that value even when it starts with "-". Numbers are read without
// the process locale and must fill their whole argument. Throws
// CommandLineException.
Options parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace corvx::host
