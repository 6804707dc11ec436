/*
 * Exercises the label, text button, text field and separator, starting from default parameter sets
 * that are unpacked from std::any and altered where a test needs it. State is read back through
 * getters and look-and-feel objects, while appearance is read from the texts and fills that a
 * RecordingGraphics collects during painting. Hover and press are produced by calling mouse
 * handlers or look-and-feel functions directly, without a real pointer. Several tests run the same
 * value through the constructor and through the setter, since both must lead to the same result.
 */
#include <corvUI/Fonts.h>
#include <corvUI/Palette.h>
#include <corvUI/widgets/Label.h>
#include <corvUI/widgets/SeparatorComponent.h>
#include <corvUI/widgets/TextButton.h>
#include <corvUI/widgets/TextField.h>

#include <RecordingGraphics.h>

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace corvx::corvUI {
namespace {

using testsupport::RecordingGraphics;

// Together with infinity this is the input for the fallback tests of font heights and line
// spacing.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// Pure colours that differ from the defaults checked here, so a colour that was not applied is
// noticed.
const juce::Colour red{0xffff0000};
const juce::Colour green{0xff00ff00};
const juce::Colour blue{0xff0000ff};

// Compares the identity of the typeface objects and ignores height and style flags. It therefore
// answers whether two fonts share one loaded typeface, not whether they look alike.
bool sameTypeface(const juce::Font& a, const juce::Font& b) {
  return a.getTypefacePtr().get() == b.getTypefacePtr().get();
}

// Compares position and size one by one with an absolute tolerance, because stroked outlines pick
// up small rounding errors. A coordinate that is not a number makes the result false.
bool near(juce::Rectangle<float> a, juce::Rectangle<float> b, float tolerance = 1.0e-3f) {
  return std::abs(a.getX() - b.getX()) <= tolerance && std::abs(a.getY() - b.getY()) <= tolerance &&
         std::abs(a.getWidth() - b.getWidth()) <= tolerance && std::abs(a.getHeight() - b.getHeight()) <= tolerance;
}

// Paints the component once at its current size and returns what was written, in painting order.
// The component needs a size first, and each call paints again, so the result reflects the state
// at the time of the call.
std::vector<RecordingGraphics::DrawnText> textsOf(juce::Component& component) {
  RecordingGraphics recorder(component.getWidth(), component.getHeight());
  recorder.paint(component);
  return recorder.texts();
}

// A mouse event of the main mouse source at the centre of the component, as
// JUCE hands it to the component's handlers.
juce::MouseEvent mouseEventOn(juce::Component& component, bool buttonDown) {
  const auto now = juce::Time::getCurrentTime();
  const auto centre = component.getLocalBounds().getCentre().toFloat();
  // An event for a release carries no button, as the button is already up by then. Enter and exit
  // use the same form.
  const auto modifiers = buttonDown ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
  return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), centre, modifiers,
                          juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                          juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                          juce::MouseInputSource::defaultTiltY, &component, &component, now, centre, now, 1, false);
}

// ---------------------------------------------------------------------------
// Label

LabelParameterSet defaultLabelSet() { return std::any_cast<LabelParameterSet>(defaultLabelParameterSet()); }

// Pins the defaults that layouts without settings of their own depend on. The height is read in
// points, the unit of the parameter set, and not in JUCE's own height measure.
TEST(LabelTest, DefaultSetShowsSampleTextInWhiteHeeboRegularLeftAligned) {
  Label label(defaultLabelSet());
  label.setSize(200, 30);

  EXPECT_EQ(label.getText(), "Sample text");
  EXPECT_EQ(label.findColour(juce::Label::textColourId), juce::Colour(0xffffffff));
  EXPECT_EQ(getFontName(label.getFont()), "Heebo Regular");
  EXPECT_NEAR(label.getFont().getHeightInPoints(), 16.0f, 1.0e-3f);
  EXPECT_EQ(label.getJustificationType(), juce::Justification(juce::Justification::centredLeft));
  EXPECT_FALSE(label.isEditableOnSingleClick());
  EXPECT_FALSE(label.isEditableOnDoubleClick());

  RecordingGraphics recorder(200, 30);
  recorder.paint(label);
  // Background and outline are transparent: only the text draws.
  EXPECT_TRUE(recorder.fills().empty());
  const auto texts = recorder.texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Sample text");
  EXPECT_EQ(texts[0].colour(), juce::Colour(0xffffffff));
  EXPECT_TRUE(sameTypeface(texts[0].font, heeboRegularTypeface()));
  // Only a loose bound: it separates left alignment from centring in a label of 200 pixels without
  // depending on the exact border.
  EXPECT_LT(texts[0].bounds.getX(), 10.0f);
}

