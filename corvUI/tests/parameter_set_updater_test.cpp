/*
 * Checks that applying a parameter set to an existing widget has the same outcome as building the
 * widget from that set. ComponentFactory makes the widgets, ParameterSetUpdater changes them, and
 * RecordingGraphics turns each into a list of drawing operations that can be compared. A
 * parameterised test runs this comparison for one widget type after another. Single tests then
 * look at state that a drawing does not reveal, Slider sets on a Knob and a ValueField, repaints
 * of a toggle, sets that must change nothing or throw, and one updater serving two widgets.
 */
#include <corvUI/ComponentFactory.h>
#include <corvUI/ParameterSetUpdater.h>

#include <corvUI/Fonts.h>
#include <corvUI/core/ComponentTypeHandler.h>
#include <corvUI/core/ParameterSets.h>
#include <corvUI/internal/ToggleButtons.h>
#include <corvUI/widgets/DropDownMenu.h>
#include <corvUI/widgets/Knob.h>
#include <corvUI/widgets/Label.h>
#include <corvUI/widgets/Meter.h>
#include <corvUI/widgets/NumberFormatting.h>
#include <corvUI/widgets/TextButton.h>
#include <corvUI/widgets/TextField.h>
#include <corvUI/widgets/ValueField.h>
#include <gtest/gtest.h>

#include "RecordingGraphics.h"

#include <any>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace corvx::corvUI {
namespace {

using testsupport::RecordingGraphics;
using Operation = RecordingGraphics::Operation;

// A widget of the type at its default size, built by the factory from the set.
std::unique_ptr<juce::Component> makeWidget(const std::string& typeName, const std::any& parameterSet) {
  // The type name selects both the default size and the class the factory builds, so a live widget
  // and one built from a set have equal bounds and their drawings can be compared.
  const auto size = ComponentTypeHandler().getDefaultSize(typeName);
  core::ComponentDescription description;
  description.uuid = "{00000000-0000-0000-0000-000000000001}";
  description.typeName = typeName;
  description.bounds = {0, 0, size.first, size.second};
  description.parameterSet = parameterSet;
  description.isVisible = true;
  return ComponentFactory().createComponent(description);
}

std::unique_ptr<juce::Component> makeDefaultWidget(const std::string& typeName) {
  return makeWidget(typeName, ComponentTypeHandler().createDefaultParameterSet(typeName));
}

std::vector<Operation> drawing(juce::Component& component) {
  // The recording has the size of the component, with at least one pixel each way, so a component
  // without an area still gives a valid image.
  RecordingGraphics recording(juce::jmax(1, component.getWidth()), juce::jmax(1, component.getHeight()));
  recording.paint(component);
  return recording.operations();
}

bool near(juce::Rectangle<float> a, juce::Rectangle<float> b) {
  // Bounds are results of float transforms, so they may differ by a thousandth of a pixel. The
  // other fields that sameDrawing compares must match exactly.
  constexpr float tolerance = 1.0e-3f;
  return std::abs(a.getX() - b.getX()) <= tolerance && std::abs(a.getY() - b.getY()) <= tolerance &&
         std::abs(a.getWidth() - b.getWidth()) <= tolerance && std::abs(a.getHeight() - b.getHeight()) <= tolerance;
}

// Same operations in the same order, at the same places, of the same shapes,
// with the same fills, glyphs and fonts.
::testing::AssertionResult sameDrawing(const std::vector<Operation>& actual, const std::vector<Operation>& expected) {
  // The sizes are compared first because the loop uses one index for both lists; a shorter
  // expected list would otherwise be read past its end.
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure() << actual.size() << " operations, expected " << expected.size();
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const auto& a = actual[i];
    const auto& e = expected[i];
    // A rectangle list, line or image takes part only through its kind, bounds and fill. The
    // message prints places and colours, so if those look equal, the difference lies in the kind,
    // path, glyph, font or another part of the fill.
    if (a.kind != e.kind || !near(a.bounds, e.bounds) || a.path != e.path || a.fill != e.fill || a.glyph != e.glyph ||
        a.font != e.font)
      return ::testing::AssertionFailure()
             << "operation " << i << " at " << a.bounds.toString() << " in " << a.colour().toString() << ", expected "
             << e.bounds.toString() << " in " << e.colour().toString();
  }
  return ::testing::AssertionSuccess();
}

// The channels are alpha, red, green, blue from the top byte down: 0xffff0000 is opaque red.
juce::Colour colour(std::uint32_t argb) { return juce::Colour(argb); }

