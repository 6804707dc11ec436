// The editor of a real processor in a window on a screen, as a host shows it:
// the waveform views drawing the processed signal, the visualizer toggle
// clicked with the mouse, a scale picked from the menu, and the overlay of an
// unsupported configuration. Needs a display and ImageMagick's `import`:
// xvfb-run -a -s "-screen 0 1920x1080x24".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "kestrel/editor/MainComponent.h"
#include "kestrel/editor/Overlays.h"
#include "kestrel/editor/PluginEditor.h"
#include "kestrel/editor/Visualizer.h"
#include "kestrel/editor/VisualizerColours.h"
#include "kestrel/plugin/PluginProcessor.h"
#include "orvo/Version.h"
#include "orvo/testing/ScreenCapture.h"
#include "support/MessageLoop.h"

namespace corvx::kestrel {
namespace {

constexpr int defaultBlockSize = 512;

using testing::pumpUntil;

void pumpFor(int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds); }

// The screen as the user sees it. The views draw through OpenGL into windows
// of their own, which a component snapshot does not see.
juce::Image screenshot() {
  const juce::TemporaryFile file(".png");
  const juce::String failure = orvo::testing::captureScreen({"-window", "root"}, file.getFile());
  const juce::Image image = failure.isEmpty() ? juce::ImageFileFormat::loadFrom(file.getFile()) : juce::Image();
  if (!image.isValid()) throw std::runtime_error("no screenshot: " + failure.toStdString());
  return image;
}

struct Trace {
  int pixels = 0;
  int rows = 0;  // rows with any trace pixel: a flat line covers two or three
};

// Where the output trace's colour shows on the screen within `area`.
Trace outputTrace(const juce::Image& screen, const juce::Rectangle<int>& area) {
  const auto clipped = area.getIntersection(screen.getBounds());
  const juce::Image::BitmapData pixels(screen, juce::Image::BitmapData::readOnly);
  Trace trace;
  for (int y = clipped.getY(); y < clipped.getBottom(); ++y) {
    int inRow = 0;
    for (int x = clipped.getX(); x < clipped.getRight(); ++x)
      inRow += pixels.getPixelColour(x, y).withAlpha(1.0f) == outputWaveformColour ? 1 : 0;
    trace.pixels += inRow;
    trace.rows += inRow > 0 ? 1 : 0;
  }
  return trace;
}

// Rows of `area` on the screen that are marker colour from end to end.
int wholeMarkerRows(const juce::Image& screen, const juce::Rectangle<int>& area) {
  const auto clipped = area.getIntersection(screen.getBounds());
  const juce::Image::BitmapData pixels(screen, juce::Image::BitmapData::readOnly);
  int rows = 0;
  for (int y = clipped.getY(); y < clipped.getBottom(); ++y) {
    int x = clipped.getX();
    while (x < clipped.getRight() && pixels.getPixelColour(x, y).withAlpha(1.0f) == visualizerMarkerColour) ++x;
    rows += x == clipped.getRight() ? 1 : 0;
  }
  return rows;
}

template <typename Widget>
void collect(juce::Component& parent, std::vector<Widget*>& found) {
  for (auto* child : parent.getChildren()) {
    if (auto* widget = dynamic_cast<Widget*>(child)) found.push_back(widget);
    collect(*child, found);
  }
}

template <typename Widget>
std::vector<Widget*> all(juce::Component& parent) {
  std::vector<Widget*> found;
  collect(parent, found);
  return found;
}

class EditorOnScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (xvfb-run)";
    processor.reset(dynamic_cast<PluginProcessor*>(createPluginFilter()));
    ASSERT_NE(processor, nullptr);
    // The preferences persist between processors: every test starts from the
    // defaults and leaves the user's choices as it found them.
    auto& preferences = processor->getPersistentPropertySet();
    savedScale = preferences.getScaleFactor().getValue();
    savedVisualizerDecision = preferences.getVisualizerVisibilityDecision().getValue();
    preferences.getScaleFactor().setValue(1.0f);
    preferences.getVisualizerVisibilityDecision().setValue(true);
  }

  void TearDown() override {
    close();
    if (processor == nullptr) return;
    processor->getPersistentPropertySet().getScaleFactor().setValue(savedScale);
    processor->getPersistentPropertySet().getVisualizerVisibilityDecision().setValue(savedVisualizerDecision);
  }

  // Prepares the processor and plays it half a second of a 220 Hz sine on
  // every input, so that the views have a signal to draw.
  void prepareAndPlay(double sampleRate, int blockSize = defaultBlockSize) {
    processor->setRateAndBufferSizeDetails(sampleRate, blockSize);
    processor->prepareToPlay(sampleRate, blockSize);
    juce::AudioBuffer<float> buffer(
        std::max(processor->getTotalNumInputChannels(), processor->getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;
    int64_t sample = 0;
    for (int block = 0; block < static_cast<int>(sampleRate / 2.0) / blockSize; ++block) {
      buffer.clear();
      for (int i = 0; i < blockSize; ++i, ++sample) {
        const auto value =
            static_cast<float>(0.5 * std::sin(2.0 * juce::MathConstants<double>::pi * 220.0 * sample / sampleRate));
        for (int channel = 0; channel < processor->getTotalNumInputChannels(); ++channel)
          buffer.setSample(channel, i, value);
      }
      processor->processBlock(buffer, midi);
    }
  }

  // The processor's editor in a window at the screen's top-left corner.
  PluginEditor& open() {
    editor.reset(processor->createEditorIfNeeded());
    auto* pluginEditor = dynamic_cast<PluginEditor*>(editor.get());
    if (pluginEditor == nullptr) throw std::logic_error("the processor made another editor");
    editor->setTopLeftPosition(0, 0);
    editor->addToDesktop(0);
    editor->setVisible(true);
    EXPECT_TRUE(pumpUntil([&] { return editor->getPeer() != nullptr && editor->isShowing(); }));
    return *pluginEditor;
  }

  // Deleted directly: the editor takes its window with it.
  void close() {
    editor.reset();
    pumpFor(50);
  }

  MainComponent& main() { return *all<MainComponent>(*editor).at(0); }
  std::vector<Visualizer*> views() { return all<Visualizer>(*editor); }
  WarningOverlayComponent& overlay() { return *all<WarningOverlayComponent>(*editor).at(0); }

  template <typename Widget>
  Widget& child(const char* id) {
    auto* widget = dynamic_cast<Widget*>(main().findChildWithID(id));
    if (widget == nullptr) throw std::logic_error(std::string("no ") + id);
    return *widget;
  }

  bool viewsShow() {
    const auto shown = views();
    return shown.size() == 2 && shown[0]->isShowing() && shown[1]->isShowing();
  }

  // Whether every view shows the output trace of the sine on the screen, a
  // wave over a quarter of its height at least; pumps until it does, for at
  // most ten seconds.
  bool viewsDrawTheSignal() {
    return pumpUntil([&] {
      if (!viewsShow()) return false;
      const auto screen = screenshot();
      for (auto* view : views()) {
        const auto bounds = view->getScreenBounds();
        if (outputTrace(screen, bounds).rows < bounds.getHeight() / 4) return false;
      }
      return true;
    });
  }

  // Pixels of the output trace anywhere in the editor's window.
  int outputTracePixelsInTheEditor() { return outputTrace(screenshot(), editor->getScreenBounds()).pixels; }

  // Real mouse events through the window, as the user's pointer makes them.
  void mouseEvent(juce::Component& target, juce::ModifierKeys buttons) {
    auto* peer = editor->getPeer();
    ASSERT_NE(peer, nullptr);
    const auto position = editor->getLocalPoint(&target, target.getLocalBounds().getCentre()).toFloat();
    juce::Desktop::setMousePosition(target.getScreenBounds().getCentre());
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                           juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                           juce::Time::currentTimeMillis() + eventTime++);
  }
  void hover(juce::Component& target) { mouseEvent(target, {}); }
  void press(juce::Component& target) {
    hover(target);
    mouseEvent(target, juce::ModifierKeys::leftButtonModifier);
  }
  void release(juce::Component& target) { mouseEvent(target, {}); }
  void click(juce::Component& target) {
    press(target);
    eventTime += 60;
    release(target);
  }

  std::unique_ptr<PluginProcessor> processor;
  std::unique_ptr<juce::AudioProcessorEditor> editor;
  float savedScale = 1.0f;
  bool savedVisualizerDecision = true;
  juce::int64 eventTime = 0;
};

