/*
 * Opens the editor on a real processor and compares the window's bounds, the transform of its main
 * component and the scale kept in the persistent properties. Scale runs in a loop: a requested
 * scale sizes the window, and the window's width sets the request again, so tests enter from
 * either side. The screen area comes from a function passed to the editor, which lets a test swap
 * the display while the window is open; noticing the swap takes a running message loop. Other
 * tests create the processor through the plug-in entry point, make the editor factory fail, and
 * tick the screen size notifier by hand.
 */
#include "kestrel/editor/PluginEditor.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <stdlib.h>

#include <gtest/gtest.h>

#include "kestrel/editor/MainComponent.h"
#include "kestrel/editor/Overlays.h"
#include "kestrel/editor/VisualizerComponent.h"
#include "kestrel/plugin/PluginProcessor.h"
#include "support/MessageLoop.h"

namespace corvx::kestrel {
namespace {

using Area = std::optional<juce::Rectangle<int>>;

// Searches direct children only and returns the first match, or null. A nested component therefore
// has to be looked up from its immediate parent, as the visualizer is from topPanel.
template <typename Widget>
Widget* firstChildOfType(juce::Component& parent) {
  for (auto* component : parent.getChildren())
    if (auto* widget = dynamic_cast<Widget*>(component)) return widget;
  return nullptr;
}

MainComponent& mainOf(PluginEditor& editor) {
  auto* main = firstChildOfType<MainComponent>(editor);
  // Throws because GoogleTest's ASSERT macros work only in functions returning void. The exception
  // ends the test as a failure before a null reference can be formed.
  if (main == nullptr) throw std::logic_error("no main component");
  return *main;
}

// The corner is a child of the editor and not of the main component, so the scaling transform does
// not reach it and its size has to follow the scale separately.
ScaledResizableCorner& cornerOf(PluginEditor& editor) {
  auto* corner = firstChildOfType<ScaledResizableCorner>(editor);
  if (corner == nullptr) throw std::logic_error("no corner");
  return *corner;
}

using testing::pumpUntil;

class PluginEditorTest : public ::testing::Test {
 protected:
  // A prepared processor supports processing, so no overlay covers the view.
  PluginEditorTest() { processor.prepareToPlay(48000.0, 512); }

  // Keeps the area in the fixture and gives the editor a function that reads it at every query, so
  // assigning the member later changes the display under an open editor. The parameter hides the
  // member, hence the explicit this.
  std::unique_ptr<PluginEditor> open(Area screen = std::nullopt) {
    this->screen = screen;
    return std::make_unique<PluginEditor>(processor, processor.getPersistentPropertySet(),
                                          processor.getProcessingSupported(),
                                          [this](const juce::Component&) { return this->screen; });
  }

  // The same stored value that the editor works with: writing it requests a scale, and reading it
  // back shows what would be persisted.
  core::IFloatValue& requestedScale() { return processor.getPersistentPropertySet().getScaleFactor(); }
  core::IBoolValue& decision() { return processor.getPersistentPropertySet().getVisualizerVisibilityDecision(); }

