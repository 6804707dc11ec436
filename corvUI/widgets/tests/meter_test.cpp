/*
 * Checks the level meter through its getters and through what it draws: a test sets range, levels
 * or colours, paints the meter into a recorder, and compares the recorded fills with hand-computed
 * geometry. The fills come in paint order, with the track first, then the secondary bar, the main
 * bar and the peak mark. A bar or mark with nothing to show adds no fill, so the indices a test
 * uses depend on the levels it has set. For this reason tests assert the number of fills before
 * they index into them.
 */
#include <corvUI/widgets/Meter.h>

#include <corvUI/Palette.h>

#include <RecordingGraphics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace corvx::corvUI {
namespace {

using testsupport::RecordingGraphics;
using Kind = RecordingGraphics::Operation::Kind;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

const juce::Colour indicator{0xff00fffe};
const juce::Colour bottomColour{0xff057eb7};
const juce::Colour topColour{0xff0bbdb5};

// Paths approximate arcs by curves: a few thousandths of a pixel.
void expectRectangle(juce::Rectangle<float> actual, juce::Rectangle<float> expected) {
  EXPECT_NEAR(actual.getX(), expected.getX(), 0.01f);
  EXPECT_NEAR(actual.getY(), expected.getY(), 0.01f);
  EXPECT_NEAR(actual.getWidth(), expected.getWidth(), 0.01f);
  EXPECT_NEAR(actual.getHeight(), expected.getHeight(), 0.01f);
}

class MeterTest : public ::testing::Test {
 protected:
  // At 20 x 200 the bar column is 190 pixels high, from y 5 to y 195. A level at proportion p of
  // the range therefore has its top at 195 - 190 * p, which is where the expected coordinates
  // below come from.
  MeterTest() : meter(MeterParameterSet{indicator, bottomColour, topColour}) { meter.setSize(20, 200); }

  // Each call paints into a new recorder, so a test can change the meter and paint again without
  // seeing the fills of the earlier paint.
  std::vector<RecordingGraphics::Operation> paintFills() {
    RecordingGraphics recorder(meter.getWidth(), meter.getHeight());
    recorder.paint(meter);
    return recorder.fills();
  }