// The steps build on each other and have to run in this order. After the release the hover colour
// returns and not the rest colour, since the pointer has not left yet.
TEST(LabelTest, TextColourFollowsEnterPressReleaseAndExit) {
  auto set = defaultLabelSet();
  set.textColor = red;
  set.hoverStateTextColor = green;
  set.clickStateTextColor = blue;
  Label label(set);
  label.setSize(200, 30);

  struct Step {
    const char* event;
    // Handlers are named through the juce::Component base; being virtual, they still reach the
    // label's own versions.
    void (juce::Component::*handler)(const juce::MouseEvent&);
    bool buttonDown;
    juce::Colour shown;
  };
  const Step steps[] = {
      {"enter", &juce::Component::mouseEnter, false, green},
      {"down", &juce::Component::mouseDown, true, blue},
      {"up", &juce::Component::mouseUp, false, green},
      {"exit", &juce::Component::mouseExit, false, red},
  };
  EXPECT_EQ(label.findColour(juce::Label::textColourId), red);
  for (const auto& step : steps) {
    SCOPED_TRACE(step.event);
    (static_cast<juce::Component&>(label).*step.handler)(mouseEventOn(label, step.buttonDown));
    // The colour is taken from the painted text, so a handler that changed the colour id but left
    // the drawing as it was would fail.
    const auto texts = textsOf(label);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].colour(), step.shown);
  }
}

// The label keeps a single current colour that the mouse handlers replace. Setting the hover
// colour while hovering only stores it, so white stays until the next event, whereas the rest
// colour is put in place at once, even though the pointer is still over the label.
TEST(LabelTest, HoverAndClickColoursShowFromTheNextMouseEventWhileTheRestColourShowsAtOnce) {
  Label label(defaultLabelSet());
  label.mouseEnter(mouseEventOn(label, false));

  label.setHoverStateTextColour(green);
  label.setClickStateTextColour(blue);
  EXPECT_EQ(label.findColour(juce::Label::textColourId), juce::Colour(0xffffffff));
  label.mouseDown(mouseEventOn(label, true));
  EXPECT_EQ(label.findColour(juce::Label::textColourId), blue);
  label.mouseUp(mouseEventOn(label, false));
  EXPECT_EQ(label.findColour(juce::Label::textColourId), green);

  label.setTextColour(red);
  EXPECT_EQ(label.findColour(juce::Label::textColourId), red);
  // One more enter and exit shows that the new rest colour was also stored and not merely
  // displayed.
  label.mouseEnter(mouseEventOn(label, false));
  label.mouseExit(mouseEventOn(label, false));
  EXPECT_EQ(label.findColour(juce::Label::textColourId), red);
}

TEST(LabelTest, SetTextChangesTheTextWithoutNotifying) {
  // Counts synchronous change messages. It must be removed before the test ends: it is declared
  // after the label and so is destroyed first, which would leave the label with a dangling
  // pointer.
  struct CountingListener : juce::Label::Listener {
    void labelTextChanged(juce::Label*) override { ++changes; }
    int changes = 0;
  };
  Label label(defaultLabelSet());
  CountingListener listener;
  label.addListener(&listener);
  // The form with one argument changes the text silently, so filling in a label from code does not
  // look like an edit by the user.
  label.setText("Gain");
  EXPECT_EQ(label.getText(), "Gain");
  EXPECT_EQ(listener.changes, 0);
  // The framework's own form still notifies.
  label.setText("Mix", juce::sendNotificationSync);
  EXPECT_EQ(listener.changes, 1);
  label.removeListener(&listener);
}

