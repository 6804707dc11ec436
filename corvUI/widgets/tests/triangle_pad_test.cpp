/*
 * Checks a pad whose cursor is dragged inside a triangle: how size sets the layout, how a position
 * becomes a normalised point, and which notifications a gesture sends. Gesture tests build mouse
 * events by hand and pass them straight to the cursor's callbacks, so no window or real mouse
 * takes part. What the pad reports lands in a recording listener, which the tests compare with the
 * cursor's own state. A gesture has to run as press, drag, release, because each later event
 * carries the position of the last press. Most expected numbers hold only for a pad of 228 x 204.
 */
#include <corvUI/widgets/TrianglePad.h>

#include <corvUI/Drawables.h>
#include <gtest/gtest.h>

#include "CorvUIArtwork.h"
#include "RecordingGraphics.h"

#include <cmath>
#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvx::corvUI {
namespace {

using testsupport::RecordingGraphics;

// The triangle of a 228 x 204 pad: base from (left, bottom) to (right, bottom),
// apex at (apexX, top).
constexpr float left = 17.657589f;
constexpr float right = 213.121597f;
// Midway between left and right, so the triangle is symmetric and a normalised x of 0 lies on this
// vertical.
constexpr float apexX = 115.389591f;
constexpr float top = 13.264002f;
// y grows downwards, so the base has the larger value; the height is 182.464 - 13.264 = 169.2.
constexpr float bottom = 182.464005f;

::testing::AssertionResult near(juce::Point<float> actual, juce::Point<float> expected, float tolerance = 1.0e-3f) {
  // The comparison includes the limit, so a tolerance of 0 demands exact equality. A NaN
  // coordinate makes it false and fails the check.
  if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual.toString() << ", expected " << expected.toString();
}

::testing::AssertionResult near(juce::Rectangle<float> actual, juce::Rectangle<float> expected,
                                float tolerance = 1.0e-3f) {
  // Comparing opposite corners covers position and size together: a wrong width shows up in the
  // bottom right corner.
  if (near(actual.getTopLeft(), expected.getTopLeft(), tolerance) &&
      near(actual.getBottomRight(), expected.getBottomRight(), tolerance))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual.toString() << ", expected " << expected.toString();
}

// Writes every notification as a line: "started", "ended" or "moved x y".
class RecordingListener : public TrianglePad::Listener {
 public:
  void positionChanged(juce::Point<float> position) override {
    // The position goes into its own list, so the two lists do not share indices: after "started",
    // "moved" the move is events[1] but its point is positions[0].
    events.push_back("moved");
    positions.push_back(position);
  }
  void dragStarted() override { events.push_back("started"); }
  void dragEnded() override { events.push_back("ended"); }

  std::vector<std::string> events;
  std::vector<juce::Point<float>> positions;
};

// A pad at its default size with a listener, driven by synthetic mouse events
// sent straight to the cursor, which covers the pad.
class TrianglePadGesture : public ::testing::Test {
 protected:
  TrianglePadGesture() {
    pad.setSize(228, 204);
    pad.addListener(&listener);
  }
  // Members are destroyed in reverse order, the listener before the pad, so it is taken off the
  // pad while both still exist.
  ~TrianglePadGesture() override { pad.removeListener(&listener); }

  void press(float x, float y) {
    // Stored before the event is built, since event() reads it as the mouse-down position, here
    // and in the drags that follow.
    downPosition = {x, y};
    cursor().mouseDown(event(downPosition, false));
  }
  void drag(float x, float y) { cursor().mouseDrag(event({x, y}, true)); }
  // The release is sent at the press position, even after a drag elsewhere, so a test cannot use
  // it to move the cursor.
  void release() { cursor().mouseUp(event(downPosition, false)); }

  TrianglePadCursor& cursor() { return pad.getCursor(); }

  TrianglePad pad{false};
  RecordingListener listener;

 private:
  // The cursor is both the event's component and its originator, so positions are in cursor
  // coordinates. These equal pad coordinates because the cursor fills the pad from its corner.
  juce::MouseEvent event(juce::Point<float> position, bool dragged) {
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position,
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &cursor(), &cursor(), now, downPosition, now, 1,
                            dragged);
  }