  Meter meter;
};

TEST_F(MeterTest, NewMeterPaintsOnlyTheTrack) {
  EXPECT_EQ(meter.getMinimum(), 0.0f);
  EXPECT_EQ(meter.getMaximum(), 1.0f);
  expectRectangle(meter.getBarArea(), {5.0f, 5.0f, 10.0f, 190.0f});

  const auto fills = paintFills();
  ASSERT_EQ(fills.size(), 1u);
  const auto& track = fills[0];
  // One pixel wide about the centre x of 10, and 5 pixels shorter than the bar area at either end:
  // y 10 to 190.
  expectRectangle(track.bounds, {9.5f, 10.0f, 1.0f, 180.0f});
  ASSERT_NE(track.fill.gradient, nullptr);
  const auto& gradient = *track.fill.gradient;
  EXPECT_FALSE(gradient.isRadial);
  // The gradient runs upwards over the whole bar area, 195 to 5, and not just over the shorter
  // track. Colour 0 is the bottom one.
  EXPECT_FLOAT_EQ(gradient.point1.y, 195.0f);
  EXPECT_FLOAT_EQ(gradient.point2.y, 5.0f);
  EXPECT_FLOAT_EQ(gradient.point1.x, gradient.point2.x);
  EXPECT_EQ(gradient.getColour(0), darkGreyColour.withAlpha(0.1f));
  EXPECT_EQ(gradient.getColour(1), darkGreyColour);
}

TEST_F(MeterTest, BarsShareOneGradientOverTheColumnAndTheSecondaryIsTranslucent) {
  meter.setRange(-60.0f, 0.0f);
  meter.setSecondaryLevel(0.0f);
  meter.setLevel(-30.0f);
  // A peak at the minimum has no mark; one above it would add a fourth fill.
  meter.setPeakLevel(-60.0f);

  const auto fills = paintFills();
  ASSERT_EQ(fills.size(), 3u);  // track, secondary bar, main bar
  const auto& secondary = fills[1];
  const auto& main = fills[2];
  expectRectangle(secondary.bounds, {5.0f, 5.0f, 10.0f, 190.0f});
  // -30 is halfway through -60 to 0: 95 of 190 pixels, so the top is at 195 - 95 = 100.
  expectRectangle(main.bounds, {5.0f, 100.0f, 10.0f, 95.0f});

  // Both bars must have the same end points although the main bar is only half as high. A gradient
  // fitted to each bar would show the top colour at any level; this one shows it only near the
  // maximum.
  for (const auto& [bar, alpha] : {std::pair{&secondary, 0.3f}, std::pair{&main, 1.0f}}) {
    ASSERT_NE(bar->fill.gradient, nullptr);
    const auto& gradient = *bar->fill.gradient;
    EXPECT_FLOAT_EQ(gradient.point1.y, 195.0f);
    EXPECT_FLOAT_EQ(gradient.point2.y, 5.0f);
    EXPECT_EQ(gradient.getColour(0), bottomColour.withAlpha(alpha));
    EXPECT_EQ(gradient.getColour(1), topColour.withAlpha(alpha));
  }
}

TEST_F(MeterTest, FullBarHasAHalfCircleBottomOfTheCapRadius) {
  meter.setLevel(1.0f);

  const auto fills = paintFills();
  ASSERT_EQ(fills.size(), 2u);
  const auto bar = fills[1].pathInComponent();
  expectRectangle(bar.getBounds(), {5.0f, 5.0f, 10.0f, 190.0f});
  // Square top corners, round bottom ones: a circle of radius 5 about (10, 190).
  EXPECT_TRUE(bar.contains(5.2f, 5.2f));
  EXPECT_TRUE(bar.contains(14.8f, 189.0f));
  EXPECT_TRUE(bar.contains(10.0f, 194.8f));
  // 4.7 pixels sideways and 4.7 down from the centre (10, 190) is a distance of about 6.6, outside
  // the radius of 5.
  EXPECT_FALSE(bar.contains(5.3f, 194.7f));
  EXPECT_FALSE(bar.contains(14.7f, 194.7f));
}

TEST_F(MeterTest, BarLowerThanTheCapRadiusIsAShallowerCap) {
  // Two pixels of the 190-pixel column: cut 3, so a half-ellipse 8 wide and 2
  // high under the chord at y 193 (sqrt(25 - 9) = 4).
  meter.setLevel(2.0f / 190.0f);

  const auto fills = paintFills();
  ASSERT_EQ(fills.size(), 2u);
  const auto bar = fills[1].pathInComponent();
  EXPECT_TRUE(bar.contains(10.0f, 194.8f));
  // Just below the chord the half-ellipse is still almost 4 wide to each side of x 10, so 3.5 away
  // is inside and 4.5 away is outside.
  EXPECT_TRUE(bar.contains(6.5f, 193.2f));
  EXPECT_TRUE(bar.contains(13.5f, 193.2f));
  EXPECT_FALSE(bar.contains(5.5f, 193.2f));
  EXPECT_FALSE(bar.contains(14.5f, 193.2f));
  EXPECT_FALSE(bar.contains(10.0f, 192.8f));
}

TEST_F(MeterTest, LevelAtTheMinimumDrawsNoBar) {
  meter.setRange(-60.0f, 0.0f);
  meter.setLevel(-60.0f);
  meter.setSecondaryLevel(-60.0f);
  meter.setPeakLevel(-60.0f);
  EXPECT_EQ(paintFills().size(), 1u);
}

TEST_F(MeterTest, PeakMarkIsAFourPixelBandCentredOnThePeak) {
  struct Case {
    float peak;
    float bandTop;
  };
  meter.setRange(-60.0f, 0.0f);
  meter.setLevel(-60.0f);
  meter.setSecondaryLevel(-60.0f);
  // The band starts 2 pixels above the peak's y. At the maximum that y is 5, so the band starts at
  // 3 and reaches out of the bar area. A peak of 6 is clamped to 0 and gives the same band.
  for (const auto& c : {Case{-30.0f, 195.0f - 95.0f - 2.0f}, Case{0.0f, 3.0f}, Case{6.0f, 3.0f}}) {
    SCOPED_TRACE(c.peak);
    meter.setPeakLevel(c.peak);
    const auto fills = paintFills();
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[1].kind, Kind::fillRect);
    EXPECT_EQ(fills[1].colour(), indicator);
    expectRectangle(fills[1].bounds, {5.0f, c.bandTop, 10.0f, 4.0f});
  }
}

TEST_F(MeterTest, PeakAtOrBelowTheMinimumIsKeptButNotMarked) {
  meter.setRange(-60.0f, 0.0f);
  meter.setLevel(-60.0f);
  meter.setSecondaryLevel(-60.0f);
  // The peak has no lower clamp: -150 reads back unchanged and is left out only when painting.
  for (const auto peak : {-60.0f, -150.0f}) {
    meter.setPeakLevel(peak);
    EXPECT_EQ(meter.getPeakLevel(), peak);
    EXPECT_EQ(paintFills().size(), 1u);
  }
}

TEST_F(MeterTest, SettersClampIntoTheRange) {
  struct Case {
    float value;
    float level;
    float peak;
  };
  // Levels are clamped at both ends, the peak only at the maximum. NaN follows 0.25 here, so
  // reading back 0 shows that it was replaced and not merely ignored.
  for (const auto& c : {Case{2.0f, 1.0f, 1.0f}, Case{-1.0f, 0.0f, -1.0f}, Case{0.25f, 0.25f, 0.25f},
                        Case{nan, 0.0f, 0.0f}, Case{infinity, 1.0f, 1.0f}, Case{-infinity, 0.0f, -infinity}}) {
    SCOPED_TRACE(c.value);
    meter.setLevel(c.value);
    meter.setSecondaryLevel(c.value);
    meter.setPeakLevel(c.value);
    EXPECT_EQ(meter.getLevel(), c.level);
    EXPECT_EQ(meter.getSecondaryLevel(), c.level);
    EXPECT_EQ(meter.getPeakLevel(), c.peak);
  }
}