TEST(LabelTest, FontSettersKeepTheOtherHalfOfTheFont) {
  Label label(defaultLabelSet());
  // The order in which a layout's set is applied again: height, then font.
  label.setFontHeight(12.0f);
  // The font returned by findFont brings a height of its own. setFont takes only the typeface from
  // it and keeps the 12 points set before, which is why height and font can be set in either
  // order.
  label.setFont(findFont("Lato Medium"));
  EXPECT_EQ(getFontName(label.getFont()), "Lato Medium");
  EXPECT_NEAR(label.getFont().getHeightInPoints(), 12.0f, 1.0e-3f);

  label.setFontHeight(20.0f);
  EXPECT_EQ(getFontName(label.getFont()), "Lato Medium");
  EXPECT_NEAR(label.getFont().getHeightInPoints(), 20.0f, 1.0e-3f);
}

// The constructor and the setter both have to replace such a height with 16 points, since it would
// otherwise reach the text layout.
TEST(LabelTest, AHeightThatIsNotFiniteGivesTheDefaultHeight) {
  for (const float height : {nan, infinity, -infinity}) {
    SCOPED_TRACE(height);
    auto set = defaultLabelSet();
    set.fontBodyHeight = height;
    Label label(set);
    EXPECT_NEAR(label.getFont().getHeightInPoints(), 16.0f, 1.0e-3f);

    // Moves away from the default first. A setter that simply ignored the bad height would stay at
    // 30 and fail.
    label.setFontHeight(30.0f);
    label.setFontHeight(height);
    EXPECT_NEAR(label.getFont().getHeightInPoints(), 16.0f, 1.0e-3f);
    label.setSize(100, 20);
    EXPECT_EQ(textsOf(label).size(), 1u);
  }
}

// Alignment names affect only the horizontal direction; the text stays vertically centred in each
// case, so Right becomes centredRight.
TEST(LabelTest, AlignmentComesFromTheTextAlignment) {
  auto set = defaultLabelSet();
  set.textAlignment = findTextAlignment("Right");
  Label label(set);
  EXPECT_EQ(label.getJustificationType(), juce::Justification(juce::Justification::centredRight));
  label.setTextAlignment(findTextAlignment("Center"));
  EXPECT_EQ(label.getJustificationType(), juce::Justification(juce::Justification::centred));
}

// ---------------------------------------------------------------------------
// Text button

TextButtonParameterSet defaultButtonSet() {
  // The default arrives as std::any, and the cast returns a copy that the test may alter freely. A
  // different stored type would raise std::bad_any_cast.
  return std::any_cast<TextButtonParameterSet>(defaultTextButtonParameterSet());
}

// Nine colours that are all different, so that a swap shows.
TextButtonParameterSet distinctColourButtonSet() {
  // The numbers run through text, background and border, each in the order rest, hover, click.
  // Other tests count on this order when they expect the values 1 to 9.
  auto set = defaultButtonSet();
  set.textColor = juce::Colour(0xff000001);
  set.hoverStateTextColor = juce::Colour(0xff000002);
  set.clickStateTextColor = juce::Colour(0xff000003);
  set.backgroundColor = juce::Colour(0xff000004);
  set.hoverStateBackgroundColor = juce::Colour(0xff000005);
  set.clickStateBackgroundColor = juce::Colour(0xff000006);
  set.borderColor = juce::Colour(0xff000007);
  set.hoverStateBorderColor = juce::Colour(0xff000008);
  set.clickStateBorderColor = juce::Colour(0xff000009);
  return set;
}

// The button's look-and-feel must be of this type, or the reference cast throws. The result
// belongs to the button and is not to be used after it.
TextButtonLookAndFeel& lookAndFeelOf(TextButton& button) {
  return dynamic_cast<TextButtonLookAndFeel&>(button.getLookAndFeel());
}