TEST_F(EditorOnScreenTest, WaveformViewsDrawTheProcessedSignal) {
  prepareAndPlay(48000.0);
  open();
  EXPECT_EQ(editor->getScreenBounds(), juce::Rectangle<int>(0, 0, 1024, 500));
  EXPECT_TRUE(viewsDrawTheSignal());
  EXPECT_FALSE(overlay().isVisible());
}

TEST_F(EditorOnScreenTest, MonoOutputDrawsChannelZeroInBothViews) {
  const juce::AudioProcessor::BusesLayout mono{{juce::AudioChannelSet::mono()}, {juce::AudioChannelSet::mono()}};
  ASSERT_TRUE(processor->setBusesLayout(mono));
  prepareAndPlay(48000.0);
  open();
  EXPECT_TRUE(viewsDrawTheSignal());
}

TEST_F(EditorOnScreenTest, ClickingTheVisualizerToggleCollapsesTheEditorAndBack) {
  prepareAndPlay(48000.0);
  open();
  ASSERT_TRUE(viewsDrawTheSignal());
  auto& toggle = child<juce::Button>("visualizerToggle");

  click(toggle);
  EXPECT_TRUE(pumpUntil([&] { return editor->getHeight() == 205; })) << editor->getHeight();
  EXPECT_EQ(editor->getWidth(), 1024);
  EXPECT_EQ(editor->getPeer()->getBounds().getHeight(), 205) << "the window kept its size";
  for (auto* view : views()) EXPECT_FALSE(view->isShowing());
  EXPECT_FALSE(processor->getPersistentPropertySet().getVisualizerVisibilityDecision().getValue());
  pumpFor(100);
  EXPECT_EQ(outputTracePixelsInTheEditor(), 0);

  click(toggle);
  EXPECT_TRUE(pumpUntil([&] { return editor->getHeight() == 500; })) << editor->getHeight();
  EXPECT_TRUE(viewsDrawTheSignal()) << "the views did not come back";
}

