#include "host/EditorScreenshot.h"

#include <algorithm>
#include <memory>

#include "orvo/testing/ScreenCapture.h"

namespace corvx::host {

namespace {

void pump(int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds); }

// Plays the signal over and over, one block of the prepared size per call.
class LoopedPlayer {
 public:
  LoopedPlayer(juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& signal)
      : plugin(plugin),
        signal(signal),
        block(std::max({plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels(), 1}),
              std::max(plugin.getBlockSize(), 1)) {}

  void playBlock() {
    block.clear();
    for (int i = 0; i < block.getNumSamples() && signal.getNumSamples() > 0; ++i, ++position) {
      position %= signal.getNumSamples();
      for (int channel = 0; channel < std::min(plugin.getTotalNumInputChannels(), block.getNumChannels()); ++channel)
        block.setSample(channel, i, signal.getSample(channel % signal.getNumChannels(), position));
    }
    midi.clear();
    plugin.processBlock(block, midi);
  }

  double blockMilliseconds() const { return 1000.0 * block.getNumSamples() / plugin.getSampleRate(); }

 private:
  juce::AudioPluginInstance& plugin;
  const juce::AudioBuffer<float>& signal;
  juce::AudioBuffer<float> block;
  juce::MidiBuffer midi;
  int position = 0;
};

// Runs the message loop for `milliseconds`, playing a block whenever the
// signal's clock is ahead of what has been played.
void showWhilePlaying(LoopedPlayer& player, int milliseconds) {
  const double started = juce::Time::getMillisecondCounterHiRes();
  double played = 0.0;
  for (double now = started; now - started < milliseconds; now = juce::Time::getMillisecondCounterHiRes()) {
    while (played <= now - started) {
      player.playBlock();
      played += player.blockMilliseconds();
    }
    pump(5);
  }
}

// The user's path never reaches ImageMagick: it writes to a temporary file of
// a plain name.
void captureWindow(juce::ComponentPeer& peer, const juce::File& png) {
  // On X11 the native handle is the window's id.
  const auto windowId =
      juce::String(static_cast<juce::uint64>(reinterpret_cast<juce::pointer_sized_uint>(peer.getNativeHandle())));
  // -screen: read the window's area from the screen, with the windows that the
  // plug-in and its OpenGL views open inside it.
  const juce::String failure = orvo::testing::captureScreen({"-screen", "-window", windowId, "+repage"}, png);
  if (failure.isNotEmpty()) throw ScreenshotException(failure.toStdString());
}

}  // namespace

void requireDisplay() {
  if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    throw ScreenshotException(
        "no display to show the editor on; run under a display, for instance "
        "xvfb-run -a -s \"-screen 0 1920x1080x24\" orvo_host ...");
}

juce::Rectangle<int> saveEditorScreenshot(juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& signal,
                                          int waitMs, const juce::File& destination) {
  requireDisplay();
  if (!plugin.hasEditor()) throw ScreenshotException("the plug-in has no editor");

  LoopedPlayer player(plugin, signal);
  const juce::TemporaryFile shot(".png");
  juce::Rectangle<int> bounds;
  {
    const std::unique_ptr<juce::AudioProcessorEditor> editor(plugin.createEditorIfNeeded());
    if (editor == nullptr) throw ScreenshotException("the plug-in did not create its editor");
    editor->setTopLeftPosition(0, 0);
    editor->addToDesktop(0);
    editor->setVisible(true);
    showWhilePlaying(player, waitMs);
    auto* peer = editor->getPeer();
    if (peer == nullptr || editor->getWidth() <= 0 || editor->getHeight() <= 0)
      throw ScreenshotException("the editor's window did not open");
    bounds = editor->getScreenBounds();
    captureWindow(*peer, shot.getFile());
  }
  // The plug-in takes its view down through the message loop.
  pump(100);

  const juce::TemporaryFile target(destination);
  if (!shot.getFile().copyFileTo(target.getFile()) || !target.overwriteTargetFileWithTemporary())
    throw ScreenshotException("cannot write '" + destination.getFullPathName().toStdString() + "'");
  return bounds;
}

}  // namespace corvx::host