TEST(TextButtonTest, BuildsItsLookAndFeelFromTheSet) {
  TextButton button("", distinctColourButtonSet());
  EXPECT_EQ(button.getName(), "");
  // The caption comes from the parameter set and not from the component name, which is empty here.
  EXPECT_EQ(button.getButtonText(), "Sample text");

  const auto& lookAndFeel = lookAndFeelOf(button);
  EXPECT_EQ(getFontName(lookAndFeel.getFont()), getFontName(defaultButtonSet().font));
  EXPECT_NEAR(lookAndFeel.getFont().getHeightInPoints(), 16.0f, 1.0e-3f);
  const auto& colours = lookAndFeel.getColours();
  // Listed in the same order as the numbered colours, so entry i has to equal 0xff000001 + i. Two
  // exchanged members would show up as two failing indices.
  const juce::Colour stored[] = {colours.text,       colours.hoverText,       colours.clickText,
                                 colours.background, colours.hoverBackground, colours.clickBackground,
                                 colours.border,     colours.hoverBorder,     colours.clickBorder};
  for (std::uint32_t i = 0; i < 9; ++i) EXPECT_EQ(stored[i], juce::Colour(0xff000001 + i)) << "colour " << i;
}

// The drawing functions get the hover and press flags as arguments, which allows combinations such
// as pressed without hovering that are hard to produce with events.
TEST(TextButtonTest, PlateBorderAndTextFollowTheStateAndDisabling) {
  TextButton button("", distinctColourButtonSet());
  button.setSize(80, 24);
  auto& lookAndFeel = lookAndFeelOf(button);

  struct Case {
    bool enabled;
    bool highlighted;
    bool down;
    juce::uint32 plate;
    juce::uint32 border;
    juce::uint32 text;
  };
  // A disabled button takes its plate and text colours from the palette instead of from its own
  // set, whatever the hover and press flags say.
  const juce::uint32 slate = slateGreyColour.getARGB();
  const juce::uint32 pale = paleGreyColour.getARGB();
  // Pressing wins over hovering; a disabled button keeps its border states.
  const Case cases[] = {
      {true, false, false, 0xff000004, 0xff000007, 0xff000001},
      {true, true, false, 0xff000005, 0xff000008, 0xff000002},
      {true, false, true, 0xff000006, 0xff000009, 0xff000003},
      {true, true, true, 0xff000006, 0xff000009, 0xff000003},
      {false, false, false, slate, 0xff000007, pale},
      {false, true, false, slate, 0xff000008, pale},
      {false, true, true, slate, 0xff000009, pale},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " highlighted " << c.highlighted << " down "
                                    << c.down);
    button.setEnabled(c.enabled);
    RecordingGraphics recorder(80, 24);
    // Orange is passed as the framework's background colour and must not appear anywhere: the
    // plate colour has to come from the look-and-feel's own colours.
    lookAndFeel.drawButtonBackground(recorder.graphics(), button, juce::Colours::orange, c.highlighted, c.down);
    lookAndFeel.drawButtonText(recorder.graphics(), button, c.highlighted, c.down);

    const auto fills = recorder.fills();
    // Exactly two fills, the plate first and the border on top of it. In the other order the plate
    // would cover the inner half of the border.
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].colour(), juce::Colour(c.plate));
    EXPECT_EQ(fills[1].colour(), juce::Colour(c.border));
    const auto texts = recorder.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Sample text");
    EXPECT_EQ(texts[0].colour(), juce::Colour(c.text));
  }
}

TEST(TextButtonTest, PlateFillsTheBoundsAndTheTwoPixelBorderIsCentredOnThem) {
  TextButton button("", defaultButtonSet());
  button.setSize(80, 24);
  RecordingGraphics recorder(80, 24);
  lookAndFeelOf(button).drawButtonBackground(recorder.graphics(), button, {}, false, false);
  const auto fills = recorder.fills();
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_TRUE(near(fills[0].bounds, {0.0f, 0.0f, 80.0f, 24.0f})) << fills[0].bounds.toString();
  // A stroke two pixels wide lies half inside and half outside its path, so it reaches one pixel
  // beyond the bounds on each side: 80 x 24 becomes 82 x 26, starting at -1, -1.
  EXPECT_TRUE(near(fills[1].bounds, {-1.0f, -1.0f, 82.0f, 26.0f})) << fills[1].bounds.toString();
  // Rounded: the plate's corner pixel is not covered.
  EXPECT_FALSE(fills[0].pathInComponent().contains(0.2f, 0.2f));
  // A point slightly further in along the diagonal is covered, so the corner is rounded but only
  // by a small amount.
  EXPECT_TRUE(fills[0].pathInComponent().contains(1.5f, 1.5f));
}