TEST_F(EditorOnScreenTest, TheVersionShowsOnlyWhileTheLogoIsHeld) {
  prepareAndPlay(48000.0);  // else the warning overlay takes the press
  open();
  auto& logo = child<juce::Component>("orvoLogo");
  auto& version = child<juce::Label>("versionNumberLabel");
  EXPECT_FALSE(version.isVisible());

  press(logo);
  EXPECT_TRUE(pumpUntil([&] { return version.isShowing(); }));
  EXPECT_EQ(version.getText(), productVersion);
  release(logo);
  EXPECT_TRUE(pumpUntil([&] { return !version.isVisible(); }));
}

TEST_F(EditorOnScreenTest, HoveringTheThresholdAndGateKnobsShowsTheirLines) {
  prepareAndPlay(48000.0);
  open();
  const auto lines = [this] {
    std::vector<std::pair<bool, bool>> shown;
    for (const auto* view : views()) shown.emplace_back(view->isThresholdLineVisible(), view->isGateLineVisible());
    return shown;
  };
  using Shown = std::vector<std::pair<bool, bool>>;

  // Mid-height, the lines cross the vertical grid lines and the traces.
  processor->getParameterState().getParameter("threshold")->setValueNotifyingHost(0.4f);
  hover(child<juce::Component>("thresholdKnob"));
  EXPECT_TRUE(pumpUntil([&] { return lines() == Shown{{true, false}, {true, false}}; }));
  EXPECT_TRUE(pumpUntil([&] {
    const auto screen = screenshot();
    const auto shown = views();
    return std::all_of(shown.begin(), shown.end(),
                       [&](Visualizer* view) { return wholeMarkerRows(screen, view->getScreenBounds()) >= 2; });
  })) << "a threshold line or its mirror is not whole";
  hover(child<juce::Component>("gateKnob"));
  EXPECT_TRUE(pumpUntil([&] { return lines() == Shown{{false, true}, {false, true}}; }));
  hover(child<juce::Component>("orvoLogo"));
  EXPECT_TRUE(pumpUntil([&] { return lines() == Shown{{false, false}, {false, false}}; }));
}

