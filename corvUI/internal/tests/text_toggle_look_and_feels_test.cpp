/*
 * Checks how the three text toggles paint, how changes to a live toggle reach its next paint, and
 * how clicks flip a toggle. A painting test sizes a toggle, draws it into a fresh
 * RecordingGraphics, and compares the recorded fills and text lines with fixed numbers or with a
 * reference drawn through the same recorder. Toggle states are set with dontSendNotification, so
 * listeners matter in the click test alone. The typed suites at the end repeat one test body over
 * several look and feels or whole widgets.
 */
#include <corvUI/internal/TextToggleLookAndFeels.h>
#include <corvUI/internal/ToggleButtons.h>

#include <corvUI/Fonts.h>
#include <gtest/gtest.h>

#include "ButtonTestSupport.h"
#include "CorvUIArtwork.h"

#include <functional>
#include <vector>

namespace corvx::corvUI::internal {
namespace {

using buttontests::fillsOf;
using buttontests::fillsOfDrawing;
using buttontests::near;
using buttontests::RecordingGraphics;
using buttontests::sameFills;
using DrawnText = RecordingGraphics::DrawnText;

juce::Font bodyFont(float pointHeight = 12.0f) { return heeboMediumTypeface().withPointHeight(pointHeight); }

// The text lines that drawing text with this font the given way produces.
std::vector<DrawnText> textsDrawnBy(const juce::Font& font, const std::function<void(juce::Graphics&)>& draw) {
  // Larger than any toggle in these tests (at most 75 x 20). Both start at (0, 0), so text origins
  // compare directly.
  RecordingGraphics recording(128, 64);
  // Set before drawing, because drawText and drawFittedText use the context's current font. No
  // colour is set, so a caller compares the layout here and checks the colour separately.
  recording.graphics().setFont(font);
  draw(recording.graphics());
  return recording.texts();
}

::testing::AssertionResult sameTextLayout(const std::vector<DrawnText>& actual,
                                          const std::vector<DrawnText>& expected) {
  // Equal sizes keep expected[i] in range below. Two empty lists also count as the same, so
  // callers first assert that one line was drawn.
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure() << actual.size() << " lines, expected " << expected.size();
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const auto& a = actual[i];
    const auto& e = expected[i];
    // Positions and heights may differ by 0.001 for float rounding. Typeface and colour are not
    // compared.
    if (a.text != e.text || a.origin.getDistanceFrom(e.origin) > 1.0e-3f ||
        std::abs(a.font.getHeight() - e.font.getHeight()) > 1.0e-3f)
      return ::testing::AssertionFailure()
             << "line " << i << ": \"" << a.text << "\" at " << a.origin.toString() << ", height " << a.font.getHeight()
             << "; expected \"" << e.text << "\" at " << e.origin.toString() << ", height " << e.font.getHeight();
  }
  return ::testing::AssertionSuccess();
}

// ---- Outlined text toggle ---------------------------------------------------

TEST(OutlineTextButtonLookAndFeel, OffAndHoveredStrokesARightRoundedOutlineAndWritesTheOffTextInTheSameColour) {
  TextToggle<OutlineTextButtonLookAndFeel> toggle("ON", "OFF", bodyFont());
  toggle.setSize(46, 20);
  RecordingGraphics recording(46, 20);
  // Calling the look and feel directly passes hover (true) and press (false) as plain arguments,
  // so no mouse has to be simulated. The toggle is still in its initial off state.
  toggle.getLookAndFeel().drawToggleButton(recording.graphics(), toggle, true, false);

  const auto fills = recording.fills();
  ASSERT_EQ(fills.size(), 1u);
  // A stroke reaches half its width to each side of its path: the corner lies at 1.3 - 0.5 = 0.8
  // and 1.5 - 0.5 = 1.0, and the size is 43 + 1 = 44 by 17 + 1 = 18.
  const auto& outline = fills[0];
  EXPECT_EQ(outline.colour(), juce::Colour(0xff686e77));
  // A stroke of 1 around (1.3, 1.5, 43, 17).
  EXPECT_TRUE(near(outline.bounds, {0.8f, 1.0f, 44.0f, 18.0f}, 1.0e-2f)) << outline.bounds.toString();
  // The probes are the corner points of the path's rectangle, with the right edge at 1.3 + 43 =
  // 44.3 and the bottom at 1.5 + 17 = 18.5. A square corner's stroke covers its point, while a
  // rounded one passes inside it and leaves it bare.
  const auto stroke = outline.pathInComponent();
  EXPECT_TRUE(stroke.contains(1.3f, 1.5f)) << "top-left corner square";
  EXPECT_TRUE(stroke.contains(1.3f, 18.5f)) << "bottom-left corner square";
  EXPECT_FALSE(stroke.contains(44.3f, 1.5f)) << "top-right corner rounded";
  EXPECT_FALSE(stroke.contains(44.3f, 18.5f)) << "bottom-right corner rounded";

  const auto texts = recording.texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].colour(), juce::Colour(0xff686e77));
  EXPECT_TRUE(sameTextLayout(texts, textsDrawnBy(bodyFont(), [](juce::Graphics& g) {
                               g.drawText("OFF", juce::Rectangle<int>(2, 2, 43, 17), juce::Justification::centred,
                                          true);
                             })));
}