TEST(TextButtonTest, TextIsCentredWhenItFitsAndEndsInAnEllipsisWhenItDoesNot) {
  auto set = defaultButtonSet();
  set.buttonText = "OK";
  TextButton button("", set);
  button.setSize(80, 24);
  auto texts = textsOf(button);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "OK");
  // The tolerance of two pixels leaves room for glyph side bearings and for rounding in the text
  // layout.
  EXPECT_NEAR(texts[0].bounds.getCentreX(), 40.0f, 2.0f);

  button.setButtonText("A button text far wider than the button");
  texts = textsOf(button);
  ASSERT_EQ(texts.size(), 1u);
  // The shortened text must keep its beginning and lose its end, and the ellipsis itself has to
  // fit within the 80 pixels.
  EXPECT_TRUE(texts[0].text.startsWith("A")) << texts[0].text;
  EXPECT_TRUE(texts[0].text.endsWith("...")) << texts[0].text;
  EXPECT_GE(texts[0].bounds.getX(), 0.0f);
  EXPECT_LE(texts[0].bounds.getRight(), 80.0f);
}

TEST(TextButtonTest, SettersChangeTheLookAndFeel) {
  TextButton button("", defaultButtonSet());
  button.setColours(juce::Colour(0xff000001), juce::Colour(0xff000002), juce::Colour(0xff000003),
                    juce::Colour(0xff000004), juce::Colour(0xff000005), juce::Colour(0xff000006),
                    juce::Colour(0xff000007), juce::Colour(0xff000008), juce::Colour(0xff000009));
  // One colour from each group of three is checked, at a different state each time, which is
  // enough to catch shifted arguments.
  const auto& colours = lookAndFeelOf(button).getColours();
  EXPECT_EQ(colours.text, juce::Colour(0xff000001));
  EXPECT_EQ(colours.hoverBackground, juce::Colour(0xff000005));
  EXPECT_EQ(colours.clickBorder, juce::Colour(0xff000009));

  button.setFontHeight(12.0f);
  // The font is set after the height and must not bring its own height along, as with the label.
  button.setFont(findFont("Lato Regular"));
  EXPECT_EQ(getFontName(lookAndFeelOf(button).getFont()), "Lato Regular");
  EXPECT_NEAR(lookAndFeelOf(button).getFont().getHeightInPoints(), 12.0f, 1.0e-3f);

  for (const float height : {nan, infinity}) {
    SCOPED_TRACE(height);
    button.setFontHeight(height);
    EXPECT_NEAR(lookAndFeelOf(button).getFont().getHeightInPoints(), 16.0f, 1.0e-3f);
    auto set = defaultButtonSet();
    set.fontBodyHeight = height;
    TextButton built("", set);
    EXPECT_NEAR(lookAndFeelOf(built).getFont().getHeightInPoints(), 16.0f, 1.0e-3f);
  }
}

// ---------------------------------------------------------------------------
// Text field

TextFieldParameterSet defaultFieldSet() { return std::any_cast<TextFieldParameterSet>(defaultTextFieldParameterSet()); }

// The overload for text fields. It relies on the field having its own look-and-feel of this type
// and throws std::bad_cast otherwise.
TextFieldLookAndFeel& lookAndFeelOf(TextField& field) {
  return dynamic_cast<TextFieldLookAndFeel&>(field.getLookAndFeel());
}

// Searches the whole tree below the component, depth first, because the editor keeps its caret
// inside nested child components and not as a direct child.
bool hasCaret(const juce::Component& component) {
  for (auto* child : component.getChildren())
    if (dynamic_cast<juce::CaretComponent*>(child) != nullptr || hasCaret(*child)) return true;
  return false;
}