TEST_F(EditorOnScreenTest, PickingOneHundredFiftyPercentScalesTheWindowOnAFullHdScreen) {
  prepareAndPlay(48000.0);
  open();
  child<juce::ComboBox>("uiSizeDropDownMenu").setSelectedId(5, juce::sendNotificationSync);
  EXPECT_TRUE(pumpUntil([&] { return editor->getWidth() == 1536; })) << editor->getWidth();
  EXPECT_EQ(editor->getHeight(), 750);
  EXPECT_EQ(editor->getPeer()->getBounds().getWidth(), 1536) << "the window kept its size";
  EXPECT_EQ(main().getTransform(), juce::AffineTransform::scale(1.5f));
  EXPECT_FLOAT_EQ(processor->getPersistentPropertySet().getScaleFactor().getValue(), 1.5f);
  EXPECT_TRUE(viewsDrawTheSignal()) << "the views do not draw at the new scale";
}

struct UnsupportedCase {
  const char* name;
  double sampleRate;  // 0: never prepared

  friend void PrintTo(const UnsupportedCase& unsupported, std::ostream* out) { *out << unsupported.name; }
};

class UnsupportedConfigurationTest : public EditorOnScreenTest,
                                     public ::testing::WithParamInterface<UnsupportedCase> {};

TEST_P(UnsupportedConfigurationTest, OverlayCoversTheEditorAndHidesTheViewsUntilASupportedPrepare) {
  if (GetParam().sampleRate > 0.0) prepareAndPlay(GetParam().sampleRate);
  open();
  // Past the moment the views would first show.
  pumpFor(4 * VisualizerComponent::showDelayMs);
  EXPECT_TRUE(overlay().isShowing());
  EXPECT_TRUE(overlay().getScreenBounds().contains(editor->getScreenBounds()));
  for (auto* view : views()) EXPECT_FALSE(view->isShowing());
  EXPECT_EQ(outputTracePixelsInTheEditor(), 0);

  prepareAndPlay(48000.0);
  EXPECT_TRUE(pumpUntil([&] { return !overlay().isVisible(); }));
  EXPECT_TRUE(viewsDrawTheSignal());
}

INSTANTIATE_TEST_SUITE_P(Configurations, UnsupportedConfigurationTest,
                         ::testing::Values(UnsupportedCase{"neverPrepared", 0.0},
                                           UnsupportedCase{"rate200kHz", 200000.0}),
                         [](const ::testing::TestParamInfo<UnsupportedCase>& info) { return info.param.name; });

