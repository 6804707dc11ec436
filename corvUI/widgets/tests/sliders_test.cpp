/*
 * Exercises the slider controls and their look-and-feel classes without putting them on a desktop:
 * a test builds a control from its parameter set, gives it bounds, changes it through setters or
 * hand-made mouse events, then inspects the result. Shown text and editors are reached through the
 * value box, which is found by way of the control's look-and-feel. Drawing is checked by painting
 * into a RecordingGraphics and comparing the recorded fills, picked out by gradient, colour or
 * paint order. Bounds have to be set before layout or painting is examined, because the expected
 * positions are worked out from them. The tests share only constants and helper functions, so they
 * can run in any order.
 */
#include <corvUI/widgets/Knob.h>
#include <corvUI/widgets/LinearSlider.h>
#include <corvUI/widgets/RotarySlider.h>
#include <corvUI/widgets/Slider.h>
#include <corvUI/widgets/ValueField.h>

#include <corvUI/Fonts.h>

#include <RecordingGraphics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <typeinfo>
#include <vector>

namespace corvx::corvUI {
namespace {

using testsupport::RecordingGraphics;

// Stands for input that is not a number. It compares unequal to everything, itself included, so
// tests look at what a control does with it and never compare against it.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
// The largest 64-bit count, used to show that digit, decimal and segment counts are bounded before
// they drive a loop or the length of a text.
constexpr auto hugeCount = std::numeric_limits<std::uint64_t>::max();
constexpr float pi = juce::MathConstants<float>::pi;

// Angles are radians clockwise from straight up. The start is 225 degrees and the end 495 degrees,
// a sweep of 270 degrees. The end stays above 2 pi on purpose, so that it is larger than the start
// and the sweep can be had by subtraction.
constexpr float knobStart = 3.926991f;
constexpr float knobEnd = 8.63938f;

const juce::Colour red{0xffff0000};

// Builds a left-button event that can be passed straight to a component's handlers. Positions are
// relative to the component. The last constructor argument marks the event as dragged exactly when
// the position differs from the press position, so a plain press needs the same point twice.
juce::MouseEvent mouseEvent(juce::Component& component, juce::Point<float> position, juce::Point<float> downPosition,
                            int clicks = 1) {
  const auto now = juce::Time::getCurrentTime();
  return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position,
                          juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                          juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                          juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                          juce::MouseInputSource::defaultTiltY, &component, &component, now, downPosition, now, clicks,
                          position != downPosition);
}

// Calls the double-click handler alone, without the presses and releases that come before it in a
// running program. The control's reaction therefore comes from this one handler.
void doubleClick(juce::Component& component, juce::Point<float> position) {
  component.mouseDoubleClick(mouseEvent(component, position, position, 2));
}

// Looks the box up afresh on each call. The reference is good only until the slider replaces its
// box, which a colour or style change does, so call this again after such a change. A slider whose
// look-and-feel is of another type ends in std::bad_cast from the reference cast.
DraggableLabel& valueBoxOf(juce::Slider& slider) {
  auto* box = dynamic_cast<SliderLookAndFeel&>(slider.getLookAndFeel()).textBox.getComponent();
  if (box == nullptr) throw std::logic_error("slider without a value box");
  return *box;
}

// Clockwise from straight up, in [0, 2 pi).
float angleOf(juce::Point<float> point, juce::Point<float> centre) {
  // The arguments are x first and then the negated y distance, because y grows downwards and zero
  // has to point up. A point straight to the right gives atan2(1, 0), a quarter turn; one straight
  // to the left gives minus a quarter turn, which the next line turns into three quarters.
  const auto angle = std::atan2(point.x - centre.x, centre.y - point.y);
  return angle < 0.0f ? angle + 2.0f * pi : angle;
}

// Brings an angle into the range that angleOf returns, so that the two can be compared. The knob's
// end of 8.63938 lies one full turn too high and becomes about 2.3562, which is 135 degrees. Using
// floor makes this work for negative angles too.
float wrapped(float angle) { return angle - 2.0f * pi * std::floor(angle / (2.0f * pi)); }

// The two ends of one continuous piece of a path. For an arc segment they are enough to recover
// its start and end angles.
struct SubPath {
  juce::Point<float> first;
  juce::Point<float> last;
};

// Flattens nothing: it keeps the starting point of each piece and overwrites the last point with
// the end of each following element. Elements that close a piece leave the last point alone. A
// line or curve needs a started piece before it, since back() on an empty vector is undefined.
std::vector<SubPath> subPathsOf(const juce::Path& path) {
  std::vector<SubPath> result;
  juce::Path::Iterator it(path);
  while (it.next()) {
    using E = juce::Path::Iterator::PathElementType;
    // A new piece begins with both ends at the same point, so a piece that is started but never
    // continued has length zero. Curves carry their control points first, which is why the end
    // point is x2, y2 for a quadratic and x3, y3 for a cubic element.
    if (it.elementType == E::startNewSubPath)
      result.push_back({{it.x1, it.y1}, {it.x1, it.y1}});
    else if (it.elementType == E::lineTo)
      result.back().last = {it.x1, it.y1};
    else if (it.elementType == E::quadraticTo)
      result.back().last = {it.x2, it.y2};
    else if (it.elementType == E::cubicTo)
      result.back().last = {it.x3, it.y3};
  }
  return result;
}

// Keeps the order of painting. In these controls the value arc, value bar and field outline are
// filled with a gradient while the other parts are plain, so this picks them out without relying
// on their index.
std::vector<RecordingGraphics::Operation> gradientFills(const RecordingGraphics& recording) {
  std::vector<RecordingGraphics::Operation> result;
  for (const auto& op : recording.fills())
    if (op.fill.isGradient()) result.push_back(op);
  return result;
}

// ---- Number texts and the value box -----------------------------------------------

TEST(KnobTest, ValueBoxIsTheCentredSeventyByThirtyPercentOfTheKnob) {
  // Sizes are cut to whole pixels and the box is then centred. For 51 x 33, 70 % of the width is
  // 35.7 and gives 35, and 30 % of the height is 9.9 and gives 9, which leaves (51 - 35) / 2 = 8
  // and (33 - 9) / 2 = 12 for the corner. A 3 x 3 knob ends up with a box of height zero.
  struct Case {
    int width, height;
    juce::Rectangle<int> textBox;
  };
  for (const auto& c : {Case{100, 60, {15, 21, 70, 18}}, Case{51, 33, {8, 12, 35, 9}}, Case{3, 3, {0, 1, 2, 0}}}) {
    SCOPED_TRACE(juce::String(c.width) + " x " + juce::String(c.height));
    Knob knob{KnobParameterSet{}};
    knob.setBounds(0, 0, c.width, c.height);
    const auto layout = knob.getLookAndFeel().getSliderLayout(knob);
    EXPECT_EQ(layout.sliderBounds, knob.getLocalBounds());
    EXPECT_EQ(layout.textBoxBounds, c.textBox);
    // The layout only describes where the box should be; this confirms that setBounds has really
    // moved the child component there.
    EXPECT_EQ(valueBoxOf(knob).getBounds(), c.textBox);
  }
}

TEST(KnobTest, ShowsItsValueWithDecimalsOrInThousands) {
  struct Case {
    bool kilo;
    std::uint64_t digits;
    std::uint64_t decimals;
    double value;
    const char* text;
  };
  for (const auto& c :
       {Case{false, 3, 0, 1234.6, "1235"}, Case{false, 3, 2, 0.5, "0.50"}, Case{true, 3, 0, 1500.0, "1.50k"},
        Case{true, 3, 0, 999.96, "1.00k"}, Case{true, 4, 0, 1500.0, "1.500k"}, Case{true, 3, 2, 50.0, "50.0"},
        Case{false, hugeCount, hugeCount, 0.0, "0.0000000000"}}) {
    SCOPED_TRACE(c.text);
    // Counts go in through the parameter set, so this covers the constructor; the setters have a
    // test of their own below.
    KnobParameterSet set;
    set.showKiloUnits = c.kilo;
    set.numberOfDigits = c.digits;
    set.decimalCount = c.decimals;
    Knob knob(set);
    // The knob's own formatting wins over a function that an attachment installs.
    knob.textFromValueFunction = [](double) { return juce::String("unused"); };
    knob.setValue(c.value);
    EXPECT_EQ(valueBoxOf(knob).getText(), c.text);
  }
}

// The value stays at 1500 throughout, so each new text must come from the setter itself refreshing
// the box and not from a value change. One reference to the box serves for the whole test, which
// also requires these setters to keep the box they have.
TEST(KnobTest, SettersChangeTheShownTextAtOnce) {
  Knob knob{KnobParameterSet{}};
  knob.setValue(1500.0);
  auto& box = valueBoxOf(knob);
  EXPECT_EQ(box.getText(), "1500");

  knob.setShowKiloUnits(true);
  EXPECT_EQ(box.getText(), "1.50k");
  EXPECT_TRUE(box.isShowingKiloUnits());
  knob.setNumberOfDigits(4);
  EXPECT_EQ(box.getText(), "1.500k");
  EXPECT_EQ(box.getNumberOfDigits(), 4u);
  // Leaving kilo units makes the digit count of 4 irrelevant again, and the two decimals give
  // 1500.00.
  knob.setShowKiloUnits(false);
  knob.setDecimalCount(2);
  EXPECT_EQ(box.getText(), "1500.00");
  EXPECT_EQ(box.getDecimalCount(), 2u);
}

// The editor must not start from the shown text: 1.50k would be read back as 1.5, because typed
// text has no multiplier. It therefore opens with the plain 1500.
TEST(KnobTest, EditorStartsFromTheValueInTheKnobsUnitsAndTakesATypedNumber) {
  KnobParameterSet set;
  set.showKiloUnits = true;
  Knob knob(set);
  knob.setBounds(0, 0, 100, 100);
  knob.setValue(1500.0);
  auto& box = valueBoxOf(knob);
  EXPECT_EQ(box.getText(), "1.50k");

  knob.showTextBox();
  auto* editor = box.getCurrentTextEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->getText(), "1500");
  // The whole text starts out selected, so the insertion below replaces it. Otherwise the typed
  // digits would be added to the old ones.
  EXPECT_EQ(editor->getHighlightedRegion(), juce::Range<int>(0, 4));
  editor->insertTextAtCaret("2000");
  // The argument tells the label whether to discard the edit: false commits the typed number to
  // the knob, true drops it.
  box.hideEditor(false);
  EXPECT_DOUBLE_EQ(knob.getValue(), 2000.0);
  EXPECT_EQ(box.getText(), "2.00k");