TEST_F(MeterTest, NewRangeMovesTheLevelsIntoIt) {
  meter.setLevel(0.5f);
  meter.setSecondaryLevel(0.5f);
  meter.setPeakLevel(0.5f);

  // The old value 0.5 lies above the new maximum of 0, so all three come down to it. The next
  // range lies above them and lifts only the two levels.
  meter.setRange(-60.0f, 0.0f);
  EXPECT_EQ(meter.getMinimum(), -60.0f);
  EXPECT_EQ(meter.getMaximum(), 0.0f);
  EXPECT_EQ(meter.getLevel(), 0.0f);
  EXPECT_EQ(meter.getSecondaryLevel(), 0.0f);
  EXPECT_EQ(meter.getPeakLevel(), 0.0f);

  meter.setRange(10.0f, 20.0f);
  EXPECT_EQ(meter.getLevel(), 10.0f);
  EXPECT_EQ(meter.getSecondaryLevel(), 10.0f);
  EXPECT_EQ(meter.getPeakLevel(), 0.0f);  // below the minimum is allowed
}

TEST_F(MeterTest, EmptyOrReversedRangeFailsAndChangesNothing) {
  static_assert(std::is_base_of_v<std::exception, InvalidMeterRange>);
  static_assert(!std::is_base_of_v<std::logic_error, InvalidMeterRange>);
  static_assert(!std::is_base_of_v<std::runtime_error, InvalidMeterRange>);

  // Values that differ from one another, so that a partly applied range or a reset to defaults
  // would show up in the checks after each failed call.
  meter.setRange(-60.0f, 0.0f);
  meter.setLevel(-30.0f);
  meter.setSecondaryLevel(-20.0f);
  meter.setPeakLevel(-10.0f);

  // Equal limits count as empty. Comparisons with NaN are false, so a check that only looks for
  // minimum >= maximum would let the NaN pairs through.
  for (const auto& [minimum, maximum] :
       {std::pair{0.0f, 0.0f}, std::pair{1.0f, -1.0f}, std::pair{nan, 1.0f}, std::pair{0.0f, nan}}) {
    SCOPED_TRACE(::testing::PrintToString(minimum) + " " + ::testing::PrintToString(maximum));
    // Caught by hand because the message is checked as well as the type.
    try {
      meter.setRange(minimum, maximum);
      ADD_FAILURE() << "no exception";
    } catch (const InvalidMeterRange& error) {
      EXPECT_STREQ(error.what(), "Min values must be smaller than Max value");
    }
    EXPECT_EQ(meter.getMinimum(), -60.0f);
    EXPECT_EQ(meter.getMaximum(), 0.0f);
    EXPECT_EQ(meter.getLevel(), -30.0f);
    EXPECT_EQ(meter.getSecondaryLevel(), -20.0f);
    EXPECT_EQ(meter.getPeakLevel(), -10.0f);
  }
}

TEST_F(MeterTest, ColourSettersReachThePaint) {
  const juce::Colour newIndicator{0xfff51804};
  const juce::Colour newBottom{0xff112233};
  const juce::Colour newTop{0xff445566};
  meter.setIndicatorColour(newIndicator);
  meter.setColours(newBottom, newTop);
  meter.setLevel(0.5f);
  meter.setPeakLevel(0.75f);

  // The secondary level is still at the minimum and draws nothing, so fill 1 is the main bar and
  // fill 2 the peak mark.
  const auto fills = paintFills();
  ASSERT_EQ(fills.size(), 3u);
  ASSERT_NE(fills[1].fill.gradient, nullptr);
  EXPECT_EQ(fills[1].fill.gradient->getColour(0), newBottom);
  EXPECT_EQ(fills[1].fill.gradient->getColour(1), newTop);
  EXPECT_EQ(fills[2].colour(), newIndicator);
}

TEST_F(MeterTest, SmallMeterHasAnEmptyCentredBarArea) {
  // Insets of 5 on each side do not fit into 6 x 8. The area collapses to the centre point (3, 4)
  // instead of getting a negative size.
  meter.setSize(6, 8);
  expectRectangle(meter.getBarArea(), {3.0f, 4.0f, 0.0f, 0.0f});
  meter.setLevel(1.0f);
  meter.setPeakLevel(1.0f);
  for (const auto& op : paintFills()) EXPECT_TRUE(std::isfinite(op.bounds.getY()));
}

TEST_F(MeterTest, UnboundedRangePaintsFiniteGeometry) {
  // An infinite minimum is accepted as a range, but a plain proportion would be infinity /
  // infinity, which is NaN, and must not reach the drawing coordinates.
  meter.setRange(-infinity, 0.0f);
  meter.setLevel(-30.0f);
  meter.setSecondaryLevel(-20.0f);
  meter.setPeakLevel(-10.0f);
  for (const auto& op : paintFills()) {
    EXPECT_TRUE(std::isfinite(op.bounds.getY()));
    EXPECT_TRUE(std::isfinite(op.bounds.getHeight()));
  }
}

}  // namespace
}  // namespace corvx::corvUI
