/*
 * Checks the warning overlay, the waveform area with its two views, and the objects that feed line
 * levels and line visibility into those views. Tests change flags, plug-in parameters or component
 * sizes, then read back child components, bounds, recorded drawing operations and the views'
 * getters. Changes to flags and parameters must take effect before the setter returns, so those
 * tests read straight after the call. Showing the views is the exception: the area does it after a
 * delay, so tests that wait for it have to run the JUCE message loop. Child 0 of the area is the
 * top view and child 1 the bottom one.
 */
#include "kestrel/editor/Overlays.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <RecordingGraphics.h>

#include "../../plugin/tests/TestProcessor.h"
#include "fakes/FakeValues.h"
#include "kestrel/editor/LinePresenter.h"
#include "kestrel/editor/VisualizerComponent.h"
#include "support/MessageLoop.h"

namespace corvx::kestrel {
namespace {

using corvUI::testsupport::RecordingGraphics;

// ---- Overlay flag ---------------------------------------------------------------

TEST(OverlaysVisibilityStateBundleTest, HandsOutOneFlagThatStartsFalse) {
  OverlaysVisibilityStateBundle bundle;
  auto& flag = bundle.getWarningOverlayVisibility();
  EXPECT_FALSE(flag.getValue());
  flag.setValue(true);
  // Comparing addresses proves that each call returns the same stored flag. A getter handing out a
  // new flag would leave one caller setting a value that another never sees.
  EXPECT_EQ(&bundle.getWarningOverlayVisibility(), &flag);
  EXPECT_TRUE(bundle.getWarningOverlayVisibility().getValue());
}

// ---- Warning overlay ----------------------------------------------------------------

TEST(WarningOverlay, CoversTheEditorWithTheLayoutsThreeParts) {
  BoolValue visible;
  WarningOverlayComponent overlay(visible);

  // The height is 505 while the editor opens 500 high, so the overlay reaches past the bottom
  // edge; the editor's own test asks only that it contains the window.
  EXPECT_EQ(overlay.getBounds(), juce::Rectangle<int>(0, 0, 1024, 505));
  // Has to be an ASSERT: with fewer children, getChildComponent would return null in the loop
  // below and be dereferenced.
  ASSERT_EQ(overlay.getNumChildComponents(), 3);
  const std::vector<std::string> names{"dividerPanel", "headlineLabel2", "textField"};
  for (int i = 0; i < 3; ++i) {
    const auto* child = overlay.getChildComponent(i);
    EXPECT_EQ(child->getComponentID().toStdString(), names[static_cast<size_t>(i)]);
    EXPECT_TRUE(child->isVisible()) << names[static_cast<size_t>(i)];
  }
  EXPECT_EQ(overlay.getChildComponent(0)->getBounds(), juce::Rectangle<int>(348, 146, 324, 1));
}

TEST(WarningOverlay, FillsItselfWithTheCanvasColourUnderItsParts) {
  BoolValue visible;
  WarningOverlayComponent overlay(visible);

  RecordingGraphics recording(overlay.getWidth(), overlay.getHeight());
  // Calling paint directly records only what the overlay draws itself. The second recording below
  // renders the component with its children, which tells the two apart.
  overlay.paint(recording.graphics());
  const auto fills = recording.fills();
  ASSERT_EQ(fills.size(), 1u);
  // The top byte of a JUCE ARGB value is alpha: 0xD9 is 217 of 255, about 85 percent, so the
  // editor stays faintly visible beneath.
  EXPECT_EQ(fills[0].colour().getARGB(), 0xD9101012u);
  EXPECT_EQ(fills[0].bounds, juce::Rectangle<float>(0.0f, 0.0f, 1024.0f, 505.0f));

  RecordingGraphics whole(overlay.getWidth(), overlay.getHeight());
  whole.paint(overlay);
  ASSERT_FALSE(whole.fills().empty());
  // Fills are recorded in drawing order, so index 0 is the bottommost; the overlay's own fill has
  // to come before those of its parts.
  EXPECT_EQ(whole.fills()[0].colour().getARGB(), 0xD9101012u) << "the parts are drawn over the fill";
  EXPECT_GT(whole.fills().size(), 1u);
}

TEST(WarningOverlay, ShowsExactlyWhileItsFlagIsTrue) {
  // This fake exposes its list of registered listeners. The flag is declared outside the inner
  // scope so that it outlives the overlay, and the empty list at the end proves that the overlay's
  // destructor unregistered it.
  fakes::RecordingBoolValue visible(false);
  {
    WarningOverlayComponent overlay(visible);
    EXPECT_FALSE(overlay.isVisible());
    visible.setValue(true);
    EXPECT_TRUE(overlay.isVisible());
    visible.setValue(false);
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(visible.registered.size(), 1u);
  }
  EXPECT_TRUE(visible.registered.empty());
}

TEST(WarningOverlay, AFlagAlreadyTrueShowsItFromTheStart) {
  BoolValue visible;
  // Set before the overlay exists, so no change notification will follow; the constructor has to
  // read the current value itself.
  visible.setValue(true);
  WarningOverlayComponent overlay(visible);
  EXPECT_TRUE(overlay.isVisible());
}

// ---- Waveform area ------------------------------------------------------------------

class SilentProvider final : public engine::IVisualizationDataProvider {
 public:
  engine::VisualizationData getVisualizationData(uint64_t channel) override {
    // Logging every request lets a test check how many views asked for data, for which channels
    // and in which order.
    channels.push_back(channel);
    return engine::VisualizationData(512);
  }
  engine::Level getLevel(uint64_t) override { return {}; }