  knob.setValue(12.34);
  knob.showTextBox();
  ASSERT_NE(box.getCurrentTextEditor(), nullptr);
  // Three digits of 12.34 give 12.3, so the editor can hold less than the knob's full value.
  // Closing it with discard has to leave 12.34 untouched.
  EXPECT_EQ(box.getCurrentTextEditor()->getText(), "12.3");
  box.hideEditor(true);
  EXPECT_DOUBLE_EQ(knob.getValue(), 12.34);

  knob.setShowKiloUnits(false);
  knob.setDecimalCount(2);
  knob.setValue(12.5);
  knob.showTextBox();
  ASSERT_NE(box.getCurrentTextEditor(), nullptr);
  EXPECT_EQ(box.getCurrentTextEditor()->getText(), "12.50");
  box.hideEditor(true);
}

// The filter looks at single characters and not at the form of the number, so a minus sign in the
// middle passes: a1b-2.c,3 k becomes 1-2.3. Comma, space and the kilo suffix are dropped.
TEST(SliderTest, EveryValueEditorAcceptsOnlySignsPointsAndDigits) {
  // Each factory builds one control from its own kind of parameter set, and the shared Slider base
  // lets one loop body test all three.
  const std::function<std::unique_ptr<Slider>()> makers[] = {
      [] { return std::make_unique<Knob>(KnobParameterSet{}); },
      [] { return std::make_unique<LinearSlider>(SliderParameterSet{}); },
      [] { return std::make_unique<ValueField>(ValueFieldParameterSet{}); },
  };
  for (const auto& make : makers) {
    auto slider = make();
    slider->setBounds(0, 0, 100, 40);
    slider->showTextBox();
    auto& box = valueBoxOf(*slider);
    auto* editor = box.getCurrentTextEditor();
    ASSERT_NE(editor, nullptr);
    editor->insertTextAtCaret("a1b-2.c,3 k");
    EXPECT_EQ(editor->getText(), "1-2.3");
    box.hideEditor(true);
  }
}