// Hover and press arrive as arguments, but the on state is set on the toggle itself. One toggle
// runs through the whole shared table, so a colour or text kept from an earlier case would fail a
// later one.
TEST(OutlineTextButtonLookAndFeel, TintsOutlineAndTextByStateAndShowsTheTextOfTheToggleState) {
  const auto& cases = buttontests::toggleStateColourCases;
  TextToggle<OutlineTextButtonLookAndFeel> toggle("ON", "OFF", bodyFont());
  toggle.setSize(46, 20);
  for (const auto& c : cases) {
    toggle.setToggleState(c.on, juce::dontSendNotification);
    // A new recording per case, so that the counts of one fill and one text line belong to a
    // single drawing.
    RecordingGraphics recording(46, 20);
    toggle.getLookAndFeel().drawToggleButton(recording.graphics(), toggle, c.highlighted, c.down);
    const auto fills = recording.fills();
    const auto texts = recording.texts();
    ASSERT_EQ(fills.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(fills[0].colour(), juce::Colour(c.colour))
        << "on " << c.on << ", highlighted " << c.highlighted << ", down " << c.down;
    EXPECT_EQ(texts[0].colour(), juce::Colour(c.colour));
    EXPECT_EQ(texts[0].text, c.on ? "ON" : "OFF");
  }
}

// ---- Text toggle ------------------------------------------------------------

TEST(TextToggleLookAndFeel, OutlinesOnlyWhileOnAndEnabledAndDimsTheTextWhileDisabled) {
  // withBrightness sets the brightness instead of scaling it: 0xe9 / 255, about 0.91, becomes 0.5
  // for a disabled toggle, with hue and saturation kept.
  const auto textColour = juce::Colour(0xff02e9e5);
  struct Case {
    bool on;
    bool enabled;
    bool outlined;
    juce::Colour text;
  };
  // All four combinations are listed because the outline needs both flags, while the text dims
  // with enabled alone.
  const Case cases[] = {
      {true, true, true, textColour},
      {true, false, false, textColour.withBrightness(0.5f)},
      {false, true, false, textColour},
      {false, false, false, textColour.withBrightness(0.5f)},
  };
  TextToggle<TextToggleLookAndFeel> toggle("ON", "OFF", bodyFont());
  toggle.setSize(46, 20);
  const juce::Rectangle<float> whole(0.0f, 0.0f, 46.0f, 20.0f);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "on " << c.on << ", enabled " << c.enabled);
    toggle.setToggleState(c.on, juce::dontSendNotification);
    toggle.setEnabled(c.enabled);
    RecordingGraphics recording(46, 20);
    recording.paint(toggle);

    // The order of the fills matters: the plate comes first, under the outline, and anything after
    // it is taken as part of the outline.
    const auto fills = fillsOf(recording);
    ASSERT_FALSE(fills.empty());
    EXPECT_TRUE(near(fills[0].bounds, whole)) << fills[0].bounds.toString();
    EXPECT_EQ(fills[0].colour, juce::Colour(0x320efff2));

    // The outline may be recorded as several thin fills, so their bounds are united before they
    // are compared with the whole area. It stays empty if the plate is the only fill.
    juce::Rectangle<float> outline;
    for (std::size_t i = 1; i < fills.size(); ++i) {
      EXPECT_EQ(fills[i].colour, textColour);
      outline = outline.isEmpty() ? fills[i].bounds : outline.getUnion(fills[i].bounds);
    }
    if (c.outlined) {
      EXPECT_TRUE(near(outline, whole)) << outline.toString();
      // One pixel wide: the inside stays the plate's colour.
      EXPECT_EQ(recording.image().getPixelAt(1, 1).getAlpha(), 0x32);
    } else {
      EXPECT_EQ(fills.size(), 1u);
    }

    const auto texts = recording.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].colour(), c.text);
    EXPECT_TRUE(sameTextLayout(texts, textsDrawnBy(bodyFont(), [&](juce::Graphics& g) {
                                 g.drawFittedText(c.on ? "ON" : "OFF", {0, 0, 46, 20}, juce::Justification::centred, 1);
                               })));
  }
}