// ---- Every kind of set, reapplied ------------------------------------------------

TextButtonParameterSet changedTextButtonSet() {
  // The nine colours all differ, so a setter that took the colour of another state or part would
  // give a different value. The hover and click colours do not show in a widget that no mouse
  // event has reached.
  TextButtonParameterSet set;
  set.buttonText = "Apply";
  set.font = heeboLightTypeface();
  set.fontBodyHeight = 11.0f;
  set.textColor = colour(0xff102030);
  set.hoverStateTextColor = colour(0xff112233);
  set.clickStateTextColor = colour(0xff123456);
  set.backgroundColor = colour(0xff405060);
  set.hoverStateBackgroundColor = colour(0xff415263);
  set.clickStateBackgroundColor = colour(0xff425466);
  set.borderColor = colour(0xff708090);
  set.hoverStateBorderColor = colour(0xff718293);
  set.clickStateBorderColor = colour(0xff728496);
  return set;
}

LabelParameterSet changedLabelSet() {
  // The hover colour 0xffa1b2c3 is read back after a simulated mouseEnter in a later test, so the
  // two places must change together.
  LabelParameterSet set;
  set.text = "Threshold";
  set.textColor = colour(0xffa0b0c0);
  set.hoverStateTextColor = colour(0xffa1b2c3);
  set.clickStateTextColor = colour(0xffa2b4c6);
  set.font = heeboRegularTypeface();
  set.fontBodyHeight = 12.0f;
  set.textAlignment = findTextAlignment("Right");
  return set;
}

TextFieldParameterSet changedTextFieldSet() {
  // The state test further down reads back the texts, the read-only and multi-line flags, the line
  // spacing and the alignment, and spells these values out again.
  TextFieldParameterSet set;
  set.hintText = "Type here";
  set.text = "Written";
  set.font = heeboLightTypeface();
  set.fontBodyHeight = 20.0f;
  set.textColor = colour(0xff203040);
  set.backgroundColor = colour(0xff506070);
  set.hoverStateBackgroundColor = colour(0xff516273);
  set.clickStateBackgroundColor = colour(0xff526476);
  set.textAlignment = findTextAlignment("Left");
  set.isReadOnly = true;
  set.isMultiLine = true;
  set.lineSpacing = 1.5f;
  set.showOutline = false;
  return set;
}

// The values are given by position: text when on, text when off, font height. Swapping the two
// strings would still compile.
TextToggleParameterSet changedTextToggleSet() { return {"Shown", "Hidden", 11.0f}; }

// By position: font height, decimal count, fill bar thickness, color1, color2. The Knob test below
// checks all five one by one.
SliderParameterSet changedSliderSet() { return {12.0f, 2, 5.0f, colour(0xffff0000), colour(0xff00ff00)}; }

KnobParameterSet changedKnobSet() {
  // Kilo units and four digits decide the value text, while the segment count and the background
  // colour are settings that a Slider set does not carry. Later tests rely on both groups.
  KnobParameterSet set;
  set.fontBodyHeight = 13.0f;
  set.decimalCount = 1;
  set.fillbarThickness = 8.0f;
  set.color1 = colour(0xffff8000);
  set.color2 = colour(0xff0080ff);
  set.backgroundColor = colour(0xff202020);
  set.showKiloUnits = true;
  set.numberOfDigits = 4;
  set.segmentCount = 6;
  return set;
}

MeterParameterSet changedMeterSet() { return {colour(0xffff00ff), colour(0xff800000), colour(0xff008000)}; }

PanelParameterSet changedPanelSet() { return {colour(0xff304050), colour(0xff605040), 1, 12.0f}; }

ValueFieldParameterSet changedValueFieldSet() {
  return {colour(0xffff4000), colour(0xff0040ff), 1, colour(0xffe0e000), 10.0f, 3};
}

DropDownMenuParameterSet changedDropDownMenuSet() {
  // Each colour has its own value, counting up byte by byte from 0x010203, so a mix-up between any
  // two of them changes the result.
  DropDownMenuParameterSet set;
  set.fontBodyHeight = 12.0f;
  set.borderThickness = 2.0f;
  set.fontColor = colour(0xff010203);
  set.hoverStateHeaderFontColor = colour(0xff040506);
  set.clickStateHeaderFontColor = colour(0xff070809);
  set.arrowColor = colour(0xff0a0b0c);
  set.hoverStateArrowColor = colour(0xff0d0e0f);
  set.clickStateArrowColor = colour(0xff101112);
  set.borderColor = colour(0xff131415);
  set.hoverStateHeaderBorderColor = colour(0xff161718);
  set.clickStateHeaderBorderColor = colour(0xff191a1b);
  set.backgroundColor = colour(0xff1c1d1e);
  set.selectionBackgroundColor = colour(0xff1f2021);
  return set;
}