// Recognises the outline by its colour alone, so it is useful only while the field's background is
// not white. Glyphs do not interfere, as the recorder keeps texts apart from fills.
std::vector<RecordingGraphics::Operation> whiteFills(TextField& field) {
  RecordingGraphics recorder(field.getWidth(), field.getHeight());
  recorder.paint(field);
  std::vector<RecordingGraphics::Operation> result;
  for (const auto& fill : recorder.fills())
    if (fill.colour() == juce::Colour(0xffffffff)) result.push_back(fill);
  return result;
}

TEST(TextFieldTest, BuildsTheEditorFromTheSet) {
  auto set = defaultFieldSet();
  set.text = "abc";
  // The second argument is the password character. Zero means that the text is shown as it is.
  TextField field("", 0, set);

  EXPECT_EQ(field.getText(), "abc");
  EXPECT_EQ(field.getTextToShowWhenEmpty(), "Hint text");
  EXPECT_FALSE(field.areScrollbarsShown());
  EXPECT_EQ(field.findColour(juce::TextEditor::textColourId), juce::Colour(0xff3c3d3f));
  EXPECT_EQ(field.findColour(juce::TextEditor::backgroundColourId), juce::Colour(0xffeaeaea));
  EXPECT_EQ(getFontName(field.getFont()), getFontName(set.font));
  EXPECT_NEAR(field.getFont().getHeightInPoints(), 14.0f, 1.0e-3f);
  EXPECT_EQ(field.getJustificationType(), juce::Justification(juce::Justification::centred));
  EXPECT_FALSE(field.isReadOnly());
  EXPECT_FALSE(field.isMultiLine());
  EXPECT_EQ(field.getPasswordCharacter(), static_cast<juce::juce_wchar>(0));
  EXPECT_TRUE(lookAndFeelOf(field).getShowOutline());
}

// Runs from both starting states and switches there and back, so the caret has to be created and
// removed repeatedly and not only set up once by the constructor.
TEST(TextFieldTest, CaretShowsExactlyWhenTheFieldIsWritable) {
  for (const bool readOnly : {true, false}) {
    SCOPED_TRACE(readOnly);
    auto set = defaultFieldSet();
    set.isReadOnly = readOnly;
    TextField field("", 0, set);
    EXPECT_EQ(field.isReadOnly(), readOnly);
    EXPECT_EQ(field.isCaretVisible(), !readOnly);
    // isCaretVisible reports the editor's setting, while hasCaret looks for the actual caret
    // component. The two are checked separately because one could change without the other.
    EXPECT_EQ(hasCaret(field), !readOnly);

    field.setReadOnly(!readOnly);
    EXPECT_EQ(field.isReadOnly(), !readOnly);
    EXPECT_EQ(hasCaret(field), readOnly);
    field.setReadOnly(readOnly);
    EXPECT_EQ(hasCaret(field), !readOnly);
  }
}

TEST(TextFieldTest, OutlineIsAOnePixelWhiteRoundedRectangleOnlyWhenShown) {
  auto set = defaultFieldSet();
  set.showOutline = false;
  TextField field("", 0, set);
  field.setSize(100, 24);
  EXPECT_TRUE(whiteFills(field).empty());

  // Turning the outline on after a painting without it shows that the flag is read on each
  // painting.
  field.setShowOutline(true);
  const auto outline = whiteFills(field);
  ASSERT_EQ(outline.size(), 1u);
  // The stroke of (0.5, 0.5, 99, 23) one pixel thick covers the bounds.
  EXPECT_TRUE(near(outline[0].bounds, {0.0f, 0.0f, 100.0f, 24.0f})) << outline[0].bounds.toString();
}

// Values below one are raised to one, and values that are not finite count as one too, although
// infinity is above the lower bound.
TEST(TextFieldTest, LineSpacingIsAtLeastOne) {
  struct Case {
    float requested;
    float used;
  };
  const Case cases[] = {{0.5f, 1.0f}, {0.0f, 1.0f}, {-2.0f, 1.0f},   {1.0f, 1.0f},
                        {1.5f, 1.5f}, {nan, 1.0f},  {infinity, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.requested);
    auto set = defaultFieldSet();
    set.lineSpacing = c.requested;
    TextField field("", 0, set);
    EXPECT_EQ(field.getLineSpacing(), c.used);
    // Starts from 3 so that a setter which rejects a bad value and keeps the old one is told apart
    // from one that replaces it.
    field.setLineSpacing(3.0f);
    field.setLineSpacing(c.requested);
    EXPECT_EQ(field.getLineSpacing(), c.used);
  }
}

