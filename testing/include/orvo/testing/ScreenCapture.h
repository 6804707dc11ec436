#pragma once

// Header-only: the host tool and the display tests each build it on their own
// copy of JUCE.
#include <juce_core/juce_core.h>

namespace orvo::testing {

// Saves what ImageMagick's import reads from the X screen as a PNG file;
// `source` says what to read ({"-window", "root"}, or {"-screen", "-window",
// id, "+repage"}). Returns an empty string on success, else why it failed.
//
// import gets no pipe: output that nobody reads while it runs could fill one
// and stall it, so its messages go to a file, read only when it fails. A busy
// X server (a slow build with the views repainting) can keep it past one
// attempt's deadline, so it is tried a few times. ImageMagick reads patterns
// and format prefixes in file names: give `png` a plain temporary name.
inline juce::String captureScreen(const juce::StringArray& source, const juce::File& png) {
  constexpr int attempts = 3;
  constexpr int timeoutMs = 30000;
  // The shell's "not found".
  constexpr juce::uint32 notFound = 127;
  const juce::TemporaryFile messages(".txt");
  juce::StringArray command{"/bin/sh", "-c", "exec \"$@\" 2>\"$0\"", messages.getFile().getFullPathName(), "import"};
  command.addArray(source);
  command.add("png:" + png.getFullPathName());
  juce::String failure;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    juce::ChildProcess import;
    if (!import.start(command, 0)) return "cannot run ImageMagick's import; is ImageMagick installed?";
    if (!import.waitForProcessToFinish(timeoutMs)) {
      import.kill();
      failure = "ImageMagick's import did not finish";
      continue;
    }
    const juce::uint32 status = import.getExitCode();
    if (status == 0) return {};
    if (status == notFound) return "cannot run ImageMagick's import; is ImageMagick installed?";
    failure = "ImageMagick's import failed: " + messages.getFile().loadFileAsString().trim();
  }
  return failure;
}

}  // namespace orvo::testing
