/*
 * Checks how the gradient panel and the dimming overlay paint, and that the overlay intercepts the
 * mouse. Panels are painted into a recorder and their single fill is examined for gradient points,
 * colours and outline. The dimmer is checked both by its recorded fill and by asking a parent
 * component which child lies at a point.
 */
#include <corvUI/widgets/DimmerComponent.h>
#include <corvUI/widgets/Panel.h>

#include <RecordingGraphics.h>

#include <gtest/gtest.h>

namespace corvx::corvUI {
namespace {

using testsupport::RecordingGraphics;

const juce::Colour startColour{0xff1c202d};
const juce::Colour endColour{0xff111115};

// The one fill of a panel's paint.
RecordingGraphics::Operation paintPanel(Panel& panel) {
  // The count is checked with EXPECT because ASSERT cannot be used in a function that returns a
  // value. An empty recording therefore yields a default operation instead of calling front() on
  // an empty list.
  RecordingGraphics recorder(panel.getWidth(), panel.getHeight());
  recorder.paint(panel);
  const auto fills = recorder.fills();
  EXPECT_EQ(fills.size(), 1u);
  return fills.empty() ? RecordingGraphics::Operation{} : fills.front();
}

TEST(PanelTest, GradientTypesPlaceTheirStartAndEndPoints) {
  struct Case {
    std::int32_t type;
    bool radial;
    juce::Point<float> start;
    juce::Point<float> end;
  };
  // For 100 x 50. The radial edge point takes both coordinates from the width;
  // an unknown type draws as type 0.
  const Case cases[] = {
      {0, false, {39.26f, 0.0f}, {66.32f, 50.0f}},
      {1, true, {50.0f, 25.0f}, {70.0f, 70.0f}},
      {2, false, {39.26f, 0.0f}, {66.32f, 50.0f}},
      {-1, false, {39.26f, 0.0f}, {66.32f, 50.0f}},
  };
  // The linear points are 0.3926 and 0.6632 of the width, on the top and bottom edges. The radial
  // one starts at the centre (50, 25) and has its edge point at 0.7 * 100 for x and y, below the
  // 50-pixel panel. Its radius is the distance between the two, about 49.2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Panel panel(PanelParameterSet{startColour, endColour, c.type, 6.0f});
    panel.setSize(100, 50);
    const auto fill = paintPanel(panel);
    ASSERT_NE(fill.fill.gradient, nullptr);
    const auto& gradient = *fill.fill.gradient;
    EXPECT_EQ(gradient.isRadial, c.radial);
    EXPECT_NEAR(gradient.point1.x, c.start.x, 1e-3f);
    EXPECT_NEAR(gradient.point1.y, c.start.y, 1e-3f);
    EXPECT_NEAR(gradient.point2.x, c.end.x, 1e-3f);
    EXPECT_NEAR(gradient.point2.y, c.end.y, 1e-3f);
    EXPECT_EQ(gradient.getColour(0), startColour);
    EXPECT_EQ(gradient.getColour(1), endColour);
  }
}

TEST(PanelTest, FillsItsBoundsAsARoundedRectangleOfTheCornerSize) {
  Panel panel(PanelParameterSet{startColour, endColour, 0, 10.0f});
  panel.setSize(100, 50);
  const auto path = paintPanel(panel).pathInComponent();
  EXPECT_EQ(path.getBounds(), juce::Rectangle<float>(0.0f, 0.0f, 100.0f, 50.0f));
  EXPECT_TRUE(path.contains(50.0f, 0.5f));
  // 7 pixels from the corner circle's centre (10, 10) and so inside; (1, 1) is about 12.7 away.
  EXPECT_TRUE(path.contains(3.0f, 10.0f));
  EXPECT_FALSE(path.contains(1.0f, 1.0f));  // outside the corner's arc
}

TEST(PanelTest, SettersTakeEffectAtTheNextPaint) {
  // Starts out linear and with square corners, so the radial gradient and the missing corner below
  // can only come from the setters.
  Panel panel(PanelParameterSet{startColour, endColour, 0, 0.0f});
  panel.setSize(100, 50);
  const juce::Colour newStart{0xff223344};
  const juce::Colour newEnd{0xff556677};
  panel.setColours(newStart, newEnd);
  panel.setGradientType(1);
  panel.setCornerSize(20.0f);

  const auto fill = paintPanel(panel);
  ASSERT_NE(fill.fill.gradient, nullptr);
  EXPECT_TRUE(fill.fill.gradient->isRadial);
  EXPECT_EQ(fill.fill.gradient->getColour(0), newStart);
  EXPECT_EQ(fill.fill.gradient->getColour(1), newEnd);
  // With corner size 20, (3, 3) is about 24 from the arc's centre (20, 20).
  EXPECT_FALSE(fill.pathInComponent().contains(3.0f, 3.0f));
}

TEST(DimmerComponentTest, CoversItselfWithTranslucentDarkGrey) {
  DimmerComponent dimmer;
  dimmer.setSize(40, 30);
  RecordingGraphics recorder(40, 30);
  recorder.paint(dimmer);
  const auto fills = recorder.fills();
  ASSERT_EQ(fills.size(), 1u);
  // The first byte is the alpha: 0xc2 is 194 of 255, so about a quarter of what lies underneath
  // still shows through.
  EXPECT_EQ(fills[0].colour(), juce::Colour(0xc2222222));
  EXPECT_EQ(fills[0].bounds, juce::Rectangle<float>(0.0f, 0.0f, 40.0f, 30.0f));
}

// getComponentAt looks at visible components only, and from the front backwards. The dimmer is
// added last and so lies over the button, but addChildComponent leaves it hidden at first. The
// parent has to be visible too, or the lookup would find nothing. (20, 20) is inside the button's
// bounds and the dimmer's.
TEST(DimmerComponentTest, VisibleDimmerTakesTheClicksOfTheWidgetsUnderIt) {
  juce::Component parent;
  parent.setBounds(0, 0, 100, 100);
  juce::TextButton button;
  button.setBounds(10, 10, 50, 20);
  DimmerComponent dimmer;
  dimmer.setBounds(parent.getLocalBounds());
  parent.addAndMakeVisible(button);
  parent.addChildComponent(dimmer);
  parent.setVisible(true);

  EXPECT_EQ(parent.getComponentAt(20, 20), &button);
  dimmer.setVisible(true);
  EXPECT_TRUE(dimmer.isVisible());
  EXPECT_EQ(parent.getComponentAt(20, 20), &dimmer);
  dimmer.setVisible(false);
  EXPECT_EQ(parent.getComponentAt(20, 20), &button);
}

}  // namespace
}  // namespace corvx::corvUI
