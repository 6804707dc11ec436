#pragma once

#include <stdexcept>

#include <juce_audio_processors/juce_audio_processors.h>

namespace corvx::host {

// An editor that cannot be shown or captured; the message says why.
class ScreenshotException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws ScreenshotException when there is no display to show a window on.
void requireDisplay();

// Opens the editor of a prepared plug-in in a window at the screen's top-left
// corner and, for `waitMs`, runs the message loop while playing `signal` to the
// plug-in in a loop, a block at a time, about as fast as it would be played;
// then saves what the screen shows of the window to `destination` as PNG (an
// existing file is replaced only once the new one is complete) and closes the
// editor. The screen is captured, by ImageMagick's import, because OpenGL
// views draw into windows of their own that no component snapshot sees.
// Answers the window's bounds. Message thread only. Throws ScreenshotException
// as requireDisplay does, for a plug-in without an editor and when the capture
// or the file fails.
juce::Rectangle<int> saveEditorScreenshot(juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& signal,
                                          int waitMs, const juce::File& destination);

}  // namespace corvx::host