// The control's own parsing takes precedence over an installed valueFromTextFunction, which would
// give 99 here. Reading stops at the first character that cannot continue the number, so 2.5k is
// 2.5 and not 2500, and 1.2.3 is 1.2. Text without a leading number gives zero.
TEST(SliderTest, TypedTextIsReadAsItsLeadingNumber) {
  LinearSlider slider{SliderParameterSet{}};
  slider.valueFromTextFunction = [](const juce::String&) { return 99.0; };
  struct Case {
    const char* text;
    double value;
  };
  for (const auto& c : {Case{"12.5", 12.5}, Case{"-3", -3.0}, Case{"2.5k", 2.5}, Case{"abc", 0.0}, Case{"", 0.0},
                        Case{"-", 0.0}, Case{"1.2.3", 1.2}}) {
    EXPECT_DOUBLE_EQ(slider.getValueFromText(c.text), c.value) << c.text;
  }
}

// The right and bottom edges lie outside the box: it covers x 15 to 84 and y 21 to 38, so 85 and
// 39 already miss it. 84.4 counts as pixel 84 and still hits.
TEST(KnobTest, DoubleClickInTheTextBoxOpensTheEditorElsewhereReturnsToTheDoubleClickValue) {
  struct Case {
    float x, y;
    bool opensEditor;
  };
  // The text box of a 100 x 60 knob is (15, 21, 70, 18); positions count in
  // whole pixels.
  for (const auto& c : {Case{50, 30, true}, Case{15, 21, true}, Case{84, 38, true}, Case{84.4f, 38.4f, true},
                        Case{85, 30, false}, Case{50, 39, false}, Case{14, 30, false}, Case{5, 5, false}}) {
    SCOPED_TRACE(juce::String(c.x) + ", " + juce::String(c.y));
    Knob knob{KnobParameterSet{}};
    knob.setBounds(0, 0, 100, 60);
    knob.setValue(500.0);
    doubleClick(knob, {c.x, c.y});
    auto& box = valueBoxOf(knob);
    EXPECT_EQ(box.isBeingEdited(), c.opensEditor);
    // The starting value of 500 differs from the double-click value of 0, so the two outcomes
    // cannot be confused.
    EXPECT_DOUBLE_EQ(knob.getValue(), c.opensEditor ? 500.0 : 0.0);
    box.hideEditor(true);
  }
}

// The look-and-feel refers to the box through a SafePointer, which turns null when the component
// is deleted. Setters such as setDecimalCount have to go through that pointer each time, or they
// would reach a box that no longer exists.
TEST(SliderTest, LookAndFeelAlwaysRefersToTheCurrentValueBox) {
  Knob knob{KnobParameterSet{}};
  auto& lookAndFeel = dynamic_cast<SliderLookAndFeel&>(knob.getLookAndFeel());
  juce::Component::SafePointer<DraggableLabel> first = lookAndFeel.textBox;
  ASSERT_NE(first, nullptr);

  // A colour change makes the framework slider delete its box and ask for a new one.
  knob.setColour(juce::Slider::textBoxTextColourId, red);
  EXPECT_EQ(first, nullptr);
  auto* current = lookAndFeel.textBox.getComponent();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->getParentComponent(), &knob);
  // The new box must take later settings just as the first one did: three decimals on the
  // untouched value of zero show as 0.000.
  knob.setDecimalCount(3);
  knob.setFontHeight(20.0f);
  EXPECT_EQ(current->getDecimalCount(), 3u);
  EXPECT_EQ(current->getText(), "0.000");

  juce::Slider plain;
  SliderLookAndFeel standalone(16.0f, 3.0f, 0);
  // Called directly, createSliderTextBox hands the box over to the caller, while the look-and-feel
  // only observes it. Deleting the box must therefore clear the observed pointer as well.
  std::unique_ptr<juce::Label> box(standalone.createSliderTextBox(plain));
  EXPECT_EQ(standalone.textBox.getComponent(), box.get());
  box.reset();
  EXPECT_EQ(standalone.textBox, nullptr);
}