// One row of the parameterised test: the type to build, the set to apply and the state to put both
// widgets in before they are drawn.
struct ReapplyCase {
  std::string typeName;
  // Made when the test runs: fonts come from the registry, which must not be
  // built while the test program's statics are.
  std::any (*makeChangedSet)();
  // Puts the widget into a state in which all of its set shows.
  std::function<void(juce::Component&)> prepare;
};

// GoogleTest finds this overload by its argument type and uses it to print a parameter; without it
// a failure would show the raw bytes of the struct.
void PrintTo(const ReapplyCase& reapplyCase, std::ostream* os) { *os << reapplyCase.typeName; }

// Live and built widget get the same call, so a difference in their drawings comes from the set
// and not from the value. The reference cast throws std::bad_cast if the widget is not a
// juce::Slider.
void setSliderValue(juce::Component& component) { dynamic_cast<juce::Slider&>(component).setValue(1234.5); }

void setMeterLevels(juce::Component& component) {
  auto& meter = dynamic_cast<Meter&>(component);
  // Three different levels, rising from 0.6 to 0.9, so that no two of them coincide.
  meter.setLevel(0.6f);
  meter.setSecondaryLevel(0.8f);
  meter.setPeakLevel(0.9f);
}

void selectMenuItem(juce::Component& component) {
  auto& menu = dynamic_cast<DropDownMenu&>(component);
  // The item has to be added first: index 0 can only select an entry that exists.
  menu.addItem("First", 1);
  menu.setSelectedIndex(0, juce::dontSendNotification);
}

void toggleOn(juce::Component& component) {
  dynamic_cast<juce::Button&>(component).setToggleState(true, juce::dontSendNotification);
}

// The test calls prepare for every row, and calling an empty std::function would throw, so rows
// that need no preparation name this function instead.
void leaveAsItIs(juce::Component& /*component*/) {}

// Has no members of its own; it ties the parameter type to the suite name that TEST_P and the
// instantiation share.
class ReapplyingASet : public ::testing::TestWithParam<ReapplyCase> {};

// The updater and the constructor must agree: a widget built with its
// defaults and given the set afterwards draws exactly like one built from it.
TEST_P(ReapplyingASet, MakesALiveWidgetDrawLikeOneBuiltFromTheSet) {
  const auto& param = GetParam();
  const auto live = makeDefaultWidget(param.typeName);
  const auto changedSet = param.makeChangedSet();
  const auto built = makeWidget(param.typeName, changedSet);
  // Both widgets are prepared before the update, so the updater has to work on a widget that
  // already has a value, a selection or a toggle state.
  param.prepare(*live);
  param.prepare(*built);
  const auto expected = drawing(*built);
  // Guards the test itself: if the set drew like the defaults, the comparison below would pass
  // even with an updater that did nothing.
  ASSERT_FALSE(sameDrawing(drawing(*live), expected)) << "the changed set does not show";

  ParameterSetUpdater().update(changedSet, *live);
  EXPECT_TRUE(sameDrawing(drawing(*live), expected));
}

// The lambdas capture nothing, which lets them convert to the plain function pointer in
// ReapplyCase. The type name also becomes the last part of the test name, as in
// EveryKind/ReapplyingASet.MakesALiveWidgetDrawLikeOneBuiltFromTheSet/Knob. GoogleTest requires
// these names to be unique, so a second row for the same type needs another naming scheme.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ReapplyingASet,
    ::testing::Values(ReapplyCase{"TextButton", [] { return std::any(changedTextButtonSet()); }, leaveAsItIs},
                      ReapplyCase{"Label", [] { return std::any(changedLabelSet()); }, leaveAsItIs},
                      ReapplyCase{"TextField", [] { return std::any(changedTextFieldSet()); }, leaveAsItIs},
                      ReapplyCase{"TextToggle", [] { return std::any(changedTextToggleSet()); }, toggleOn},
                      ReapplyCase{"OutlinedTextToggle", [] { return std::any(changedTextToggleSet()); }, leaveAsItIs},
                      ReapplyCase{"VisualizerToggle", [] { return std::any(changedTextToggleSet()); }, toggleOn},
                      ReapplyCase{"LinearSlider", [] { return std::any(changedSliderSet()); }, setSliderValue},
                      ReapplyCase{"Knob", [] { return std::any(changedKnobSet()); }, setSliderValue},
                      ReapplyCase{"Meter", [] { return std::any(changedMeterSet()); }, setMeterLevels},
                      ReapplyCase{"Panel", [] { return std::any(changedPanelSet()); }, leaveAsItIs},
                      ReapplyCase{"ValueField", [] { return std::any(changedValueFieldSet()); }, setSliderValue},
                      ReapplyCase{"DropDownMenu", [] { return std::any(changedDropDownMenuSet()); }, selectMenuItem}),
    [](const auto& info) { return info.param.typeName; });