  // Owned by the fixture and thus destroyed after the editors, which are locals of the tests and
  // refer to it.
  PluginProcessor processor;
  Area screen;
};

TEST_F(PluginEditorTest, OpensAtTheCanvasSizeWithoutADisplay) {
  // Built without a screen function, unlike in open(), so this also covers the editor's default
  // way of finding its display.
  auto editor = std::make_unique<PluginEditor>(processor, processor.getPersistentPropertySet(),
                                               processor.getProcessingSupported());
  EXPECT_EQ(editor->getWidth(), 1024);
  EXPECT_EQ(editor->getHeight(), 500);
  auto& main = mainOf(*editor);
  EXPECT_TRUE(main.isVisible());
  EXPECT_TRUE(main.getTransform().isIdentity());
  EXPECT_EQ(main.findChildWithID("skipKnob")->getBounds(), juce::Rectangle<int>(20, 378, 68, 68));
  // The corner sits in the bottom right: 1024 - 10 = 1014 and 500 - 10 = 490.
  EXPECT_EQ(cornerOf(*editor).getBounds(), juce::Rectangle<int>(1014, 490, 10, 10));
  EXPECT_TRUE(cornerOf(*editor).isAlwaysOnTop());
  EXPECT_TRUE(editor->isResizable());
  EXPECT_FLOAT_EQ(requestedScale().getValue(), 1.0f);
}

struct ScreenCase {
  const char* name;
  float requestedScale;
  // No value means that there is no display, which is distinct from a display with an empty area;
  // the cases below expect neither to limit the scale.
  Area screen;
  juce::Rectangle<int> window;
  // The scale expected in both the transform and the stored request once the editor is open.
  float settledScale;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const ScreenCase& screenCase, std::ostream* out) { *out << screenCase.name; }

class EditorScreenTest : public PluginEditorTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(EditorScreenTest, TakesTheRequestedScaleOrTheLargestThatFits) {
  const ScreenCase& screenCase = GetParam();
  // Set before the editor is opened, so it must be picked up during construction, without a change
  // notification.
  requestedScale().setValue(screenCase.requestedScale);
  const auto editor = open(screenCase.screen);
  EXPECT_EQ(editor->getBounds(), screenCase.window);
  EXPECT_EQ(mainOf(*editor).getTransform(), juce::AffineTransform::scale(screenCase.settledScale));
  // The window's size is fed back as the request, and so persisted.
  EXPECT_FLOAT_EQ(requestedScale().getValue(), screenCase.settledScale);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, EditorScreenTest,
    ::testing::Values(
        ScreenCase{"fits", 1.5f, juce::Rectangle<int>(0, 0, 1920, 1080), {0, 0, 1536, 750}, 1.5f},
        ScreenCase{
            "fitsOnAWorkAreaBelowPanels", 1.5f, juce::Rectangle<int>(0, 40, 1920, 1040), {0, 0, 1536, 750}, 1.5f},
        ScreenCase{"stepsDownTwice", 1.5f, juce::Rectangle<int>(0, 0, 1280, 720), {0, 0, 1024, 500}, 1.0f},
        ScreenCase{"noDisplay", 2.0f, std::nullopt, {0, 0, 2048, 1000}, 2.0f},
        ScreenCase{"emptyDisplay", 1.25f, juce::Rectangle<int>(), {0, 0, 1280, 625}, 1.25f}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

TEST_F(PluginEditorTest, StepsDownWhenTheScreenShrinks) {
  requestedScale().setValue(1.5f);
  const auto editor = open(juce::Rectangle<int>(0, 0, 1920, 1080));
  ASSERT_EQ(editor->getWidth(), 1536);
  // The new screen is smaller and also lies to the right of the old one. The bounds expected below
  // still start at 0, 0, so only its size matters.
  screen = juce::Rectangle<int>(1920, 0, 1280, 720);
  // The screen is polled by a timer, so the change is noticed only while messages are being
  // dispatched.
  pumpUntil([&] { return editor->getWidth() == 1024; });
  EXPECT_EQ(editor->getBounds(), juce::Rectangle<int>(0, 0, 1024, 500));
  EXPECT_FLOAT_EQ(requestedScale().getValue(), 1.0f);
}

TEST_F(PluginEditorTest, CornerGrowsWithTheScale) {
  const struct {
    float scale;
    int side;
  } steps[] = {{0.5f, 5}, {0.75f, 8}, {1.0f, 10}, {1.25f, 13}, {1.5f, 15}, {1.75f, 18}, {2.0f, 20}};
  const auto editor = open();
  for (const auto& step : steps) {
    requestedScale().setValue(step.scale);
    const int width = editor->getWidth();
    const int height = editor->getHeight();
    ASSERT_EQ(width, juce::roundToInt(1024.0f * step.scale)) << step.scale;
    EXPECT_EQ(cornerOf(*editor).getBounds(),
              juce::Rectangle<int>(width - step.side, height - step.side, step.side, step.side))
        << step.scale;
  }
  // A NaN scale falls back to the side for scale 1, and a scale of 0 still leaves a corner of 5
  // pixels, the side for 0.5, that can be grabbed.
  EXPECT_EQ(ScaledResizableCorner::sideFor(std::numeric_limits<float>::quiet_NaN()), 10);
  EXPECT_EQ(ScaledResizableCorner::sideFor(0.0f), 5);
}

TEST_F(PluginEditorTest, CollapsesWithTheVisualizerDecisionAtTheSameScale) {
  const auto editor = open();
  decision().setValue(false);
  // Collapsing takes 295 pixels off the height, 500 to 205, and moves the knob up by the same
  // amount, 378 to 83. The width stays, and with it the scale, which must not be derived from the
  // lower height.
  EXPECT_EQ(editor->getBounds(), juce::Rectangle<int>(0, 0, 1024, 205));
  EXPECT_EQ(mainOf(*editor).findChildWithID("skipKnob")->getY(), 83);
  decision().setValue(true);
  EXPECT_EQ(editor->getBounds(), juce::Rectangle<int>(0, 0, 1024, 500));
  EXPECT_EQ(mainOf(*editor).findChildWithID("skipKnob")->getY(), 378);
  EXPECT_FLOAT_EQ(requestedScale().getValue(), 1.0f);
}

TEST_F(PluginEditorTest, DraggingTheWindowRequestsTheScaleOfItsWidth) {
  const auto editor = open();
  // Resizing directly has the same effect as a drag: 1280 / 1024 = 1.25, and 500 x 1.25 = 625
  // keeps the proportions.
  editor->setBounds(0, 0, 1280, 625);
  EXPECT_FLOAT_EQ(requestedScale().getValue(), 1.25f);
  EXPECT_EQ(mainOf(*editor).getTransform(), juce::AffineTransform::scale(1.25f));
}

TEST_F(PluginEditorTest, SizeLimitsAreNeverInverted) {
  const auto editor = open();
  auto& constrainer = *editor->getConstrainer();
  // The limits are the canvas at the ends of the scale range: 1024 x 0.5 = 512 wide at least and
  // 500 x 2 = 1000 high at most.
  EXPECT_EQ(constrainer.getMinimumWidth(), 512);
  EXPECT_EQ(constrainer.getMaximumHeight(), 1000);
  EXPECT_FLOAT_EQ(static_cast<float>(constrainer.getFixedAspectRatio()), 1024.0f / 500.0f);

  // Negative minimums become 0, and a maximum below its minimum is raised to it: -100 becomes 0,
  // while 3 already lies above 0 and is kept.
  editor->setSizeLimits({-5, -7}, {-100, 3});
  EXPECT_EQ(constrainer.getMinimumWidth(), 0);
  EXPECT_EQ(constrainer.getMinimumHeight(), 0);
  EXPECT_EQ(constrainer.getMaximumWidth(), 0);
  EXPECT_EQ(constrainer.getMaximumHeight(), 3);
  editor->setFixedAspectRatio(-2.0f);
  // For JUCE's constrainer a ratio of 0 means that no ratio is enforced, so a negative or NaN
  // request switches the constraint off.
  EXPECT_DOUBLE_EQ(constrainer.getFixedAspectRatio(), 0.0);
  editor->setFixedAspectRatio(std::numeric_limits<float>::quiet_NaN());
  EXPECT_DOUBLE_EQ(constrainer.getFixedAspectRatio(), 0.0);
}

TEST(EditorBeforePrepareTest, OverlayCoversTheEditorAndTheWaveformViewIsHidden) {
  PluginProcessor processor;
  ASSERT_FALSE(processor.getProcessingSupported().getValue());
  // Asks for the collapsed layout, yet the window is expected at its full height of 500 as long as
  // the overlay is shown. The decision takes effect once the processor is prepared.
  processor.getPersistentPropertySet().getVisualizerVisibilityDecision().setValue(false);
  PluginEditor editor(processor, processor.getPersistentPropertySet(), processor.getProcessingSupported());
  auto& main = mainOf(editor);
  auto* overlay = firstChildOfType<WarningOverlayComponent>(main);
  // The visualizer sits one level deeper than the overlay, inside topPanel.
  auto* visualizer = firstChildOfType<VisualizerComponent>(*main.findChildWithID("topPanel"));
  ASSERT_NE(overlay, nullptr);
  ASSERT_NE(visualizer, nullptr);
  EXPECT_EQ(editor.getBounds(), juce::Rectangle<int>(0, 0, 1024, 500));
  EXPECT_TRUE(overlay->isVisible());
  EXPECT_TRUE(overlay->getBounds().contains(editor.getLocalBounds()));
  EXPECT_FALSE(visualizer->isVisible());

  // Preparing the processor turns the supported flag true. The open editor has to react within
  // this call: the overlay goes and the window shrinks to the 205 pixels decided above.
  processor.prepareToPlay(48000.0, 512);
  EXPECT_FALSE(overlay->isVisible());
  EXPECT_EQ(editor.getBounds(), juce::Rectangle<int>(0, 0, 1024, 205));
  processor.getPersistentPropertySet().getVisualizerVisibilityDecision().setValue(true);
  EXPECT_TRUE(visualizer->isVisible());
}

TEST(PluginEntryTest, CreatesTheProcessorWithThisEditor) {
  std::unique_ptr<juce::AudioProcessor> processor(createPluginFilter());
  ASSERT_NE(dynamic_cast<PluginProcessor*>(processor.get()), nullptr);
  ASSERT_TRUE(processor->hasEditor());
  // Declared after the processor and so destroyed before it, the order JUCE requires of an editor
  // and its processor.
  std::unique_ptr<juce::AudioProcessorEditor> editor(processor->createEditor());
  EXPECT_NE(dynamic_cast<PluginEditor*>(editor.get()), nullptr);
}

TEST(PluginEntryTest, FallsBackToTheGenericEditorWhenTheEditorCannotBeBuilt) {
  // Four ways to end up without an editor: no factory, a standard exception, a thrown int that a
  // handler for std::exception would miss, and a null result. Each must still give the host a
  // usable editor.
  const std::vector<std::pair<const char*, PluginProcessor::EditorFactory>> factories{
      {"none", {}},
      {"throws", [](PluginProcessor&) -> juce::AudioProcessorEditor* { throw std::runtime_error("broken layout"); }},
      {"throws a non-exception", [](PluginProcessor&) -> juce::AudioProcessorEditor* { throw 3; }},
      {"gives nothing", [](PluginProcessor&) -> juce::AudioProcessorEditor* { return nullptr; }},
  };
  for (const auto& [name, factory] : factories) {
    PluginProcessor processor(factory);
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
    EXPECT_NE(dynamic_cast<juce::GenericAudioProcessorEditor*>(editor.get()), nullptr) << name;
  }
}

// Most telling in the sanitizer build: the screen poll, the delayed show of
// the waveform views and the meters' pinger all fire while the editor is
// open, and none may reach it once it is gone.
TEST(EditorLifetimeTest, OpensAndClosesRepeatedlyWithTheMessageLoopRunning) {
  std::unique_ptr<juce::AudioProcessor> processor(createPluginFilter());
  processor->setPlayConfigDetails(2, 2, 48000.0, 512);
  processor->prepareToPlay(48000.0, 512);
  juce::AudioBuffer<float> buffer(2, 512);
  juce::MidiBuffer midi;
  for (int round = 0; round < 4; ++round) {
    // Besides creating the editor, this records it in the processor as the active one and would
    // return that same pointer if called again.
    auto* editor = processor->createEditorIfNeeded();
    ASSERT_NE(dynamic_cast<PluginEditor*>(editor), nullptr);
    // A square wave with a period of 50 samples, 960 Hz at 48 kHz. It is written anew each round
    // because processBlock works in place.
    for (int i = 0; i < buffer.getNumSamples(); ++i) buffer.setSample(0, i, (i % 50) < 25 ? 0.4f : -0.4f);
    processor->processBlock(buffer, midi);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(120);
    // Must come before the delete: it clears the processor's active editor, which the next round's
    // createEditorIfNeeded would otherwise return as a dangling pointer.
    processor->editorBeingDeleted(editor);
    delete editor;
    // Keeps dispatching for a moment after the deletion, so a callback still pending for the dead
    // editor would run now.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
  }
}

}  // namespace

// ScreenSizeChangeNotifier on its own, driven tick by tick.
namespace {

class RecordingScreenListener final : public core::IScreenSizeChangeNotifier::Listener {
 public:
  // Listeners share one log and tag their entries with an id, which makes the order of
  // notification across listeners visible. The log has to outlive them.
  explicit RecordingScreenListener(std::vector<std::pair<int, core::Size>>& log, int id) : log(log), id(id) {}
  void screenSizeChanged(core::Size newSize) override { log.emplace_back(id, newSize); }