  juce::Point<float> downPosition;
};

// ---- Layout -------------------------------------------------------------------

struct PadArtwork {
  bool micro;
  const char* svg;
  int svgSize;
};

class TrianglePadLayout : public ::testing::TestWithParam<PadArtwork> {};

TEST_P(TrianglePadLayout, StretchesItsOwnArtworkOverThePictureAreaOfTheDefaultSize) {
  TrianglePad pad(GetParam().micro);
  pad.setSize(228, 204);

  // A margin of 8 on each side leaves 228 - 16 = 212 by 204 - 16 = 188.
  EXPECT_TRUE(near(pad.getPictureArea(), {8.0f, 8.0f, 212.0f, 188.0f}));
  const auto expected = createDrawableFromImageData(GetParam().svg, static_cast<std::size_t>(GetParam().svgSize));
  EXPECT_TRUE(near(pad.getPicture().getDrawableBounds(), expected->getDrawableBounds()));
  // Applying the picture's transform to its untransformed bounds must give the picture area
  // exactly, which means width and height are scaled independently.
  EXPECT_TRUE(
      near(pad.getPicture().getDrawableBounds().transformedBy(pad.getPicture().getTransform()), pad.getPictureArea()));
  EXPECT_NE(pad.getPicture().getCachedComponentImage(), nullptr);
  // The cursor lies on top of the picture, so it gets the presses.
  ASSERT_EQ(pad.getNumChildComponents(), 2);
  EXPECT_EQ(pad.getChildComponent(1), &pad.getCursor());
  EXPECT_TRUE(pad.getCursor().isVisible());
}

TEST_P(TrianglePadLayout, BuildsTheTriangleAndSizesTheCursorFromThePad) {
  TrianglePad pad(GetParam().micro);
  pad.setSize(228, 204);

  EXPECT_TRUE(near(pad.getTrianglePath().getBounds(), {left, top, right - left, bottom - top}));
  EXPECT_TRUE(pad.getTrianglePath().contains(apexX, 100.0f));
  // The point (22.7, 18.3) is within the bounding box but outside the sloping left edge, so a
  // plain rectangle would fail here.
  EXPECT_FALSE(pad.getTrianglePath().contains(left + 5.0f, top + 5.0f));
  EXPECT_EQ(pad.getCursor().getBounds(), pad.getLocalBounds());
  // The radius is the pad's width times 0.032894738: 228 gives 7.5.
  EXPECT_NEAR(pad.getCursor().getRadius(), 7.5f, 1.0e-5f);
  EXPECT_NEAR(pad.getCursor().getInnerRadius(), 2.7f, 1.0e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    BothArtworks, TrianglePadLayout,
    ::testing::Values(PadArtwork{false, corvUIArtwork::triangle_svg, corvUIArtwork::triangle_svgSize},
                      PadArtwork{true, corvUIArtwork::triangle_micro_svg, corvUIArtwork::triangle_micro_svgSize}),
    [](const auto& info) { return info.param.micro ? "Micro" : "Normal"; });

TEST(TrianglePadSizes, LimitsTheMarginsToTheSizeThatIsLeft) {
  TrianglePad pad(false);
  pad.setSize(10, 4);
  // The left margin takes 8 of 10 and the right one the remaining 2, so no width is left.
  // Vertically the first margin is cut to 4, which uses up the height and puts y at 4.
  EXPECT_TRUE(near(pad.getPictureArea(), {8.0f, 4.0f, 0.0f, 0.0f}));
  pad.setSize(300, 100);
  EXPECT_TRUE(near(pad.getPictureArea(), {8.0f, 8.0f, 284.0f, 84.0f}));
  EXPECT_EQ(pad.getCursor().getBounds(), pad.getLocalBounds());
  // The radius follows the width of 300, not the height of 100, and comes to about 9.87.
  EXPECT_NEAR(pad.getCursor().getRadius(), 300.0f * 0.032894738f, 1.0e-5f);
}

// ---- Cursor -----------------------------------------------------------------

TEST_F(TrianglePadGesture, StartsAtThePadCornerAndStaysThereThroughAResize) {
  EXPECT_EQ(cursor().getPosition(), juce::Point<float>());
  press(140.0f, 100.0f);
  release();
  pad.setSize(300, 250);
  // The position is kept in pixels and not scaled with the pad.
  EXPECT_EQ(cursor().getPosition(), juce::Point<float>(140.0f, 100.0f));
}

struct MappingCase {
  std::string name;
  juce::Point<float> target;  // where the cursor is dragged: inside, or beyond the outline
  juce::Point<float> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const MappingCase& mappingCase, std::ostream* os) { *os << mappingCase.name; }

// The gesture fixture already derives from Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TrianglePadMapping : public TrianglePadGesture, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(TrianglePadMapping, NormalisesThePositionToTheTriangleAtItsHeight) {
  // A press inside puts the cursor under the pointer with no grab offset, so the drag target maps
  // directly.
  press(140.0f, 100.0f);
  drag(GetParam().target.x, GetParam().target.y);
  EXPECT_TRUE(near(cursor().getNormalisedPosition(), GetParam().expected, 2.0e-3f))
      << "at " << cursor().getPosition().toString();
  // Zero tolerance: the listener must receive the very value the cursor reports.
  EXPECT_TRUE(near(listener.positions.back(), cursor().getNormalisedPosition(), 0.0f));
}