// Either the hint or the content is painted, never both: each check expects exactly one text, and
// typed content takes the place of the hint.
TEST(TextFieldTest, EmptyFieldShowsItsHintInTheTextColour) {
  auto set = defaultFieldSet();
  set.hintText = "Type here";
  set.textColor = red;
  TextField field("", 0, set);
  field.setSize(120, 24);
  auto texts = textsOf(field);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Type here");
  EXPECT_EQ(texts[0].colour(), red);

  // A hint set later takes the text colour of that moment.
  field.setColours(blue, set.backgroundColor, set.hoverStateBackgroundColor, set.clickStateBackgroundColor);
  field.setHintText("Name");
  texts = textsOf(field);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Name");
  EXPECT_EQ(texts[0].colour(), blue);

  field.setText("abc");
  texts = textsOf(field);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "abc");
}

// Asks the look-and-feel directly, with the pressed flag first and the hover flag second. Pressing
// wins when both are set.
TEST(TextFieldTest, BackgroundColourFollowsThePointer) {
  auto set = defaultFieldSet();
  set.backgroundColor = red;
  set.hoverStateBackgroundColor = green;
  set.clickStateBackgroundColor = blue;
  TextField field("", 0, set);
  const auto& lookAndFeel = lookAndFeelOf(field);

  struct Case {
    bool down;
    bool over;
    juce::Colour colour;
  };
  const Case cases[] = {{false, false, red}, {false, true, green}, {true, false, blue}, {true, true, blue}};
  for (const auto& c : cases) EXPECT_EQ(lookAndFeel.getBackgroundColour(c.down, c.over), c.colour) << c.down << c.over;
}

TEST(TextFieldTest, BackgroundIsARoundedAreaHalfAPixelInside) {
  auto set = defaultFieldSet();
  set.backgroundColor = red;
  TextField field("", 0, set);
  field.setSize(100, 24);
  RecordingGraphics recorder(100, 24);
  recorder.paint(field);
  const auto fills = recorder.fills();
  ASSERT_FALSE(fills.empty());
  // Without a pointer over the field: the rest colour.
  EXPECT_EQ(fills[0].colour(), red);
  // The area is inset by half a pixel on each side, 99 x 23 in a field of 100 x 24, which puts its
  // edge in the middle of the one-pixel outline.
  EXPECT_TRUE(near(fills[0].bounds, {0.5f, 0.5f, 99.0f, 23.0f})) << fills[0].bounds.toString();
  // The point lies inside the rectangle but outside the rounded corner, so a plain rectangle would
  // fail here.
  EXPECT_FALSE(fills[0].pathInComponent().contains(0.7f, 0.7f));
}

// JUCE's editor stores a colour with each stretch of text, so changing the colour id alone affects
// only text added later. The painted text is checked to make sure that existing content was
// recoloured as well.
TEST(TextFieldTest, SetColoursRecolourExistingTextAndStoreAllFour) {
  auto set = defaultFieldSet();
  set.text = "abc";
  TextField field("", 0, set);
  field.setSize(120, 24);
  field.setColours(red, green, blue, juce::Colour(0xff123456));

  const auto texts = textsOf(field);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].colour(), red);
  EXPECT_EQ(field.findColour(juce::TextEditor::textColourId), red);
  const auto& colours = lookAndFeelOf(field).getColours();
  EXPECT_EQ(colours.text, red);
  EXPECT_EQ(colours.background, green);
  EXPECT_EQ(colours.hoverBackground, blue);
  EXPECT_EQ(colours.clickBackground, juce::Colour(0xff123456));
}