// The fallback applies at construction and in the setter alike, and it is 16 points for a knob but
// 14 for a value field.
TEST(SliderTest, FontHeightsThatAreNotNumbersFallBackToTheDefaults) {
  // Settings are in points while Font::getHeight uses JUCE's own height measure, so the expected
  // number is converted through the same typeface.
  const auto heebo = [](float height) { return heeboRegularTypeface().withPointHeight(height).getHeight(); };

  KnobParameterSet knobSet;
  knobSet.fontBodyHeight = nan;
  Knob knob(knobSet);
  EXPECT_FLOAT_EQ(valueBoxOf(knob).getFont().getHeight(), heebo(16.0f));
  // A valid height in between makes the next check meaningful: a setter that merely ignored
  // -infinity would leave 20 and fail.
  knob.setFontHeight(20.0f);
  EXPECT_FLOAT_EQ(valueBoxOf(knob).getFont().getHeight(), heebo(20.0f));
  knob.setFontHeight(-infinity);
  EXPECT_FLOAT_EQ(valueBoxOf(knob).getFont().getHeight(), heebo(16.0f));

  ValueFieldParameterSet fieldSet;
  fieldSet.fontBodyHeight = infinity;
  ValueField field(fieldSet);
  EXPECT_FLOAT_EQ(valueBoxOf(field).getFont().getHeight(), heebo(14.0f));
  EXPECT_EQ(valueBoxOf(field).getFont().getTypefacePtr(), heeboRegularTypeface().getTypefacePtr());
}

// ---- Knob drawing ---------------------------------------------------------------

TEST(MakeSegmentedArcTest, FourSegmentsSplitTheSweepWithGapsAtTheInnerEnds) {
  // The odd height matters. Half of 81 is taken in whole pixels, 40, so the centre is at y 20 + 40
  // = 60 and not at 60.5.
  const juce::Rectangle<int> bounds(10, 20, 100, 81);
  const juce::Point<float> centre(60.0f, 60.0f);
  constexpr float gap = 0.015f;
  const auto arc = makeSegmentedArc(bounds, 40.0f, knobStart, knobEnd, gap, 4, knobEnd);
  const auto pieces = subPathsOf(arc);
  ASSERT_EQ(pieces.size(), 4u);

  const auto step = (knobEnd - knobStart) / 4.0f;
  EXPECT_NEAR(step, juce::degreesToRadians(67.5f), 1e-5f);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // Each segment gives up the gap at an end that has a neighbour, so two neighbours are 0.03
    // radians apart, while the outer ends of the whole arc keep their exact angles. The second
    // segment, for example, starts at 3.926991 + 1.178097 + 0.015, about 5.1201.
    const auto from = knobStart + static_cast<float>(i) * step + (i > 0 ? gap : 0.0f);
    const auto to = knobStart + static_cast<float>(i + 1) * step - (i < 3 ? gap : 0.0f);
    EXPECT_NEAR(angleOf(pieces[i].first, centre), wrapped(from), 1e-4f);
    EXPECT_NEAR(angleOf(pieces[i].last, centre), wrapped(to), 1e-4f);
    EXPECT_NEAR(pieces[i].first.getDistanceFrom(centre), 40.0f, 1e-3f);
  }
}

// Zero segments are treated as one. The upper bound acts when the path is built: the look-and-feel
// raises 0 to 1 but keeps a huge count as given, so the setter's result is not a bound on the
// number of pieces drawn.
TEST(MakeSegmentedArcTest, SegmentCountIsAtLeastOneAndBounded) {
  const juce::Rectangle<int> bounds(0, 0, 100, 100);
  EXPECT_EQ(subPathsOf(makeSegmentedArc(bounds, 40.0f, knobStart, knobEnd, 0.015f, 0, knobEnd)).size(), 1u);
  EXPECT_EQ(subPathsOf(makeSegmentedArc(bounds, 40.0f, knobStart, knobEnd, 0.015f, 1, knobEnd)).size(), 1u);
  EXPECT_EQ(subPathsOf(makeSegmentedArc(bounds, 40.0f, knobStart, knobEnd, 0.015f, hugeCount, knobEnd)).size(),
            maxArcSegments);

  KnobLookAndFeel lookAndFeel(16.0f, 3.0f, juce::Colours::black, 0);
  EXPECT_EQ(lookAndFeel.getSegmentCount(), 1u);
  lookAndFeel.setSegmentCount(0);
  EXPECT_EQ(lookAndFeel.getSegmentCount(), 1u);
  lookAndFeel.setSegmentCount(hugeCount);
  EXPECT_EQ(lookAndFeel.getSegmentCount(), hugeCount);
}