// Worked case (140, 100): the height fraction is 86.736 / 169.2 = 0.5126, so y is 2 * 0.5126 - 1 =
// 0.025. Half the width there is 97.73 * 0.5126 = 50.1, and x is (140 - 115.39) / 50.1 = 0.491.
INSTANTIATE_TEST_SUITE_P(DefaultPad, TrianglePadMapping,
                         ::testing::Values(
                             // Beyond the base the cursor lands on it: y is 1, x spans the base.
                             MappingCase{"LeftCornerOfTheBase", {-100.0f, 400.0f}, {-1.0f, 1.0f}},
                             MappingCase{"RightCornerOfTheBase", {400.0f, 400.0f}, {1.0f, 1.0f}},
                             // x is read from the whole pixel: 120.7 counts as 120.
                             MappingCase{"OnTheBaseRightOfTheMiddle", {120.7f, 400.0f}, {0.047174f, 1.0f}},
                             // At the apex the width is nothing: the truncated x lies left of it.
                             MappingCase{"Apex", {apexX, -100.0f}, {-1.0f, -1.0f}},
                             MappingCase{"InsideLeftLow", {60.0f, 150.0f}, {-0.701308f, 0.616265f}},
                             MappingCase{"InsideRightHalfway", {140.0f, 100.0f}, {0.491228f, 0.025248f}},
                             MappingCase{"InsideNearTheApex", {115.5f, 60.0f}, {-0.014432f, -0.447565f}}),
                         [](const auto& info) { return info.param.name; });

TEST(TrianglePadCursorMapping, ReportsTheCentreWhileTheTriangleHasNoArea) {
  juce::Path empty;
  TrianglePadCursor cursor(empty);
  EXPECT_EQ(cursor.getNormalisedPosition(), juce::Point<float>());
  TrianglePad pad(false);
  // Two margins of 8 need 16 pixels, so 12 leaves no room for the picture. Dividing by the
  // vanished width or height must not yield infinity or NaN.
  pad.setSize(12, 12);
  EXPECT_TRUE(std::isfinite(pad.getCursor().getNormalisedPosition().x));
  EXPECT_TRUE(std::isfinite(pad.getCursor().getNormalisedPosition().y));
}

TEST_F(TrianglePadGesture, PressInsideAwayFromTheCursorMovesItThereAndStartsADrag) {
  press(140.0f, 100.0f);
  // The order matters: listeners learn of the drag before the first position arrives.
  EXPECT_EQ(listener.events, (std::vector<std::string>{"started", "moved"}));
  EXPECT_EQ(cursor().getPosition(), juce::Point<float>(140.0f, 100.0f));
  EXPECT_TRUE(near(listener.positions[0], {0.491228f, 0.025248f}));
  EXPECT_TRUE(cursor().isDragging());
  EXPECT_EQ(cursor().getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NoCursor));

  release();
  EXPECT_EQ(listener.events.back(), "ended");
  EXPECT_FALSE(cursor().isDragging());
  EXPECT_EQ(cursor().getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NormalCursor));
}