// As with colours, the editor stores a font with each stretch of text. The checks therefore read
// both the field's current font and the font of the text that is actually painted.
TEST(TextFieldTest, FontSettersApplyToExistingText) {
  auto set = defaultFieldSet();
  set.text = "abc";
  TextField field("", 0, set);
  field.setSize(120, 40);

  // The order in which a layout's set is applied again: font, then height.
  field.setFont(findFont("Lato Medium").withPointHeight(30.0f));
  // The height set last wins over the 30 points that came with the font, while the typeface stays.
  field.setFontHeight(10.0f);
  EXPECT_EQ(getFontName(field.getFont()), "Lato Medium");
  EXPECT_NEAR(field.getFont().getHeightInPoints(), 10.0f, 1.0e-3f);
  auto texts = textsOf(field);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(sameTypeface(texts[0].font, findFont("Lato Medium")));
  EXPECT_NEAR(texts[0].font.getHeightInPoints(), 10.0f, 1.0e-3f);

  // The fallback for a field is 14 points, not the 16 of labels and buttons. The setter and a
  // newly built field are checked with the same height.
  for (const float height : {nan, -infinity}) {
    SCOPED_TRACE(height);
    field.setFontHeight(height);
    EXPECT_NEAR(field.getFont().getHeightInPoints(), 14.0f, 1.0e-3f);
    set.fontBodyHeight = height;
    TextField built("", 0, set);
    EXPECT_NEAR(built.getFont().getHeightInPoints(), 14.0f, 1.0e-3f);
  }
}

TEST(TextFieldTest, MultiLineFieldsWrapTheirWords) {
  auto set = defaultFieldSet();
  set.isMultiLine = true;
  set.text = "several words that cannot fit on one line";
  TextField field("", 0, set);
  // Narrow enough to force line breaks and tall enough that the wrapped lines are not clipped away
  // before they can be recorded.
  field.setSize(60, 200);
  EXPECT_TRUE(field.isMultiLine());
  EXPECT_GT(textsOf(field).size(), 2u);

  field.setMultiLine(false);
  EXPECT_FALSE(field.isMultiLine());
  // Back in single-line mode the same content has to be laid out again as one line, although it is
  // wider than the field.
  EXPECT_EQ(textsOf(field).size(), 1u);
}

// The name given to the constructor becomes the component name and does not show up as text; the
// password character is passed on to the editor.
TEST(TextFieldTest, TextAlignmentAndPasswordCharacter) {
  TextField field("secret", 0x2022, defaultFieldSet());
  EXPECT_EQ(field.getName(), "secret");
  EXPECT_EQ(field.getPasswordCharacter(), static_cast<juce::juce_wchar>(0x2022));
  field.setTextAlignment(findTextAlignment("Left"));
  EXPECT_EQ(field.getJustificationType(), juce::Justification(juce::Justification::centredLeft));
}

// ---------------------------------------------------------------------------
// Separator

TEST(SeparatorComponentTest, DrawsAWhiteLineOnlyOnItsTopPixelRow) {
  SeparatorComponent separator;
  separator.setSize(20, 10);
  RecordingGraphics recorder(20, 10);
  recorder.paint(separator);

  const auto fills = recorder.fills();
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].colour(), juce::Colour(0xffffffff));
  // One pixel thick, centred on the top edge.
  EXPECT_TRUE(near(fills[0].bounds, {0.0f, -0.5f, 20.0f, 1.0f})) << fills[0].bounds.toString();

  // Checks the rendered pixels as well, because the recorded bounds alone do not tell which rows
  // are touched.
  const auto& image = recorder.image();
  for (int y = 0; y < image.getHeight(); ++y)
    for (int x = 0; x < image.getWidth(); ++x) {
      const auto pixel = image.getPixelAt(x, y);
      if (y == 0) {
        // Only half of the top row is covered by the line, so its pixels may be partly
        // transparent. The test asks for some opacity and a nearly white colour instead of solid
        // white.
        EXPECT_GT(pixel.getAlpha(), 0) << x;
        EXPECT_GE(pixel.getBrightness(), 0.95f) << x;
      } else {
        // Rows below the first must stay fully transparent, so the separator can be taller than
        // its line without hiding what lies behind it.
        EXPECT_EQ(pixel.getAlpha(), 0) << x << ", " << y;
      }
    }
}

}  // namespace
}  // namespace corvx::corvUI