// Clicks the toggle 100 times: single clicks and bursts of clicks within one
// message-thread event (a held key, an accessibility tool), with pauses of
// several lengths between them; some pauses last until the views have shown,
// so that the next click hides them right after their contexts started.
void clickHundredTimes(const std::function<void()>& clickOnce, const std::function<void()>& untilTheViewsShow) {
  constexpr int untilShown = -1;
  const int burstSizes[] = {1, 1, 5, 1, 2, 1, 7, 1, 3, 1};
  const int pausesMs[] = {untilShown, 60, 0, untilShown, 10, 120, 0, untilShown, 30, 80};
  for (int done = 0, round = 0; done < 100; ++round) {
    const int burst = std::min(burstSizes[round % 10], 100 - done);
    for (int i = 0; i < burst; ++i) clickOnce();
    done += burst;
    const int pause = pausesMs[round % 10];
    if (pause == untilShown)
      untilTheViewsShow();
    else if (pause > 0)
      pumpFor(pause);
  }
}

TEST_F(EditorOnScreenTest, HundredTogglesUnderTheOverlayKeepTheViewsHiddenAndTheSize) {
  prepareAndPlay(96000.0, 4096);
  open();
  pumpFor(4 * VisualizerComponent::showDelayMs);
  ASSERT_TRUE(overlay().isShowing());
  auto& toggle = child<juce::Button>("visualizerToggle");
  // The pointer lands on the overlay; the keyboard and accessibility tools
  // still click the toggle behind it.
  clickHundredTimes([&] { toggle.triggerClick(); }, [] { pumpFor(2 * VisualizerComponent::showDelayMs); });
  pumpFor(4 * VisualizerComponent::showDelayMs);

  EXPECT_TRUE(processor->getPersistentPropertySet().getVisualizerVisibilityDecision().getValue());
  EXPECT_TRUE(overlay().isShowing());
  for (auto* view : views()) EXPECT_FALSE(view->isShowing());
  EXPECT_EQ(editor->getScreenBounds(), juce::Rectangle<int>(0, 0, 1024, 500));
  EXPECT_EQ(editor->getPeer()->getBounds().getHeight(), 500) << "the window changed its size";

  prepareAndPlay(48000.0);
  EXPECT_TRUE(pumpUntil([&] { return !overlay().isVisible(); }));
  EXPECT_TRUE(viewsDrawTheSignal());
}

TEST_F(EditorOnScreenTest, HundredRapidTogglesLeaveTheEditorWholeAndDrawing) {
  prepareAndPlay(48000.0);
  open();
  auto& toggle = child<juce::Button>("visualizerToggle");
  // The first clicks come before the views have first shown.
  auto& decision = processor->getPersistentPropertySet().getVisualizerVisibilityDecision();
  clickHundredTimes([&] { click(toggle); },
                    [&] { ASSERT_TRUE(pumpUntil([&] { return !decision.getValue() || viewsShow(); })); });

  EXPECT_TRUE(decision.getValue());
  EXPECT_TRUE(pumpUntil([&] { return editor->getHeight() == 500; })) << editor->getHeight();
  EXPECT_EQ(editor->getWidth(), 1024);
  EXPECT_EQ(editor->getPeer()->getBounds().getHeight(), 500) << "the window kept another size";
  EXPECT_TRUE(viewsDrawTheSignal()) << "the views did not come back";

  click(toggle);
  EXPECT_TRUE(pumpUntil([&] { return editor->getHeight() == 205; })) << editor->getHeight();
  for (auto* view : views()) EXPECT_FALSE(view->isShowing());
}

// Under AddressSanitizer this is the use-after-free check of the editor's
// teardown while its views' contexts and timers are live. The first rounds
// close the editor right after its views' contexts started.
TEST_F(EditorOnScreenTest, OpensAndClosesRepeatedly) {
  prepareAndPlay(48000.0);
  for (int round = 0; round < 6; ++round) {
    open();
    EXPECT_TRUE(pumpUntil([&] { return viewsShow(); })) << "round " << round;
    pumpFor(100 * std::max(0, round - 2));
    close();
    EXPECT_EQ(processor->getActiveEditor(), nullptr);
  }
  open();
  EXPECT_TRUE(viewsDrawTheSignal()) << "the last editor does not draw";
}

}  // namespace
}  // namespace corvx::kestrel