// The limit lies one and a half steps into the sweep, at 225 + 101.25 = 326.25 degrees. The first
// segment still ends at its gap and the second is cut off exactly at the limit. The remaining two
// stay in the path as pieces without length, so the number of pieces does not depend on the value.
TEST(MakeSegmentedArcTest, TheLimitEndsTheArcAndLaterSegmentsShrinkToPoints) {
  const juce::Rectangle<int> bounds(0, 0, 100, 100);
  const juce::Point<float> centre(50.0f, 50.0f);
  const auto step = (knobEnd - knobStart) / 4.0f;
  const auto limit = knobStart + 1.5f * step;
  const auto pieces = subPathsOf(makeSegmentedArc(bounds, 40.0f, knobStart, knobEnd, 0.015f, 4, limit));
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_NEAR(angleOf(pieces[0].last, centre), wrapped(knobStart + step - 0.015f), 1e-4f);
  EXPECT_NEAR(angleOf(pieces[1].last, centre), wrapped(limit), 1e-4f);
  for (std::size_t i = 2; i < 4; ++i) EXPECT_LT(pieces[i].first.getDistanceFrom(pieces[i].last), 1e-3f) << i;

  // With the limit at the start no segment has any length, which is how the arc looks at the
  // minimum value.
  for (const auto& piece : subPathsOf(makeSegmentedArc(bounds, 40.0f, knobStart, knobEnd, 0.015f, 4, knobStart)))
    EXPECT_LT(piece.first.getDistanceFrom(piece.last), 1e-3f);
}

// One non-finite number in the radius, the end angle or the limit is enough to give up on the
// whole path, so that no such coordinate reaches the renderer.
TEST(MakeSegmentedArcTest, NumbersThatAreNotFiniteGiveAnEmptyPath) {
  const juce::Rectangle<int> bounds(0, 0, 100, 100);
  EXPECT_TRUE(makeSegmentedArc(bounds, nan, knobStart, knobEnd, 0.015f, 4, knobEnd).isEmpty());
  EXPECT_TRUE(makeSegmentedArc(bounds, 40.0f, knobStart, infinity, 0.015f, 4, knobEnd).isEmpty());
  EXPECT_TRUE(makeSegmentedArc(bounds, 40.0f, knobStart, knobEnd, 0.015f, 4, -infinity).isEmpty());
}

TEST(KnobTest, ValueArcRunsInTheGradientFromTheStartToTheValue) {
  KnobParameterSet set;
  set.color1 = juce::Colour{0xff112233};
  set.color2 = juce::Colour{0xff445566};
  Knob knob(set);
  knob.setBounds(0, 0, 100, 80);
  // Half of 99999 lands in the middle of the 270 degree sweep: 225 + 135 = 360 degrees, straight
  // up.
  knob.setValue(99999.0 / 2.0);
  RecordingGraphics recording(100, 80);
  recording.paint(knob);

  const auto arcs = gradientFills(recording);
  ASSERT_EQ(arcs.size(), 1u);
  const auto& gradient = *arcs[0].fill.gradient;
  EXPECT_EQ(gradient.getColour(0), set.color1);
  EXPECT_EQ(gradient.getColour(gradient.getNumColours() - 1), set.color2);
  // The gradient spans the full width at half height whatever the value is, so a given place on
  // the ring keeps its colour while the arc grows.
  EXPECT_EQ(gradient.point1, juce::Point<float>(0.0f, 40.0f));
  EXPECT_EQ(gradient.point2, juce::Point<float>(100.0f, 40.0f));
  // From 225 degrees up to 360 degrees: the left half of the ring and its top.
  const auto bounds = arcs[0].pathInComponent().getBounds();
  EXPECT_LT(bounds.getX(), 12.0f);
  EXPECT_NEAR(bounds.getRight(), 50.0f, 2.0f);
  EXPECT_LT(bounds.getY(), 2.0f);
}

TEST(KnobTest, AtTheMinimumTheValueArcDrawsNothingAndThePointerPointsDownLeft) {
  Knob knob{KnobParameterSet{}};
  knob.setBounds(0, 0, 100, 100);
  RecordingGraphics recording(100, 100);
  recording.paint(knob);

  // An arc may be recorded with empty bounds or not at all; both count as drawing nothing.
  for (const auto& arc : gradientFills(recording)) EXPECT_TRUE(arc.pathInComponent().getBounds().isEmpty());

  std::vector<RecordingGraphics::Operation> pointers;
  for (const auto& op : recording.fills())
    if (op.kind == RecordingGraphics::Operation::Kind::fillPath && op.colour() == juce::Colour{0xffd6d6d6})
      pointers.push_back(op);
  ASSERT_EQ(pointers.size(), 1u);
  // The pointer runs from the rim 30 % of the way in, at 225 degrees.
  const auto middle = pointers[0].pathInComponent().getBounds().getCentre();
  // The middle of a pointer that covers the outer 30 % of the radius lies at 85 % of it, 42.5
  // pixels from the centre. At 225 degrees that is about 30.05 pixels left and down, so near
  // (19.95, 80.05).
  const auto reach = 0.85f * 50.0f * std::sin(pi / 4.0f);
  EXPECT_NEAR(middle.x, 50.0f - reach, 0.5f);
  EXPECT_NEAR(middle.y, 50.0f + reach, 0.5f);
}

// Combines the largest counts with thicknesses that are infinite, not a number or far out of
// scale. Painting has to finish, and each fill may reach at most one pixel beyond the 60 x 60
// knob.
TEST(KnobTest, HostileLayoutValuesNeitherHangNorBreakPainting) {
  for (const auto thickness : {infinity, nan, 1e30f, -1e30f}) {
    SCOPED_TRACE(thickness);
    KnobParameterSet set;
    set.segmentCount = hugeCount;
    set.decimalCount = hugeCount;
    set.fillbarThickness = thickness;
    Knob knob(set);
    knob.setBounds(0, 0, 60, 60);
    knob.setValue(12.0);
    RecordingGraphics recording(60, 60);
    recording.paint(knob);
    EXPECT_EQ(valueBoxOf(knob).getText(), "12.0000000000");
    for (const auto& op : recording.fills())
      EXPECT_TRUE(juce::Rectangle<float>(-1.0f, -1.0f, 62.0f, 62.0f).contains(op.bounds)) << op.bounds.toString();
  }
}