 private:
  std::vector<std::pair<int, core::Size>>& log;
  int id;
};

TEST(ScreenSizeChangeNotifierTest, ReportsSizeChangesOnlyAndKeepsTheLastAreaWithoutADisplay) {
  juce::Component watched;
  Area area;
  ScreenSizeChangeNotifier notifier(watched, [&area](const juce::Component&) { return area; });
  const core::Size unbounded{ScreenSizeChangeNotifier::unboundedExtent, ScreenSizeChangeNotifier::unboundedExtent};
  // With no display at construction the size is unbounded in both directions, so no scale is ruled
  // out.
  EXPECT_EQ(notifier.getScreenSize(), unbounded);

  std::vector<std::pair<int, core::Size>> log;
  RecordingScreenListener first(log, 1);
  RecordingScreenListener second(log, 2);
  // The second listener is added first, to show that notification follows the order of
  // registration and not the ids. Adding it again and adding null must both have no effect.
  notifier.addListener(&second);
  notifier.addListener(&first);
  notifier.addListener(&second);
  notifier.addListener(nullptr);

  // Calls the timer callback directly, so each poll happens at a known point and no message loop
  // is needed.
  notifier.timerCallback();
  EXPECT_TRUE(log.empty());

  area = juce::Rectangle<int>(0, 0, 1920, 1080);
  notifier.timerCallback();
  const std::vector<std::pair<int, core::Size>> expected{{2, {1920, 1080}}, {1, {1920, 1080}}};
  EXPECT_EQ(log, expected);

  log.clear();
  // Same size at another position, then no display, then an empty area: none of them is reported,
  // and the last usable size is kept.
  area = juce::Rectangle<int>(1920, 30, 1920, 1080);
  notifier.timerCallback();
  area.reset();
  notifier.timerCallback();
  area = juce::Rectangle<int>(0, 0, 0, 0);
  notifier.timerCallback();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(notifier.getScreenSize(), (core::Size{1920, 1080}));

  // One removal is enough although the listener was added twice, because the repeat was never
  // stored.
  notifier.removeListener(&second);
  area = juce::Rectangle<int>(0, 0, 1280, 720);
  notifier.timerCallback();
  EXPECT_EQ(log, (std::vector<std::pair<int, core::Size>>{{1, {1280, 720}}}));
}

TEST(ScreenSizeChangeNotifierTest, StartsFromTheAreaFoundAtConstruction) {
  juce::Component watched;
  ScreenSizeChangeNotifier notifier(watched,
                                    [](const juce::Component&) { return Area(juce::Rectangle<int>(0, 0, 800, 600)); });
  // No tick has run, so the size must have been queried in the constructor.
  EXPECT_EQ(notifier.getScreenSize(), (core::Size{800, 600}));
}

// Owners keep it among their presenters and destroy it through that base.
TEST(ScreenSizeChangeNotifierTest, IsKeptAndDestroyedAsAPresenter) {
  juce::Component watched;
  std::unique_ptr<core::IPresenter> presenter = std::make_unique<ScreenSizeChangeNotifier>(
      watched, [](const juce::Component&) { return Area(juce::Rectangle<int>(0, 0, 800, 600)); });
  // Casts sideways from one base to another, which works because both are bases of the same
  // polymorphic object.
  auto* notifier = dynamic_cast<core::IScreenSizeChangeNotifier*>(presenter.get());
  ASSERT_NE(notifier, nullptr);
  EXPECT_EQ(notifier->getScreenSize(), (core::Size{800, 600}));
  // Deletes through the presenter base, so the notifier's own destructor runs only because the
  // base's destructor is virtual.
  presenter.reset();
}

}  // namespace
}  // namespace corvx::kestrel