  std::vector<uint64_t> channels;
};

// Never placed on a desktop: the views' OpenGL contexts stay down.
class VisualizerComponentTest : public ::testing::Test {
 protected:
  // As fixture members, the provider and the processor outlive a component created in a test body,
  // which keeps references to them valid until the component is destroyed.
  SilentProvider provider;
  testing::TestProcessor processor;
};

TEST_F(VisualizerComponentTest, HoldsTheViewsOfChannels0And1HiddenAtFirst) {
  VisualizerComponent component(provider, processor.parameters);

  // The exact list shows that each view asks once, in channel order, and already during
  // construction rather than at its first paint.
  EXPECT_EQ(provider.channels, (std::vector<uint64_t>{0, 1}));
  ASSERT_EQ(component.getNumChildComponents(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NE(dynamic_cast<Visualizer*>(component.getChildComponent(i)), nullptr);
    EXPECT_FALSE(component.getChildComponent(i)->isVisible());
  }
}

TEST_F(VisualizerComponentTest, ShowsBothViewsOnceTheDelayHasPassed) {
  VisualizerComponent component(provider, processor.parameters);
  component.setVisible(true);
  auto* top = component.getChildComponent(0);
  auto* bottom = component.getChildComponent(1);

  // The result is ignored because the expectations below name the view that stayed hidden if the
  // wait times out.
  testing::pumpUntil([&] { return top->isVisible() && bottom->isVisible(); });

  EXPECT_TRUE(top->isVisible());
  EXPECT_TRUE(bottom->isVisible());
  // isVisible is the component's own flag, while isShowing also needs visible parents and a window
  // on the desktop. Without that window the view counts as visible but never as showing.
  EXPECT_FALSE(top->isShowing());
}

// Timer callbacks arrive only while the message loop runs, so sleeping for the same time would
// prove nothing.
void pumpFor(int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds); }

// A view whose context started would stop again at once if it came back in
// the same event as the area: the views leave with the area at once, follow
// it back only after the delay, and then only when it is still shown.
TEST_F(VisualizerComponentTest, ViewsLeaveWithTheAreaAtOnceAndFollowItBackAfterTheDelay) {
  VisualizerComponent component(provider, processor.parameters);
  // Calls go through the interface, so the delayed show must also work for callers that do not
  // know the concrete component.
  core::IShowable& showable = component;
  // Returns the top view's state and checks on every call that the bottom one agrees. pumpUntil
  // calls it repeatedly, so a moment seen with only one view shown fails the test.
  const auto viewsVisible = [&] {
    const bool top = component.getChildComponent(0)->isVisible();
    EXPECT_EQ(component.getChildComponent(1)->isVisible(), top);
    return top;
  };
  // Four delays without a request: the views must not appear by themselves.
  pumpFor(4 * VisualizerComponent::showDelayMs);
  EXPECT_FALSE(viewsVisible()) << "shown while the area was hidden";

  showable.setVisible(true);
  EXPECT_TRUE(component.isVisible());
  // No message has been dispatched since the request, so a view visible here would have skipped
  // the delay.
  EXPECT_FALSE(viewsVisible());
  EXPECT_TRUE(testing::pumpUntil(viewsVisible));

  showable.setVisible(false);
  EXPECT_FALSE(component.isVisible());
  EXPECT_FALSE(viewsVisible()) << "the views outlived the area";

  // Four requests with no message loop between them, ending on hidden. A delayed show left over
  // from either true would fire during the wait below, which lasts four delays.
  for (const bool visible : {true, false, true, false}) showable.setVisible(visible);
  EXPECT_FALSE(viewsVisible());
  pumpFor(4 * VisualizerComponent::showDelayMs);
  EXPECT_FALSE(viewsVisible()) << "an earlier request was applied";
}

TEST_F(VisualizerComponentTest, StacksTheViewsInsideA2PixelFrame) {
  VisualizerComponent component(provider, processor.parameters);
  struct Case {
    int width;
    int height;
    juce::Rectangle<int> top;
    juce::Rectangle<int> bottom;
  };
  // The frame takes 2 pixels on each side and a 2-pixel gap parts the views. For 998 x 288 the
  // width is 998 - 4 = 994 and the height (288 - 6) / 2 = 141, so the bottom view starts at 2 +
  // 141 + 2 = 145. With height 289 the half is 141.5, which is cut to 141, and the spare pixel
  // stays below the bottom view.
  for (const auto& c :
       {Case{998, 288, {2, 2, 994, 141}, {2, 145, 994, 141}}, Case{998, 289, {2, 2, 994, 141}, {2, 145, 994, 141}},
        Case{300, 100, {2, 2, 296, 47}, {2, 51, 296, 47}}}) {
    component.setSize(c.width, c.height);
    EXPECT_EQ(component.getChildComponent(0)->getBounds(), c.top) << c.width << " x " << c.height;
    EXPECT_EQ(component.getChildComponent(1)->getBounds(), c.bottom) << c.width << " x " << c.height;
  }
}

TEST_F(VisualizerComponentTest, DrawsAFrameAndAMiddleLineInTranslucentGrey) {
  VisualizerComponent component(provider, processor.parameters);
  component.setSize(998, 288);

  RecordingGraphics recording(998, 288);
  recording.paint(component);

  const auto fills = recording.fills();
  ASSERT_EQ(fills.size(), 1u) << "one rounded outline; the views are hidden";
  EXPECT_EQ(fills[0].kind, RecordingGraphics::Operation::Kind::fillPath);
  EXPECT_EQ(fills[0].colour().getARGB(), 0x80363737u);
  // A 2-pixel stroke centred on the component's edges.
  EXPECT_EQ(fills[0].bounds, juce::Rectangle<float>(-1.0f, -1.0f, 1000.0f, 290.0f));

  const auto lines = recording.operationsOfKind(RecordingGraphics::Operation::Kind::drawLine);
  ASSERT_EQ(lines.size(), 1u);
  // 288 / 2 = 144 lies in the middle of the gap between the top view, which ends at 143, and the
  // bottom view, which starts at 145.
  EXPECT_EQ(lines[0].line, juce::Line<float>(0.0f, 144.0f, 998.0f, 144.0f));
  EXPECT_EQ(lines[0].colour().getARGB(), 0x80363737u);
}

// ---- Line levels -----------------------------------------------------------------------

TEST_F(VisualizerComponentTest, ParameterChangesAfterTheAreaIsGoneReachNoPresenter) {
  {
    VisualizerComponent component(provider, processor.parameters);
    processor.setParameter("threshold", 40.0f);
    processor.setParameter("gate", 12.0f);
  }
  // A presenter left registered would be called here on a destroyed view.
  processor.setParameter("threshold", 60.0f);
  processor.setParameter("gate", 30.0f);
  // Only confirms that the change went through; a presenter still listening would show up as a
  // crash or a sanitizer report instead.
  EXPECT_FLOAT_EQ(processor.rawValue("threshold"), 60.0f);
}

TEST_F(VisualizerComponentTest, PassesLineFlagsAndScaleToBothViews) {
  VisualizerComponent component(provider, processor.parameters);
  component.setThresholdLinesVisible(true);
  component.setGateLinesVisible(true);
  // Switched on first, so the false read below proves that the second call reached the views and
  // is not just their initial state. The threshold flag stays true, which shows that the two do
  // not affect each other.
  component.setGateLinesVisible(false);
  component.setScale(1.5f);

  for (int i = 0; i < 2; ++i) {
    const auto& view = dynamic_cast<const Visualizer&>(*component.getChildComponent(i));
    EXPECT_TRUE(view.isThresholdLineVisible());
    EXPECT_FALSE(view.isGateLineVisible());
    EXPECT_FLOAT_EQ(view.getScale(), 1.5f);
  }
}

TEST_F(VisualizerComponentTest, LinePresentersGiveTheViewsThresholdAndGateAsFractions) {
  // Set before the component is built, so the 0.4 below must come from an initial read. The
  // changes further down arrive through the listener instead.
  processor.setParameter("threshold", 40.0f);
  VisualizerComponent component(provider, processor.parameters);
  const auto& top = dynamic_cast<const Visualizer&>(*component.getChildComponent(0));
  const auto& bottom = dynamic_cast<const Visualizer&>(*component.getChildComponent(1));
  EXPECT_FLOAT_EQ(top.getThresholdLevel(), 0.4f);
  // The gate is still at its default here, so the expectation is derived from the raw value:
  // levels are the parameter divided by 100.
  EXPECT_FLOAT_EQ(bottom.getGateLevel(), processor.rawValue("gate") / 100.0f);

  processor.setParameter("gate", 12.0f);
  processor.setParameter("threshold", 75.0f);
  for (const auto* view : {&top, &bottom}) {
    EXPECT_FLOAT_EQ(view->getGateLevel(), 0.12f);
    EXPECT_FLOAT_EQ(view->getThresholdLevel(), 0.75f);
  }
}

TEST(LineVisibilityResponderTest, HoveringAKnobShowsItsLinesUntilThePointerLeaves) {
  SilentProvider provider;
  testing::TestProcessor processor;
  VisualizerComponent area(provider, processor.parameters);
  juce::Component thresholdKnob, gateKnob;
  LineVisibilityResponder responder(thresholdKnob, gateKnob, area);
  const auto& view = dynamic_cast<const Visualizer&>(*area.getChildComponent(1));
  const auto event = [](juce::Component& knob) {
    const auto now = juce::Time::getCurrentTime();
    // The event names the knob as both the component it is for and the one it began on; this is
    // what tells the responder which lines are meant.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {},
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &knob, &knob, now, {}, now, 1, false);
  };