// A thickness that is not finite falls back to 3, a finite one is limited to the range from 0 to
// 100. So 1e30 becomes 100 while infinity becomes 3.
TEST(SliderTest, BarThicknessesThatCannotBeDrawnAreBounded) {
  struct Case {
    float given, used;
  };
  for (const auto& c :
       {Case{5.0f, 5.0f}, Case{infinity, 3.0f}, Case{nan, 3.0f}, Case{1e30f, 100.0f}, Case{-2.0f, 0.0f}}) {
    SliderLookAndFeel lookAndFeel(16.0f, c.given, 0);
    EXPECT_EQ(lookAndFeel.usableFillbarThickness(), c.used) << c.given;
  }

  SliderParameterSet set;
  // Repeats the check through a real control: a hugely negative thickness must not push the bar
  // outside the 200 x 8 pixels.
  set.fillbarThickness = -1e30f;
  LinearSlider slider(set);
  slider.setBounds(0, 0, 200, 8);
  slider.setValue(50.0);
  RecordingGraphics recording(200, 8);
  recording.paint(slider);
  for (const auto& op : recording.fills())
    EXPECT_TRUE(juce::Rectangle<float>(0.0f, 0.0f, 200.0f, 8.0f).contains(op.bounds)) << op.bounds.toString();
}

// ---- Linear slider --------------------------------------------------------------

TEST(LinearSliderTest, ValueBoxTakesTheRightmost34PixelsAndTheTrackTheRestLessTheThumb) {
  // At width 200 the box starts at 200 - 34 = 166, and the track loses the thumb radius of 4 on
  // both sides: 166 - 8 = 158. At width 20 the box takes everything, and the track width stops at
  // zero instead of going negative.
  struct Case {
    int width;
    juce::Rectangle<int> textBox, track;
  };
  for (const auto& c : {Case{200, {166, 0, 34, 8}, {4, 0, 158, 8}}, Case{20, {0, 0, 20, 8}, {4, 0, 0, 8}}}) {
    LinearSlider slider{SliderParameterSet{}};
    slider.setBounds(0, 0, c.width, 8);
    const auto layout = slider.getLookAndFeel().getSliderLayout(slider);
    EXPECT_EQ(layout.textBoxBounds, c.textBox) << c.width;
    EXPECT_EQ(layout.sliderBounds, c.track) << c.width;
  }
}

// Gives each test a fresh slider of known geometry and calls the mouse handlers directly. A drag
// or release has to be given the x of the press it belongs to, because the event carries that
// position too.
class LinearSliderPresses : public ::testing::Test {
 protected:
  // 200 x 8: the track is x 4 to 162; the framework's thumb radius is 4, so
  // presses count from x 2 to 163.
  LinearSliderPresses() { slider.setBounds(0, 0, 200, 8); }

  void press(float x) { slider.mouseDown(mouseEvent(slider, {x, 4.0f}, {x, 4.0f})); }
  void drag(float fromX, float toX) { slider.mouseDrag(mouseEvent(slider, {toX, 4.0f}, {fromX, 4.0f})); }
  void release(float fromX, float atX) { slider.mouseUp(mouseEvent(slider, {atX, 4.0f}, {fromX, 4.0f})); }

  // Maps a position on the track to the default range of 0 to 100. Clamping is needed because
  // presses count slightly beyond the track: x 2 would give about -1.3 and x 163 about 100.6.
  static double valueAt(float x) { return juce::jlimit(0.0, 100.0, (x - 4.0) / 158.0 * 100.0); }

  LinearSlider slider{SliderParameterSet{}};
};

TEST_F(LinearSliderPresses, PressesOnTheTrackMoveTheValueOthersAreIgnored) {
  struct Case {
    float x;
    bool moves;
  };
  for (const auto& c : {Case{1.0f, false}, Case{2.0f, true}, Case{83.0f, true}, Case{163.0f, true}, Case{164.0f, false},
                        Case{180.0f, false}, Case{199.0f, false}}) {
    SCOPED_TRACE(c.x);
    // Each case starts again from 20, a value that none of the accepted presses produces, so an
    // ignored press is recognised by the value staying there.
    slider.setValue(20.0);
    press(c.x);
    release(c.x, c.x);
    EXPECT_DOUBLE_EQ(slider.getValue(), c.moves ? valueAt(c.x) : 20.0);
  }
  // Written out as a fixed number to check valueAt itself: (83 - 4) / 158 is exactly one half.
  press(83.0f);
  EXPECT_DOUBLE_EQ(slider.getValue(), 50.0);
}

// The first gesture leaves the slider with the state of a finished drag. The second press lands in
// the value box and must not let the following drag use that old state, which would move the value
// to about 22.8, the one for x 40.
TEST_F(LinearSliderPresses, AnIgnoredPressDoesNotDragAfterAnEarlierPress) {
  press(83.0f);
  drag(83.0f, 100.0f);
  release(83.0f, 100.0f);
  ASSERT_DOUBLE_EQ(slider.getValue(), valueAt(100.0f));

  press(180.0f);
  drag(180.0f, 40.0f);
  release(180.0f, 40.0f);
  EXPECT_DOUBLE_EQ(slider.getValue(), valueAt(100.0f));
}