// Reads properties back through getters, since a single still drawing cannot tell, for instance,
// whether a field is read-only or which colour a label takes under the mouse.
TEST(ParameterSetUpdater, GivesTheWidgetsStateThatDrawingDoesNotShow) {
  ParameterSetUpdater updater;

  const auto field = makeDefaultWidget("TextField");
  updater.update(changedTextFieldSet(), *field);
  auto& textField = dynamic_cast<TextField&>(*field);
  EXPECT_EQ(textField.getText(), "Written");
  EXPECT_EQ(textField.getTextToShowWhenEmpty(), "Type here");
  EXPECT_TRUE(textField.isReadOnly());
  EXPECT_TRUE(textField.isMultiLine());
  EXPECT_FLOAT_EQ(textField.getLineSpacing(), 1.5f);
  // The alignment called "Left" in the set arrives as centredLeft, which is also centred
  // vertically.
  EXPECT_EQ(textField.getJustificationType(), juce::Justification(juce::Justification::centredLeft));

  // The hover and click colours show only from the next mouse event on.
  const auto label = makeDefaultWidget("Label");
  updater.update(changedLabelSet(), *label);
  // The event is built by hand and passed straight to mouseEnter, so no window or real pointer
  // movement is needed. The label is both the component the event is for and the one it came from.
  const juce::MouseEvent enter(juce::Desktop::getInstance().getMainMouseSource(), {1.0f, 1.0f}, juce::ModifierKeys(),
                               0.0f, 0.0f, 0.0f, 0.0f, 0.0f, label.get(), label.get(), juce::Time(), {1.0f, 1.0f},
                               juce::Time(), 0, false);
  label->mouseEnter(enter);
  EXPECT_EQ(label->findColour(juce::Label::textColourId), colour(0xffa1b2c3));

  const auto knob = makeDefaultWidget("Knob");
  updater.update(changedKnobSet(), *knob);
  // The cast is to a reference, so a look-and-feel of another class throws and fails the test
  // rather than giving a null pointer.
  auto& knobLookAndFeel = dynamic_cast<KnobLookAndFeel&>(knob->getLookAndFeel());
  EXPECT_EQ(knobLookAndFeel.getSegmentCount(), 6u);
  EXPECT_EQ(knobLookAndFeel.getBackgroundColour(), colour(0xff202020));
  // Kilo units with four significant digits.
  EXPECT_EQ(dynamic_cast<Knob&>(*knob).getTextFromValue(1500.0), juce::String(formatWithKiloUnits(1500.0, 4)));
  // The line above only shows that knob and formatter agree; this one makes sure that the text
  // really is in kilo units.
  EXPECT_TRUE(dynamic_cast<Knob&>(*knob).getTextFromValue(1500.0).endsWith("k"));
}

// ---- A Slider set on the controls built on Slider ---------------------------------

TEST(ParameterSetUpdater, SliderSetOnAKnobChangesOnlyWhatTheSliderSettersSet) {
  // A Slider set covers five settings that a knob has too. The test applies one to a knob with
  // changed settings of its own and expects the five to be replaced and the others to be kept.
  KnobParameterSet knobSet = changedKnobSet();
  // The knob starts with 0 decimals, so the 2 read back below must come from the Slider set.
  knobSet.decimalCount = 0;
  const auto knob = makeWidget("Knob", knobSet);
  ParameterSetUpdater().update(changedSliderSet(), *knob);

  auto& lookAndFeel = dynamic_cast<KnobLookAndFeel&>(knob->getLookAndFeel());
  EXPECT_FLOAT_EQ(lookAndFeel.fontBodyHeight, 12.0f);
  EXPECT_EQ(lookAndFeel.decimalCount, 2u);
  EXPECT_FLOAT_EQ(lookAndFeel.fillbarThickness, 5.0f);
  EXPECT_EQ(lookAndFeel.color1, colour(0xffff0000));
  EXPECT_EQ(lookAndFeel.color2, colour(0xff00ff00));
  // The knob's own settings stay.
  EXPECT_EQ(lookAndFeel.getBackgroundColour(), colour(0xff202020));
  EXPECT_EQ(lookAndFeel.getSegmentCount(), 6u);
  // The value text still follows the knob's kilo units and four digits, although decimalCount is
  // now 2.
  EXPECT_EQ(dynamic_cast<Knob&>(*knob).getTextFromValue(1500.0), juce::String(formatWithKiloUnits(1500.0, 4)));
}

