/*
 * Turns a command line into one run of a VST3 plug-in and an exit status. The arguments are
 * parsed, the paths resolved and checked and the audio read or generated before the plug-in is
 * loaded; then its report is printed, followed by a screenshot, a render or nothing more. Within a
 * run the order is fixed: prepare the plug-in, apply the program and parameters, then process
 * audio. Helpers report failure by throwing, and runHost turns the exception into a message on err
 * and a status.
 */
#include "host/HostCommand.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <optional>

#include "host/AudioFiles.h"
#include "host/CommandLine.h"
#include "host/EditorScreenshot.h"
#include "host/Inspection.h"
#include "host/PluginLoader.h"
#include "host/Rendering.h"

namespace corvx::host {

namespace {

// The path exactly as given: no "~" or other expansion, relative to the
// current folder unless it starts with "/".
juce::File toFile(const std::string& path, const std::string& what) {
  if (path.empty()) throw CommandLineException(what + " is empty");
  // Has to pass before fromUTF8 below, which expects well-formed UTF-8.
  if (!juce::CharPointer_UTF8::isValidString(path.data(), static_cast<int>(path.size())))
    throw CommandLineException(what + " is not valid UTF-8");
  const juce::String text = juce::String::fromUTF8(path.data(), static_cast<int>(path.size()));
  if (path[0] == '/') return juce::File(text);
  // Joined by hand because juce::File reads a leading "~" as the home folder. With "/work" as the
  // current folder, "~/a.vst3" becomes "/work/~/a.vst3".
  return juce::File(juce::File::getCurrentWorkingDirectory().getFullPathName() + "/" + text);
}

juce::String channelsName(int channels) {
  return channels == 1 ? "mono" : channels == 2 ? "stereo" : juce::String(channels) + " channels";
}

struct Source {
  juce::AudioBuffer<float> audio;
  double sampleRate = 0.0;
  juce::String description;
};

// Picks the audio and the rate for the whole run. Nothing is resampled: a file brings its own
// rate, and --rate is accepted beside --in only if it equals that rate exactly, so 48000 with a
// 44100 Hz file throws.
Source readSource(const Options& options) {
  if (!options.inputPath) {
    const double sampleRate = options.sampleRate.value_or(defaultSampleRate);
    return {makeTestSignal(sampleRate, options.seconds), sampleRate, "the test signal"};
  }
  const juce::File file = toFile(*options.inputPath, "--in");
  AudioFile input = readWavFile(file);
  if (options.sampleRate && *options.sampleRate != input.sampleRate)
    throw CommandLineException("--rate " + formatNumber(*options.sampleRate) +
                               " differs from the input file's rate of " + formatNumber(input.sampleRate) +
                               " Hz; leave --rate out");
  return {std::move(input.audio), input.sampleRate, "'" + file.getFullPathName() + "'"};
}

// Expects a prepared plug-in, since selecting a program processes a block. The program goes first
// because its values would otherwise replace the parameters set here. Parameters are applied in
// command-line order, so the last one wins if a name is repeated.
void applySettings(juce::AudioPluginInstance& plugin, const Options& options, std::ostream& out) {
  if (options.program) {
    const int count = plugin.getNumPrograms();
    // Checked here as well as in selectProgram so that the message can name the option and the
    // range, and the run ends with status 2. With 8 programs, 7 is the last accepted index; with
    // none, each index is refused.
    if (*options.program >= count)
      throw CommandLineException("--program " + std::to_string(*options.program) + ": the plug-in has " +
                                 (count == 0 ? std::string("no programs")
                                             : std::to_string(count) + " programs, 0 to " + std::to_string(count - 1)));
    selectProgram(plugin, *options.program);
    out << "Program " << *options.program << ": " << plugin.getProgramName(*options.program) << "\n";
  }
  for (const auto& setting : options.parameters) {
    const auto& name = setting.nameOrId;
    auto* parameter = findParameter(plugin, juce::String::fromUTF8(name.data(), static_cast<int>(name.size())));
    if (parameter == nullptr)
      throw CommandLineException("--param: the plug-in has no parameter named or with id '" + name + "'");
    // The text is read back from the plug-in, so the printed value can differ from the typed one
    // if the plug-in rounds or limits it.
    const juce::String text = setParameterValue(*parameter, setting.value);
    out << "Parameter " << parameter->getName(1024) << " = " << text << "\n";
  }
}

}  // namespace

// Returns 0 on success, 2 for a command line that cannot be carried out and 1 for other failures.
int runHost(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  try {
    const Options options = parseCommandLine(arguments);
    // Answered before any path is looked at: --help may come without a bundle path, and toFile
    // refuses an empty one.
    if (options.help) {
      out << usageText;
      return 0;
    }
    const juce::File bundle = toFile(options.bundlePath, "the bundle path");
    const std::optional<juce::File> output =
        options.outputPath ? std::optional(toFile(*options.outputPath, "--out")) : std::nullopt;
    const std::optional<juce::File> screenshot =
        options.screenshotPath ? std::optional(toFile(*options.screenshotPath, "--screenshot")) : std::nullopt;
    // Checked, read or made before the plug-in loads, so that bad files fail
    // at once. A screenshot's file follows the same rules as a WAV file's.
    for (const auto& destination : {output, screenshot})
      if (destination) checkOutputDestination(*destination);
    if (screenshot) requireDisplay();
    // Without --out no audio is rendered, so the Source then carries an empty buffer and just the
    // rate that the steps below share.
    const Source source = output ? readSource(options) : Source{{}, options.sampleRate.value_or(defaultSampleRate), {}};

    const auto plugin = loadPlugin(bundle, source.sampleRate, options.blockSize);
    // Printed before the settings are applied, so it shows the plug-in's state as loaded. If a
    // later step fails, the report is already on out although the status is not 0.
    printReport(inspectPlugin(*plugin, source.sampleRate, options.blockSize), out);
    if (screenshot) {
      // A second of the test signal loops without a seam: its sine has a
      // whole number of periods in it.
      const auto signal = makeTestSignal(source.sampleRate, 1.0);
      // Needed again although inspectPlugin has prepared the plug-in once, because it releases the
      // resources before it returns.
      preparePlugin(*plugin, signal.getNumChannels(), source.sampleRate, options.blockSize);
      applySettings(*plugin, options, out);
      const auto bounds = saveEditorScreenshot(*plugin, signal, options.waitMs, *screenshot);
      out << "Wrote " << screenshot->getFullPathName() << " (the editor, " << bounds.getWidth() << " x "
          << bounds.getHeight() << ", after " << options.waitMs << " ms of the test signal)\n";
      return 0;
    }
    // With neither --out nor --screenshot the report is the whole job.
    if (!output) return 0;

    const int channels = source.audio.getNumChannels();
    preparePlugin(*plugin, channels, source.sampleRate, options.blockSize);
    applySettings(*plugin, options, out);

    // The clock covers the rendering alone, not preparation or file writing, and a steady clock is
    // not moved by changes to the system time.
    const auto started = std::chrono::steady_clock::now();
    const juce::AudioBuffer<float> rendered = renderThroughPlugin(*plugin, source.audio, true);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    writeWavFile(*output, rendered, source.sampleRate);

    const double seconds = source.audio.getNumSamples() / source.sampleRate;
    // The floor of a nanosecond keeps the division below from dividing by zero when the clock
    // shows no progress. Rendering 4 s of audio in 0.05 s prints a speed of 80.0.
    const double wallSeconds = std::max(elapsed.count(), 1e-9);
    out << "Rendered " << source.description << " (" << channelsName(channels) << " in, "
        << channelsName(rendered.getNumChannels()) << " out, " << formatNumber(source.sampleRate) << " Hz, block "
        << options.blockSize << ", " << rendered.getNumSamples() << " samples, latency-compensated)\n";
    out << "Wrote " << output->getFullPathName() << " (32-bit float WAV)\n";
    out << "Render speed: " << juce::String(seconds / wallSeconds, 1) << " s of audio per second ("
        << juce::String(seconds, 3) << " s in " << juce::String(wallSeconds, 4) << " s)\n";
    return 0;
  } catch (const CommandLineException& e) {
    err << "orvo_host: " << e.what() << "\nTry 'orvo_host --help'.\n";
    // Also reached after parsing, for example by a rate that differs from the input file's or a
    // parameter the plug-in does not have.
    return 2;
  } catch (const std::bad_alloc&) {
    // bad_alloc is itself a std::exception, so this handler must stay ahead of the general one to
    // give its own message.
    err << "orvo_host: not enough memory\n";
    return 1;
  } catch (const std::exception& e) {
    err << "orvo_host: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace corvx::host