TEST_F(TrianglePadGesture, PressOnTheCursorGrabsItWhereTouchedWithoutNotifying) {
  press(140.0f, 100.0f);
  release();
  listener.events.clear();

  // The press is about 4.5 pixels from the centre, within the radius of 7.5, so it counts as a
  // grab. The offset from pointer to cursor is (-4, 2), which turns the later drag to (134, 108)
  // into (130, 110).
  press(144.0f, 98.0f);
  EXPECT_TRUE(listener.events.empty());
  EXPECT_TRUE(cursor().isDragging());
  EXPECT_EQ(cursor().getPosition(), juce::Point<float>(140.0f, 100.0f));

  // The cursor keeps its distance from the pointer.
  drag(134.0f, 108.0f);
  EXPECT_EQ(listener.events, std::vector<std::string>{"moved"});
  EXPECT_TRUE(near(cursor().getPosition(), {130.0f, 110.0f}));
}

TEST_F(TrianglePadGesture, DragBeyondTheTriangleKeepsTheCursorOnTheNearestPointOfTheOutline) {
  press(140.0f, 100.0f);
  drag(140.0f, 300.0f);
  EXPECT_TRUE(near(cursor().getPosition(), {140.0f, bottom}, 0.01f));
  EXPECT_EQ(listener.events, (std::vector<std::string>{"started", "moved", "moved"}));
  EXPECT_NEAR(listener.positions.back().y, 1.0f, 1.0e-5f);

  // Past the left edge: the foot of the perpendicular on that edge.
  drag(0.0f, 100.0f);
  const juce::Point<float> corner(left, bottom);
  const auto edge = juce::Point<float>(apexX, top) - corner;
  // Projects the pointer onto the edge. The fraction is about 0.32, between 0 and 1, so the foot
  // lies on the edge itself, near (49, 128.3), and not beyond a corner.
  const auto foot =
      corner + edge * ((juce::Point<float>(0.0f, 100.0f) - corner).getDotProduct(edge) / edge.getDotProduct(edge));
  EXPECT_TRUE(near(cursor().getPosition(), foot, 0.05f));
  // Half the width at that height is about 66 pixels, so reading x from the whole pixel can shift
  // the result by up to 0.015; the tolerance allows for that.
  EXPECT_NEAR(listener.positions.back().x, -1.0f, 0.02f);
}

TEST_F(TrianglePadGesture, LeavingTheTriangleDropsTheGrabOffset) {
  press(140.0f, 100.0f);
  release();
  press(144.0f, 98.0f);
  drag(144.0f, 300.0f);
  // Back inside, the cursor is under the pointer again.
  drag(100.0f, 120.0f);
  // With the old offset of (-4, 2) still applied, this would be (96, 122).
  EXPECT_EQ(cursor().getPosition(), juce::Point<float>(100.0f, 120.0f));
}

TEST_F(TrianglePadGesture, PressOutsideAndAwayFromTheCursorChangesNothingButItsReleaseEndsTheDrag) {
  press(140.0f, 100.0f);
  release();
  listener.events.clear();

  press(5.0f, 200.0f);
  drag(140.0f, 120.0f);
  EXPECT_TRUE(listener.events.empty());
  EXPECT_FALSE(cursor().isDragging());
  EXPECT_EQ(cursor().getPosition(), juce::Point<float>(140.0f, 100.0f));
  release();
  // "ended" arrives here without a "started", so a listener cannot rely on the two coming in
  // pairs.
  EXPECT_EQ(listener.events, std::vector<std::string>{"ended"});
}

TEST_F(TrianglePadGesture, PressOnThePartOfTheCursorOutsideTheTriangleStartsADragThere) {
  // The cursor starts at the pad's corner, outside the triangle.
  press(3.0f, 2.0f);
  EXPECT_EQ(listener.events, std::vector<std::string>{"started"});
  EXPECT_TRUE(cursor().isDragging());
  EXPECT_EQ(cursor().getPosition(), juce::Point<float>());

  drag(140.0f, 100.0f);
  EXPECT_EQ(listener.events, (std::vector<std::string>{"started", "moved"}));
  // The cursor lands on the pointer and not at (137, 98): a grab made outside the triangle leaves
  // no offset behind.
  EXPECT_TRUE(near(cursor().getPosition(), {140.0f, 100.0f}));
}