// Component::findColour looks at colours set on the component before asking its look and feel, so
// an application can recolour one toggle without touching the others.
TEST(TextToggleLookAndFeel, TakesThePlateColourFromTheButtonBeforeItsOwn) {
  TextToggle<TextToggleLookAndFeel> toggle("ON", "OFF", bodyFont());
  toggle.setSize(46, 20);
  toggle.setColour(juce::ToggleButton::tickColourId, juce::Colours::red);
  RecordingGraphics recording(46, 20);
  recording.paint(toggle);
  const auto fills = fillsOf(recording);
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills[0].colour, juce::Colours::red);
}

// ---- Visualizer toggle ------------------------------------------------------

TEST(VisualizerToggleLookAndFeel, StretchesTheSwitchOverTheToggleAndCentresTheTextRightOfIt) {
  struct Case {
    bool on;
    const char* svg;
    juce::uint32 colour;
  };
  // Both cases build their own toggle with the same two texts. The on case covers a text that is
  // too long, the off case one that fits.
  for (const auto& c : {Case{true, corvUIArtwork::visualizerToggle_on_svg, 0xff00dad1},
                        Case{false, corvUIArtwork::visualizerToggle_off_svg, 0xff42464c}}) {
    SCOPED_TRACE(::testing::Message() << "on " << c.on);
    // The long on-text does not fit and ends in an ellipsis.
    TextToggle<VisualizerToggleLookAndFeel> toggle("SHOW THE WAVEFORM", "OFF", bodyFont());
    toggle.setSize(75, 20);
    toggle.setToggleState(c.on, juce::dontSendNotification);
    RecordingGraphics recording(75, 20);
    recording.paint(toggle);

    EXPECT_TRUE(sameFills(fillsOf(recording),
                          fillsOfDrawing(c.svg, {0.0f, 0.0f, 75.0f, 20.0f}, juce::RectanglePlacement::stretchToFit)));
    const auto texts = recording.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].colour(), juce::Colour(c.colour));
    if (c.on) {
      EXPECT_TRUE(texts[0].text.endsWith("...")) << texts[0].text;
    }
    // The right 74 %: x from 19.5 to 75.
    EXPECT_TRUE(sameTextLayout(texts, textsDrawnBy(bodyFont(), [&](juce::Graphics& g) {
                                 // The switch keeps 75 * 0.26 = 19.5 on the left, which leaves 75
                                 // - 19.5 = 55.5 for the text.
                                 g.drawText(c.on ? "SHOW THE WAVEFORM" : "OFF",
                                            juce::Rectangle<float>(19.5f, 0.0f, 55.5f, 20.0f),
                                            juce::Justification::centred, true);
                               })));
  }
}

// These are the text colours of the on and off cases in the test above, so tickDisabledColourId
// carries the off colour here, not that of a disabled toggle.
TEST(VisualizerToggleLookAndFeel, RegistersTheSwitchColours) {
  const VisualizerToggleLookAndFeel lookAndFeel("ON", "OFF", bodyFont());
  EXPECT_EQ(lookAndFeel.findColour(juce::ToggleButton::tickColourId), juce::Colour(0xff00dad1));
  EXPECT_EQ(lookAndFeel.findColour(juce::ToggleButton::tickDisabledColourId), juce::Colour(0xff42464c));
}

// ---- Changing a live toggle --------------------------------------------------

template <typename L>
class TextToggles : public ::testing::Test {};

using AllTextToggleLookAndFeels =
    ::testing::Types<TextToggleLookAndFeel, OutlineTextButtonLookAndFeel, VisualizerToggleLookAndFeel>;