TEST(ParameterSetUpdater, SliderSetOnAValueFieldLeavesItsOutlineAndTextColour) {
  const auto field = makeDefaultWidget("ValueField");
  auto& valueField = dynamic_cast<ValueField&>(*field);
  RecordingGraphics before(36, 12);
  // Calling paint directly draws the field without its child components, so the comparison covers
  // only what the field paints itself. The size is the same for both recordings.
  valueField.paint(before.graphics());

  ParameterSetUpdater().update(changedSliderSet(), *field);

  auto& lookAndFeel = dynamic_cast<ValueFieldLookAndFeel&>(field->getLookAndFeel());
  EXPECT_FLOAT_EQ(lookAndFeel.fontBodyHeight, 12.0f);
  EXPECT_EQ(lookAndFeel.decimalCount, 2u);
  EXPECT_EQ(lookAndFeel.color1, colour(0xffff0000));
  RecordingGraphics after(36, 12);
  valueField.paint(after.graphics());
  EXPECT_TRUE(sameDrawing(after.operations(), before.operations()));
  // The pointer can be null, and ASSERT ends the test here before the next line dereferences it.
  ASSERT_NE(lookAndFeel.textBox.getComponent(), nullptr);
  // The widget was made with defaults and a Slider set has no text colour, so the default one is
  // expected.
  EXPECT_EQ(lookAndFeel.textBox->findColour(juce::Label::textColourId), ValueFieldParameterSet{}.textColor);
}

// ---- Text toggles ----------------------------------------------------------------

// Counts the repaints a component asks for while it is visible.
class RepaintCounter : public juce::CachedComponentImage {
 public:
  explicit RepaintCounter(int& counter) : count(counter) {}
  void paint(juce::Graphics& /*g*/) override {}
  // The comma expression counts first and then returns true, which tells JUCE to go on with the
  // repaint as usual. Partial repaints count the same way.
  bool invalidateAll() override { return ++count, true; }
  bool invalidate(const juce::Rectangle<int>& /*area*/) override { return ++count, true; }
  void releaseResources() override {}

 private:
  // Refers to a variable of the test, which must therefore outlive this object or remove it in
  // time.
  int& count;
};

// Applying a toggle set stores new texts and a new font height in the look-and-feel but asks for
// no repaint; whoever applies the set has to trigger that.
TEST(ParameterSetUpdater, TextToggleSetChangesTextsAndFontHeightWithoutARepaint) {
  const auto toggle = makeDefaultWidget("VisualizerToggle");
  int repaints = 0;
  // The toggle takes ownership of the counter, so the test never deletes it.
  toggle->setCachedComponentImage(new RepaintCounter(repaints));
  // Installing the counter repaints once.
  repaints = 0;

  ParameterSetUpdater().update(changedTextToggleSet(), *toggle);

  const auto& lookAndFeel = *dynamic_cast<internal::TextToggleBase&>(*toggle).lookAndFeel;
  EXPECT_EQ(lookAndFeel.onText, "Shown");
  EXPECT_EQ(lookAndFeel.offText, "Hidden");
  EXPECT_FLOAT_EQ(lookAndFeel.font.getHeightInPoints(), 11.0f);
  // The set carries a height but no typeface, so the font keeps its face.
  EXPECT_EQ(getFontName(lookAndFeel.font), "Heebo Medium");
  EXPECT_EQ(repaints, 0);
  // Shows that the counter does count; otherwise the zero above would prove nothing.
  toggle->repaint();
  EXPECT_EQ(repaints, 1);
  // Locals are destroyed in reverse order, so repaints would go before the toggle. Removing the
  // counter here keeps it from touching a dead variable.
  toggle->setCachedComponentImage(nullptr);
}