// ---- Listeners --------------------------------------------------------------

class RemovingListener : public TrianglePad::Listener {
 public:
  explicit RemovingListener(TrianglePad& p) : pad(p) {}
  void positionChanged(juce::Point<float>) override { ++moves; }
  // Leaves the list while the pad is still notifying; the "moved" that follows in the same press
  // would raise the counter if removal took effect late.
  void dragStarted() override { pad.removeListener(this); }
  void dragEnded() override {}

  TrianglePad& pad;
  int moves{0};
};

// Listens to the pad and to its cursor alike.
class ThrowingListener : public TrianglePad::Listener, public TrianglePadCursor::Listener {
 public:
  void positionChanged(juce::Point<float>) override { throw std::runtime_error("moved"); }
  void dragStarted() override { throw std::runtime_error("started"); }
  void dragEnded() override { throw std::runtime_error("ended"); }
};

TEST_F(TrianglePadGesture, IgnoresNullAndRepeatedListeners) {
  pad.addListener(nullptr);
  pad.addListener(&listener);
  cursor().addListener(nullptr);
  press(140.0f, 100.0f);
  // The fixture had already added this listener, so a second registration that counted would
  // double each entry.
  EXPECT_EQ(listener.events, (std::vector<std::string>{"started", "moved"}));
  pad.removeListener(nullptr);
}

TEST_F(TrianglePadGesture, ListenerRemovedDuringANotificationHearsNothingMore) {
  RemovingListener removing(pad);
  pad.addListener(&removing);
  press(140.0f, 100.0f);
  EXPECT_EQ(removing.moves, 0);
  EXPECT_EQ(listener.events, (std::vector<std::string>{"started", "moved"}));
}

TEST_F(TrianglePadGesture, AThrowingListenerNeitherEscapesTheMouseCallbacksNorSilencesTheOthers) {
  ThrowingListener throwing;
  pad.addListener(&throwing);
  // The cast selects the cursor's interface, and the removal below uses the same one so that it
  // passes the same pointer.
  cursor().addListener(static_cast<TrianglePadCursor::Listener*>(&throwing));
  EXPECT_NO_THROW(press(140.0f, 100.0f));
  // The target is outside the triangle, yet the cursor still moves along the outline, which
  // accounts for the second "moved".
  EXPECT_NO_THROW(drag(300.0f, 300.0f));
  EXPECT_NO_THROW(release());
  EXPECT_EQ(listener.events, (std::vector<std::string>{"started", "moved", "moved", "ended"}));
  EXPECT_FALSE(cursor().isDragging());
  // The throwing listener is local and dies before the fixture's pad, so both registrations must
  // be undone here.
  pad.removeListener(&throwing);
  cursor().removeListener(static_cast<TrianglePadCursor::Listener*>(&throwing));
}

// ---- Painting ---------------------------------------------------------------

TEST_F(TrianglePadGesture, CursorPaintsAWhiteRingAndDotAroundItsCentre) {
  press(140.0f, 100.0f);
  RecordingGraphics recording(228, 204);
  recording.paint(cursor());
  const auto fills = recording.fills();
  // An assertion that stops the test, because the lines below index both fills. The ring is
  // expected first, then the dot.
  ASSERT_EQ(fills.size(), 2u);
  // The ring's stroke of thickness 1 reaches half a pixel beyond the radius.
  EXPECT_TRUE(near(fills[0].bounds, {140.0f - 8.0f, 100.0f - 8.0f, 16.0f, 16.0f}, 0.05f));
  // The dot is filled without a stroke, so its bounds are just twice the inner radius: 2 * 2.7 =
  // 5.4.
  EXPECT_TRUE(near(fills[1].bounds, {140.0f - 2.7f, 100.0f - 2.7f, 5.4f, 5.4f}, 0.05f));
  for (const auto& fill : fills) EXPECT_EQ(fill.colour(), juce::Colours::white);
}

}  // namespace
}  // namespace corvx::corvUI