TYPED_TEST_SUITE(TextToggles, AllTextToggleLookAndFeels);

// Texts and font are fields that a caller may assign at any time. No setter or repaint call
// follows the assignments, so painting has to read the fields afresh.
TYPED_TEST(TextToggles, NewTextsAndFontShowAtTheNextRepaint) {
  TextToggle<TypeParam> toggle("ON", "OFF", bodyFont());
  toggle.setSize(75, 20);
  toggle.setToggleState(true, juce::dontSendNotification);
  // The lines below change the toggle through this pointer, so it must first be shown to hold the
  // class under test.
  ASSERT_NE(dynamic_cast<TypeParam*>(toggle.lookAndFeel.get()), nullptr);

  // Painting once with the old values would expose a look and feel that keeps its text or font
  // from the first paint.
  RecordingGraphics before(75, 20);
  before.paint(toggle);
  ASSERT_EQ(before.texts().size(), 1u);
  EXPECT_EQ(before.texts()[0].text, "ON");

  toggle.lookAndFeel->onText = "LIVE";
  toggle.lookAndFeel->offText = "DEAD";
  // The height goes from 12 to 9 points. getHeight() does not return points, so the expected value
  // comes from a font made with the same point height.
  toggle.lookAndFeel->font = toggle.lookAndFeel->font.withPointHeight(9.0f);

  RecordingGraphics on(75, 20);
  on.paint(toggle);
  ASSERT_EQ(on.texts().size(), 1u);
  EXPECT_EQ(on.texts()[0].text, "LIVE");
  EXPECT_FLOAT_EQ(on.texts()[0].font.getHeight(), bodyFont(9.0f).getHeight());

  toggle.setToggleState(false, juce::dontSendNotification);
  RecordingGraphics off(75, 20);
  off.paint(toggle);
  ASSERT_EQ(off.texts().size(), 1u);
  EXPECT_EQ(off.texts()[0].text, "DEAD");
}

// ---- Clicking -----------------------------------------------------------------

void sendMouse(juce::Component& component, bool press) {
  // The handlers are called directly, so the event does not travel through JUCE's own mouse
  // dispatch. A press must precede its release, since a button clicks only if it was down.
  const auto source = juce::Desktop::getInstance().getMainMouseSource();
  const auto centre = component.getLocalBounds().getCentre().toFloat();
  const auto now = juce::Time::getCurrentTime();
  // The left button is held during the press and no longer during the release. Position and time
  // of the press equal those of the event, with one click and no drag.
  const juce::MouseEvent event(
      source, centre, press ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
      juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, centre, now, 1,
      false);
  if (press)
    component.mouseDown(event);
  else
    component.mouseUp(event);
}

// Parameterised by the whole widget, not its look and feel, because ToggleButton and TextToggle
// are different templates.
template <typename Widget>
class Toggles : public ::testing::Test {};

using AllToggles = ::testing::Types<ToggleButton<CheckBoxLookAndFeel>, ToggleButton<DisclosureTriangleLookAndFeel>,
                                    ToggleButton<PowerButtonLookAndFeel>, TextToggle<TextToggleLookAndFeel>,
                                    TextToggle<OutlineTextButtonLookAndFeel>, TextToggle<VisualizerToggleLookAndFeel>>;
TYPED_TEST_SUITE(Toggles, AllToggles);

TYPED_TEST(Toggles, AClickFlipsTheStateOnReleaseAndTellsTheListeners) {
  auto toggle = buttontests::makeButton<TypeParam>();
  toggle->setBounds(0, 0, 40, 20);
  toggle->setVisible(true);  // a hidden button ignores the mouse
  int clicks = 0;
  // Counts clicks in both directions, so the second click, which turns the toggle off, must raise
  // it to 2.
  toggle->onClick = [&] { ++clicks; };

  sendMouse(*toggle, true);
  EXPECT_FALSE(toggle->getToggleState()) << "nothing changes on the press";
  sendMouse(*toggle, false);
  EXPECT_TRUE(toggle->getToggleState());
  EXPECT_EQ(clicks, 1);

  sendMouse(*toggle, true);
  sendMouse(*toggle, false);
  EXPECT_FALSE(toggle->getToggleState());
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace corvx::corvUI::internal