  responder.mouseEnter(event(thresholdKnob));
  EXPECT_TRUE(view.isThresholdLineVisible());
  // Straight from one knob onto the other.
  responder.mouseExit(event(thresholdKnob));
  responder.mouseEnter(event(gateKnob));
  // Exit comes before enter, so leaving the first knob must clear only its own line and entering
  // the second must not bring it back.
  EXPECT_FALSE(view.isThresholdLineVisible());
  EXPECT_TRUE(view.isGateLineVisible());
  responder.mouseExit(event(gateKnob));
  EXPECT_FALSE(view.isGateLineVisible());
}

TEST(LinePresenterTest, StopsListeningWhenDestroyed) {
  SilentProvider provider;
  testing::TestProcessor processor;
  Visualizer view(0, provider);
  { const LinePresenter presenter(view, processor.parameters); }
  // Read after the presenter is gone, since it may have written the current parameter values into
  // the view while it lived. From here on the levels must not move.
  const float threshold = view.getThresholdLevel();
  const float gate = view.getGateLevel();
  processor.setParameter("threshold", 75.0f);
  processor.setParameter("gate", 12.0f);
  EXPECT_FLOAT_EQ(view.getThresholdLevel(), threshold);
  EXPECT_FLOAT_EQ(view.getGateLevel(), gate);
}

TEST(LinePresenterTest, AParameterStateWithoutTheLineParametersIsLeftAlone) {
  SilentProvider provider;
  Visualizer view(0, provider);
  juce::AudioProcessorGraph owner;  // any processor without the plug-in's parameters
  juce::AudioProcessorValueTreeState parameters(
      owner, nullptr, "OTHER",
      {std::make_unique<juce::AudioParameterFloat>(juce::ParameterID{"level", 1}, "Level", 0.0f, 1.0f, 0.5f)});

  LinePresenter presenter(view, parameters);
  // Calls the listener directly with an ID that belongs to neither line; it has to be ignored. The
  // change below sends the same ID through the parameter state.
  presenter.parameterChanged("level", 25.0f);
  parameters.getParameter("level")->setValueNotifyingHost(0.75f);
  EXPECT_FLOAT_EQ(parameters.getRawParameterValue("level")->load(), 0.75f);
}

}  // namespace
}  // namespace corvx::kestrel