TEST(LinearSliderTest, DrawsTrackValueBarFromZeroAndThumb) {
  SliderParameterSet set;
  set.fillbarThickness = 2.0f;
  LinearSlider slider(set);
  slider.setBounds(0, 0, 200, 8);
  slider.setValue(50.0);
  RecordingGraphics recording(200, 8);
  recording.paint(slider);

  std::vector<RecordingGraphics::Operation> shapes;
  for (const auto& op : recording.fills())
    if (op.kind == RecordingGraphics::Operation::Kind::fillPath) shapes.push_back(op);
  // Track, bar and thumb are painted first and in this order, which the indices below rely on.
  // Further shapes after them are allowed.
  ASSERT_GE(shapes.size(), 3u);
  // The track spans the slider bounds (x 4 to 162) one pixel high round y 4.
  EXPECT_EQ(shapes[0].colour(), juce::Colour{0xff4b4b4b});
  EXPECT_EQ(shapes[0].pathInComponent().getBounds(), juce::Rectangle<float>(4.0f, 3.5f, 158.0f, 1.0f));
  ASSERT_TRUE(shapes[1].fill.isGradient());
  EXPECT_EQ(shapes[1].fill.gradient->getColour(0), set.color1);
  EXPECT_EQ(shapes[1].fill.gradient->point1.x, 4.0f);
  EXPECT_EQ(shapes[1].fill.gradient->point2.x, 162.0f);
  // At 50 the bar covers half the track, 79 of 158 pixels, and its thickness of 2 is centred on y
  // 4. The thumb, 8 pixels wide, is centred on the bar's end at x 4 + 79 = 83 and so starts at 79.
  EXPECT_EQ(shapes[1].pathInComponent().getBounds(), juce::Rectangle<float>(4.0f, 3.0f, 79.0f, 2.0f));
  EXPECT_EQ(shapes[2].colour(), juce::Colour{0xffd6d6d6});
  EXPECT_EQ(shapes[2].pathInComponent().getBounds(), juce::Rectangle<float>(79.0f, 0.0f, 8.0f, 8.0f));

  slider.setValue(0.0);
  RecordingGraphics atMinimum(200, 8);
  atMinimum.paint(slider);
  for (const auto& bar : gradientFills(atMinimum)) EXPECT_TRUE(bar.pathInComponent().getBounds().isEmpty());
}

// ---- Value field ----------------------------------------------------------------

TEST(ValueFieldTest, OutlineGradientFollowsTheDirection) {
  const juce::Colour first{0xff00ffa5};
  const juce::Colour second{0xff0000ff};
  // The outline is the field less 1.375 on every side: 1.375 to 98.625 by 1.375 to 28.625.
  struct Case {
    // 1 means top to bottom. 0 runs left to right, and so does a number without a meaning of its
    // own, such as 7.
    std::int32_t direction;
    bool vertical;
    float from, to;
  };
  for (const auto& c :
       {Case{0, false, 1.375f, 98.625f}, Case{1, true, 1.375f, 28.625f}, Case{7, false, 1.375f, 98.625f}}) {
    SCOPED_TRACE(c.direction);
    ValueFieldParameterSet set;
    set.color1 = first;
    set.color2 = second;
    set.gradientDirection = c.direction;
    ValueField field(set);
    field.setBounds(0, 0, 100, 30);
    RecordingGraphics recording(100, 30);
    recording.paint(field);

    const auto outlines = gradientFills(recording);
    ASSERT_EQ(outlines.size(), 1u);
    const auto& gradient = *outlines[0].fill.gradient;
    EXPECT_EQ(gradient.getColour(0), first);
    EXPECT_EQ(gradient.getColour(gradient.getNumColours() - 1), second);
    // These swap the axes for the vertical case, so one set of checks covers both directions: the
    // gradient runs along one axis and stays constant across the other.
    const auto along = [&](juce::Point<float> p) { return c.vertical ? p.y : p.x; };
    const auto across = [&](juce::Point<float> p) { return c.vertical ? p.x : p.y; };
    EXPECT_EQ(along(gradient.point1), c.from);
    EXPECT_EQ(along(gradient.point2), c.to);
    EXPECT_EQ(across(gradient.point1), across(gradient.point2));
    const auto bounds = outlines[0].pathInComponent().getBounds();
    // The painted stroke reaches 0.375 pixels beyond the outline at 1.375, so it begins at 1 and
    // ends at 99.
    EXPECT_NEAR(bounds.getX(), 1.0f, 0.01f);
    EXPECT_NEAR(bounds.getRight(), 99.0f, 0.01f);
  }

  // The same properties changed after construction have to show in the next painting. The colours
  // are passed in swapped order to tell them from the defaults.
  ValueField field{ValueFieldParameterSet{}};
  field.setBounds(0, 0, 100, 30);
  field.setGradientDirection(1);
  field.setColours(second, first);
  RecordingGraphics recording(100, 30);
  recording.paint(field);
  const auto outlines = gradientFills(recording);
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0].fill.gradient->getColour(0), second);
  EXPECT_EQ(outlines[0].fill.gradient->point2.y, 28.625f);
}