// NaN and infinity are both replaced by the height of a default set. Each pass uses a new toggle,
// so neither result depends on the other.
TEST(ParameterSetUpdater, TextToggleHeightThatIsNotFiniteGivesTheDefaultHeight) {
  for (const float height : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    const auto toggle = makeDefaultWidget("TextToggle");
    ParameterSetUpdater().update(TextToggleParameterSet{"A", "B", height}, *toggle);
    EXPECT_FLOAT_EQ(dynamic_cast<internal::TextToggleBase&>(*toggle).lookAndFeel->font.getHeightInPoints(),
                    TextToggleParameterSet{}.fontBodyHeight);
  }
}

// ---- Sets that change nothing, and failures ------------------------------------------

TEST(ParameterSetUpdater, EmptySetChangesNothing) {
  // An empty set is accepted for each of these types: no exception, and the same drawing as
  // before.
  for (const std::string typeName : {"Knob", "Label", "Separator", "TextToggle"}) {
    const auto widget = makeDefaultWidget(typeName);
    const auto before = drawing(*widget);
    ParameterSetUpdater().update(EmptyParameterSet{}, *widget);
    EXPECT_TRUE(sameDrawing(drawing(*widget), before)) << typeName;
  }
}

// The target's class is what counts, not a family likeness. A Slider set works on a Knob, as shown
// above, but throws on a RotarySlider, and a Knob set throws on a LinearSlider.
TEST(ParameterSetUpdater, SetForAnotherWidgetClassFailsWithBadCastAndChangesNothing) {
  struct Mismatch {
    // std::any lets sets of different types share one vector.
    std::any set;
    std::string typeName;
  };
  const std::vector<Mismatch> mismatches{
      {changedKnobSet(), "Label"},       {changedKnobSet(), "LinearSlider"},    {changedSliderSet(), "RotarySlider"},
      {changedLabelSet(), "TextButton"}, {changedTextToggleSet(), "CheckBox"},  {changedValueFieldSet(), "Knob"},
      {changedPanelSet(), "Meter"},      {changedMeterSet(), "Panel"},          {changedDropDownMenuSet(), "ComboBox"},
      {changedTextFieldSet(), "Label"},  {changedTextButtonSet(), "TextToggle"}};
  for (const auto& mismatch : mismatches) {
    const auto widget = makeDefaultWidget(mismatch.typeName);
    const auto before = drawing(*widget);
    EXPECT_THROW(ParameterSetUpdater().update(mismatch.set, *widget), std::bad_cast) << mismatch.typeName;
    // The cast has to fail before the first setter runs; a set applied halfway would show up here.
    EXPECT_TRUE(sameDrawing(drawing(*widget), before)) << mismatch.typeName;
  }
}

// An empty holder and a holder with a foreign type give different messages, and both leave the
// label's text alone.
TEST(ParameterSetUpdater, HolderWithoutASetFails) {
  const auto label = makeDefaultWidget("Label");
  const auto expectFailure = [&](const std::any& holder, const std::string& message) {
    // std::bad_cast is not a std::runtime_error, so it would escape this handler and fail the
    // test; only the exact message passes.
    try {
      ParameterSetUpdater().update(holder, *label);
      ADD_FAILURE() << "no exception for " << message;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  };
  expectFailure(std::any(), "empty parameter set");
  expectFailure(std::any(42), "unknown parameter set");
  expectFailure(std::any(std::string("Label")), "unknown parameter set");
  // This holder contains a pointer to type information, not a label set. The type of the held
  // object decides, whatever it points to.
  expectFailure(std::any(&typeid(LabelParameterSet)), "unknown parameter set");
  EXPECT_EQ(dynamic_cast<Label&>(*label).getText(), juce::String(LabelParameterSet{}.text));
}

TEST(ParameterSetUpdater, ServesAnyNumberOfWidgets) {
  const auto updater = ComponentFactory().createParameterSetUpdater();
  // Also stops the test if the factory returns null, before the pointer is used.
  ASSERT_NE(dynamic_cast<ParameterSetUpdater*>(updater.get()), nullptr);
  const auto first = makeDefaultWidget("Label");
  const auto second = makeDefaultWidget("Label");
  // Both calls go through one updater object, so the first must leave nothing behind that hinders
  // the second.
  updater->update(changedLabelSet(), *first);
  updater->update(changedLabelSet(), *second);
  EXPECT_EQ(dynamic_cast<Label&>(*first).getText(), "Threshold");
  EXPECT_EQ(dynamic_cast<Label&>(*second).getText(), "Threshold");
}

}  // namespace
}  // namespace corvx::corvUI