TEST(ValueFieldTest, ShowsItsTextInTheTextColourAndOpensTheEditorOnADoubleClickAnywhere) {
  ValueFieldParameterSet set;
  set.textColor = red;
  ValueField field(set);
  field.setBounds(0, 0, 80, 20);
  field.setValue(-12.5);
  auto& box = valueBoxOf(field);
  // The box covers the entire field, so there is no place left where a double click would reset
  // the value, unlike on a knob.
  EXPECT_EQ(box.getBounds(), field.getLocalBounds());
  EXPECT_EQ(box.getText(), "-12.50");
  EXPECT_EQ(box.findColour(juce::Label::textColourId), red);
  EXPECT_EQ(box.findColour(juce::Label::textWhenEditingColourId), red);

  doubleClick(field, {1.0f, 1.0f});
  ASSERT_TRUE(box.isBeingEdited());
  EXPECT_EQ(box.getCurrentTextEditor()->getText(), "-12.50");
  box.hideEditor(true);
  EXPECT_DOUBLE_EQ(field.getValue(), -12.5);
}

// setTextColour acts on the box that exists at that moment and is not remembered. Called before
// there is a box it has no effect, and a box created later gets the colour given to the
// constructor. Code that changes the slider's style therefore has to set the colour again.
TEST(ValueFieldTest, TextColourChangesOnlyTheCurrentValueBox) {
  // Also has to equal the default text colour of ValueFieldParameterSet, since the last check
  // compares a default field against it.
  const juce::Colour constructed{0xff00ffa5};
  const juce::Colour blue{0xff0000ff};

  juce::Slider plain;
  ValueFieldLookAndFeel lookAndFeel(constructed, 14.0f, 2);
  lookAndFeel.setTextColour(blue);
  std::unique_ptr<juce::Label> box(lookAndFeel.createSliderTextBox(plain));
  EXPECT_EQ(box->findColour(juce::Label::textColourId), constructed);
  lookAndFeel.setTextColour(blue);
  EXPECT_EQ(box->findColour(juce::Label::textColourId), blue);
  EXPECT_EQ(box->findColour(juce::Label::textWhenEditingColourId), blue);

  ValueField field{ValueFieldParameterSet{}};
  field.setTextColour(blue);
  EXPECT_EQ(valueBoxOf(field).findColour(juce::Label::textColourId), blue);
  // A new style brings a new box, in the constructor's colour.
  field.setSliderStyle(juce::Slider::LinearHorizontal);
  EXPECT_EQ(valueBoxOf(field).findColour(juce::Label::textColourId), constructed);
}

// ---- Rotary slider --------------------------------------------------------------

TEST(RotarySliderTest, DrawsDiscOutlineValueArcAndThumbDimmedWhenDisabled) {
  struct Case {
    bool enabled;
    juce::Colour arc, thumb;
  };
  for (const auto& c : {Case{true, juce::Colour{0xff02e9e5}, juce::Colour{0xffffffff}},
                        Case{false, juce::Colour{0xff0a8a86}, juce::Colour{0xffffffff}.withBrightness(0.67f)}}) {
    SCOPED_TRACE(c.enabled);
    RotarySlider slider{{}};
    slider.setBounds(0, 0, 100, 100);
    slider.setValue(0.5);
    slider.setEnabled(c.enabled);
    // Colours of the slider component itself are not used.
    slider.setColour(juce::Slider::thumbColourId, red);
    RecordingGraphics recording(100, 100);
    recording.paint(slider);

    const auto fills = recording.fills();
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[0].colour(), juce::Colour{0xff000000});
    EXPECT_EQ(fills[1].colour(), juce::Colour{0xff0e605d});
    EXPECT_EQ(fills[2].colour(), c.arc);
    EXPECT_EQ(fills[3].colour(), c.thumb);
    // Halfway along 206 to 514 degrees is straight up, on the arc of radius
    // 84 / 2 - 2.5 round the centre.
    const auto thumb = fills[3].pathInComponent().getBounds();
    // The thumb sits at radius 42 - 2.5 = 39.5 straight above the centre, so its y is 50 - 39.5 =
    // 10.5.
    EXPECT_NEAR(thumb.getCentreX(), 50.0f, 0.01f);
    EXPECT_NEAR(thumb.getCentreY(), 10.5f, 0.01f);
    EXPECT_NEAR(thumb.getWidth(), 16.0f, 0.01f);
  }
}

// ---- All controls -----------------------------------------------------------------

TEST(SliderTest, AValueThatIsNotANumberStillPaintsWithinTheControl) {
  // All four controls take the same path through their common juce::Slider base: set a value that
  // is not a number, paint, and check that no fill reaches more than one pixel outside. A position
  // computed from such a value would otherwise end up in the drawing coordinates.
  Knob knob{KnobParameterSet{}};
  LinearSlider linear{SliderParameterSet{}};
  ValueField field{ValueFieldParameterSet{}};
  RotarySlider rotary{{}};
  for (juce::Slider* slider : std::initializer_list<juce::Slider*>{&knob, &linear, &field, &rotary}) {
    SCOPED_TRACE(typeid(*slider).name());
    slider->setBounds(0, 0, 100, 60);
    slider->setValue(static_cast<double>(nan));
    RecordingGraphics recording(100, 60);
    recording.paint(*slider);
    for (const auto& op : recording.fills())
      EXPECT_TRUE(juce::Rectangle<float>(-1.0f, -1.0f, 102.0f, 62.0f).contains(op.bounds)) << op.bounds.toString();
  }
  EXPECT_EQ(valueBoxOf(knob).getText(), "nan");
}

}  // namespace
}  // namespace corvx::corvUI
