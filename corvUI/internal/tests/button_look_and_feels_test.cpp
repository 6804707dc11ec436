/*
 * Checks what the button look-and-feels paint and that each button template owns its look-and-feel
 * properly. Painting goes into a recording, whose visible fills are compared with those of the
 * expected drawing placed in the expected area, so the tests depend on the choice and placement of
 * artwork and not on its shapes. Hover and press are tested by calling the draw method with the
 * flags, because a plain paint shows only the resting state. The ownership tests run over every
 * widget and look-and-feel pair in one type list.
 */
#include <corvUI/internal/ButtonLookAndFeels.h>
#include <corvUI/internal/DrawableButton.h>
#include <corvUI/internal/ToggleButtons.h>

#include <gtest/gtest.h>

#include "ButtonTestSupport.h"
#include "CorvUIArtwork.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvx::corvUI::internal {
namespace {

using buttontests::fillsOf;
using buttontests::fillsOfDrawing;
using buttontests::near;
using buttontests::Operation;
using buttontests::RecordingGraphics;
using buttontests::sameFills;

// ---- Icon buttons ----------------------------------------------------------

struct IconButtonCase {
  // Becomes the last part of the test's name, so it must be unique among the cases and hold only
  // letters, digits and underscores.
  std::string name;
  // A factory instead of a finished button keeps the case copyable, as googletest needs for its
  // parameters; a unique_ptr member would prevent that.
  std::function<std::unique_ptr<juce::DrawableButton>()> make;
  const char* normalSvg;
  const char* hoverSvg;
  const char* clickSvg;
  // Has to match the placement the look-and-feel uses, or the expected fills land elsewhere.
  juce::RectanglePlacement placement;
};

// The unqualified DrawableButton is this library's template, which installs an L; the result is
// handed out as the JUCE base class, whose virtual destructor still runs the template's detaching.
template <typename L>
std::function<std::unique_ptr<juce::DrawableButton>()> makeIconButton() {
  return [] { return std::make_unique<DrawableButton<L>>(); };
}

class IconButtonLookAndFeels : public ::testing::TestWithParam<IconButtonCase> {};

// Wider than high, so that filling, stretching and centring all place a
// drawing differently.
constexpr int buttonWidth = 30;
constexpr int buttonHeight = 20;

// Builds the expected fills for the three drawings first, then compares them with what the
// look-and-feel paints for each combination of flags.
TEST_P(IconButtonLookAndFeels, DrawsTheStateDrawingOverTheWholeButtonWithPressedWinningOverHover) {
  const auto& param = GetParam();
  auto button = param.make();
  button->setSize(buttonWidth, buttonHeight);
  const juce::Rectangle<float> area(0.0f, 0.0f, buttonWidth, buttonHeight);

  const auto normal = fillsOfDrawing(param.normalSvg, area, param.placement);
  const auto hover = fillsOfDrawing(param.hoverSvg, area, param.placement);
  const auto click = fillsOfDrawing(param.clickSvg, area, param.placement);
  // If two drawings gave equal fills, a wrong pick would go unnoticed, so the test stops here
  // instead of passing without proof.
  ASSERT_FALSE(sameFills(normal, hover)) << "the states must look different for this test to tell them apart";
  ASSERT_FALSE(sameFills(normal, click));
  ASSERT_FALSE(sameFills(hover, click));

  // Holds a reference to one of the three vectors above, which outlive the loop.
  struct Flags {
    bool highlighted;
    bool down;
    const std::vector<buttontests::Fill>& expected;
  };
  // All four combinations; the last, hovered and pressed together, must give the click drawing.
  for (const auto& flags :
       {Flags{false, false, normal}, Flags{true, false, hover}, Flags{false, true, click}, Flags{true, true, click}}) {
    RecordingGraphics recording(buttonWidth, buttonHeight);
    button->getLookAndFeel().drawDrawableButton(recording.graphics(), *button, flags.highlighted, flags.down);
    EXPECT_TRUE(sameFills(fillsOf(recording), flags.expected))
        << "highlighted " << flags.highlighted << ", down " << flags.down;
  }

  // The button itself routes its painting to the look-and-feel.
  RecordingGraphics recording(buttonWidth, buttonHeight);
  // The calls above bypass the button. This one goes through its own paint, which fails to match
  // if the look-and-feel was never installed. With no mouse over it, the button shows its normal
  // drawing.
  recording.paint(*button);
  EXPECT_TRUE(sameFills(fillsOf(recording), normal));
}

// One entry for each icon look-and-feel. The artwork is named again here instead of being read
// from the class, so a constructor with swapped or wrong drawings fails. Only the music note
// expects stretchToFit. The closing lambda turns the name field into the test name, so a failure
// reads as Cog or Cross and not as an index.
INSTANTIATE_TEST_SUITE_P(
    AllIconButtons, IconButtonLookAndFeels,
    ::testing::Values(IconButtonCase{"Cog", makeIconButton<CogButtonLookAndFeel>(), corvUIArtwork::cogIcon_svg,
                                     corvUIArtwork::cogIcon_hover_svg, corvUIArtwork::cogIcon_click_svg,
                                     juce::RectanglePlacement::fillDestination},
                      IconButtonCase{"Cross", makeIconButton<CrossButtonLookAndFeel>(), corvUIArtwork::crossButton_svg,
                                     corvUIArtwork::crossButton_hover_svg, corvUIArtwork::crossButton_click_svg,
                                     juce::RectanglePlacement::fillDestination},
                      IconButtonCase{"IconLink", makeIconButton<IconLinkButtonLookAndFeel>(),
                                     corvUIArtwork::linkIcon_svg, corvUIArtwork::linkIcon_hover_svg,
                                     corvUIArtwork::linkIcon_click_svg, juce::RectanglePlacement::fillDestination},
                      IconButtonCase{"LeftArrow", makeIconButton<LeftArrowButtonLookAndFeel>(),
                                     corvUIArtwork::leftArrowButton_svg, corvUIArtwork::leftArrowButton_hover_svg,
                                     corvUIArtwork::leftArrowButton_click_svg,
                                     juce::RectanglePlacement::fillDestination},
                      IconButtonCase{"RightArrow", makeIconButton<RightArrowButtonLookAndFeel>(),
                                     corvUIArtwork::rightArrowButton_svg, corvUIArtwork::rightArrowButton_hover_svg,
                                     corvUIArtwork::rightArrowButton_click_svg,
                                     juce::RectanglePlacement::fillDestination},
                      IconButtonCase{"MusicNote", makeIconButton<MusicNoteButtonLookAndFeel>(),
                                     corvUIArtwork::musicNoteButton_svg, corvUIArtwork::musicNoteButton_hover_svg,
                                     corvUIArtwork::musicNoteButton_click_svg, juce::RectanglePlacement::stretchToFit}),
    [](const ::testing::TestParamInfo<IconButtonCase>& info) { return info.param.name; });

// ---- Ownership of the look-and-feel, for every button template --------------

template <typename Widget, typename LookAndFeel>
struct OwnershipCase {
  using WidgetType = Widget;
  using LookAndFeelType = LookAndFeel;

  // Hides the two ways of construction: the icon and plain toggles take no arguments, while the
  // text toggles need two texts and a font.
  static std::unique_ptr<Widget> make() { return buttontests::makeButton<Widget>(); }
};

// A child inherits its parent's look-and-feel, so it hears when the parent's
// changes. Deleting a look-and-feel tells no one, and a component whose
// look-and-feel is already gone sees no change when it is then cleared: a
// change while the button is destroyed shows that it detached first.
class LookAndFeelProbe : public juce::Component {
 public:
  // Counts the notifications; the test sets it back to zero to leave out those from the set-up.
  int changes = 0;
  // The look-and-feel in force during the latest notification. It is only compared by address,
  // never used through the pointer.
  juce::LookAndFeel* seen = nullptr;

  // getLookAndFeel climbs the parents to the nearest one with a look-and-feel set and ends at the
  // default one, so this records what the parent offers at that moment.
  void lookAndFeelChanged() override {
    ++changes;
    seen = &getLookAndFeel();
  }
};

// Empty because each test makes its own widgets; the pair under test arrives as TypeParam.
template <typename Case>
class ButtonTemplates : public ::testing::Test {};

using AllButtonTemplates =
    ::testing::Types<OwnershipCase<DrawableButton<CogButtonLookAndFeel>, CogButtonLookAndFeel>,
                     OwnershipCase<DrawableButton<CrossButtonLookAndFeel>, CrossButtonLookAndFeel>,
                     OwnershipCase<DrawableButton<IconLinkButtonLookAndFeel>, IconLinkButtonLookAndFeel>,
                     OwnershipCase<DrawableButton<LeftArrowButtonLookAndFeel>, LeftArrowButtonLookAndFeel>,
                     OwnershipCase<DrawableButton<RightArrowButtonLookAndFeel>, RightArrowButtonLookAndFeel>,
                     OwnershipCase<DrawableButton<MusicNoteButtonLookAndFeel>, MusicNoteButtonLookAndFeel>,
                     OwnershipCase<ToggleButton<CheckBoxLookAndFeel>, CheckBoxLookAndFeel>,
                     OwnershipCase<ToggleButton<DisclosureTriangleLookAndFeel>, DisclosureTriangleLookAndFeel>,
                     OwnershipCase<ToggleButton<PowerButtonLookAndFeel>, PowerButtonLookAndFeel>,
                     OwnershipCase<TextToggle<TextToggleLookAndFeel>, TextToggleLookAndFeel>,
                     OwnershipCase<TextToggle<OutlineTextButtonLookAndFeel>, OutlineTextButtonLookAndFeel>,
                     OwnershipCase<TextToggle<VisualizerToggleLookAndFeel>, VisualizerToggleLookAndFeel>>;
// Every typed test below runs once for each pair in the list, so a new look-and-feel is covered by
// adding its pair there.
TYPED_TEST_SUITE(ButtonTemplates, AllButtonTemplates);

// Two buttons of one kind must have separate look-and-feels. With a shared one, deleting either
// button would take it from the other, and changing the text of one would change both.
TYPED_TEST(ButtonTemplates, EachButtonInstallsALookAndFeelOfItsOwn) {
  using LookAndFeel = typename TypeParam::LookAndFeelType;
  // Both stay alive to the end of the test, so different addresses really mean different objects.
  const auto first = TypeParam::make();
  const auto second = TypeParam::make();
  // The cast gives null if the button still uses the default look-and-feel or one of another type.
  EXPECT_NE(dynamic_cast<LookAndFeel*>(&first->getLookAndFeel()), nullptr);
  EXPECT_NE(dynamic_cast<LookAndFeel*>(&second->getLookAndFeel()), nullptr);
  EXPECT_NE(&first->getLookAndFeel(), &second->getLookAndFeel());
  EXPECT_NE(&first->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
}

TYPED_TEST(ButtonTemplates, DetachesItsLookAndFeelBeforeDeletingIt) {
  // Declared outside the block so that its counters can still be read once the button is gone.
  LookAndFeelProbe probe;  // outlives the button
  {
    auto button = TypeParam::make();
    // From here on the probe inherits, as it sets no look-and-feel itself; the check on the next
    // line confirms it before the result is relied on.
    button->addAndMakeVisible(probe);
    ASSERT_EQ(&probe.getLookAndFeel(), &button->getLookAndFeel());
    // Only what happens while the button is destroyed at the end of this block is to be counted.
    probe.changes = 0;
  }
  // Exactly one change: the destructor's setLookAndFeel(nullptr), made while the look-and-feel
  // still exists. Without that call, or with the deletion first, the count would be 0.
  EXPECT_EQ(probe.changes, 1);
  // The button has no parent, so once it is detached the search ends at the default look-and-feel.
  EXPECT_EQ(probe.seen, &juce::LookAndFeel::getDefaultLookAndFeel());
}

// ---- Check box --------------------------------------------------------------

// A check box of the size and state, painted once.
struct PaintedCheckBox {
  ToggleButton<CheckBoxLookAndFeel> button;
  RecordingGraphics recording;

  // The state is set before painting, since the recording keeps what was drawn at that moment.
  // Size and canvas are the same, so the box's coordinates are also those of the image.
  PaintedCheckBox(int width, int height, bool ticked) : recording(width, height) {
    button.setSize(width, height);
    button.setToggleState(ticked, juce::dontSendNotification);
    recording.paint(button);
  }
};

// The first visible fill is the box and all later ones belong to the check, so the two are
// compared separately.
TEST(CheckBoxLookAndFeel, TickedFillsTheWholeBoxLessItsMarginAndCentresTheCheckInItsMiddleHalf) {
  struct Case {
    int width;
    int height;
    juce::Rectangle<float> box;
  };
  // The 40 x 10 box shows that the 12 x 12 size handed to drawTickBox is not used.
  for (const auto& c : {Case{10, 10, {1.375f, 1.375f, 7.25f, 7.25f}}, Case{40, 10, {1.375f, 1.375f, 37.25f, 7.25f}}}) {
    const PaintedCheckBox checkBox(c.width, c.height, true);
    const auto fills = fillsOf(checkBox.recording);
    // Guards fills[0] and begin() + 1 below, neither of which is valid on an empty vector.
    ASSERT_FALSE(fills.empty());
    EXPECT_TRUE(near(fills[0].bounds, c.box)) << fills[0].bounds.toString();
    EXPECT_EQ(fills[0].colour, juce::Colour(0xff19f0e6));

    // For 40 x 10 this is 18.625 x 3.625 at (10.6875, 3.1875): the area follows the box's shape,
    // and the centred check keeps its proportions within it.
    const auto middleHalf = c.box.reduced(c.box.getWidth() / 4.0f, c.box.getHeight() / 4.0f);
    const std::vector<buttontests::Fill> check(fills.begin() + 1, fills.end());
    EXPECT_TRUE(
        sameFills(check, fillsOfDrawing(corvUIArtwork::check_svg, middleHalf, juce::RectanglePlacement::centred)))
        << c.width << " x " << c.height;
  }
}

// A single fill is expected because the stroked outline is recorded as one; a second would mean
// that a check or a background was drawn as well.
TEST(CheckBoxLookAndFeel, UntickedDrawsOnlyAThinOutline) {
  for (const auto& [width, height] : {std::pair{10, 10}, std::pair{40, 10}}) {
    const PaintedCheckBox checkBox(width, height, false);
    const auto fills = fillsOf(checkBox.recording);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].colour, juce::Colour(0xffd8d8d8));
    // A stroke of 0.75 centred on the box's edge.
    const auto box =
        juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)).reduced(1.375f);
    // Half the stroke lies outside the box, so for 10 x 10 the bounds run from 1 to 9: 7.25 plus
    // twice 0.375 is 8.
    EXPECT_TRUE(near(fills[0].bounds, box.expanded(0.375f), 1.0e-2f)) << fills[0].bounds.toString();
    // Only an outline: the middle of the box stays empty.
    EXPECT_EQ(checkBox.recording.image().getPixelAt(width / 2, height / 2).getAlpha(), 0);
  }
}

// Asks the look-and-feel directly, with no button involved, which is also how the tick colour is
// looked up during painting.
TEST(CheckBoxLookAndFeel, RegistersTheTickColour) {
  EXPECT_EQ(CheckBoxLookAndFeel().findColour(juce::ToggleButton::tickColourId), juce::Colour(0xff101012));
}

// ---- Disclosure triangle ----------------------------------------------------

TEST(DisclosureTriangleLookAndFeel, PointsUpWhileOnAndDownWhileOffWithItsStateDrawingCentred) {
  struct Case {
    bool on;
    bool highlighted;
    bool down;
    const char* svg;
  };
  const Case cases[] = {
      {true, false, false, corvUIArtwork::disclosureTriangleUp_svg},
      {true, true, false, corvUIArtwork::disclosureTriangleUp_hover_svg},
      {true, false, true, corvUIArtwork::disclosureTriangleUp_click_svg},
      {true, true, true, corvUIArtwork::disclosureTriangleUp_click_svg},
      {false, false, false, corvUIArtwork::disclosureTriangleDown_svg},
      {false, true, false, corvUIArtwork::disclosureTriangleDown_hover_svg},
      {false, false, true, corvUIArtwork::disclosureTriangleDown_click_svg},
      {false, true, true, corvUIArtwork::disclosureTriangleDown_click_svg},
  };
  ToggleButton<DisclosureTriangleLookAndFeel> triangle;
  triangle.setSize(21, 10);
  const juce::Rectangle<float> area(0.0f, 0.0f, 21.0f, 10.0f);
  for (const auto& c : cases) {
    // dontSendNotification changes the state without calling listeners; the draw method reads it
    // back from the button.
    triangle.setToggleState(c.on, juce::dontSendNotification);
    RecordingGraphics recording(21, 10);
    // The flags are passed in by hand, so no mouse has to be simulated.
    triangle.getLookAndFeel().drawToggleButton(recording.graphics(), triangle, c.highlighted, c.down);
    EXPECT_TRUE(sameFills(fillsOf(recording), fillsOfDrawing(c.svg, area, juce::RectanglePlacement::centred)))
        << "on " << c.on << ", highlighted " << c.highlighted << ", down " << c.down;
  }
}

// ---- Power toggle -----------------------------------------------------------

TEST(PowerButtonLookAndFeel, FillsALeftRoundedPlateAndCentresTheSymbolInItsMiddle) {
  ToggleButton<PowerButtonLookAndFeel> power;
  power.setSize(28, 20);
  power.setToggleState(true, juce::dontSendNotification);
  RecordingGraphics recording(28, 20);
  recording.paint(power);

  const auto plates = recording.operationsOfKind(Operation::Kind::fillPath);
  ASSERT_FALSE(plates.empty());
  // The plate is filled before the symbol is drawn over it, so it is the first path recorded.
  const auto& plate = plates.front();
  EXPECT_TRUE(near(plate.bounds, {1.0f, 1.0f, 26.2f, 18.0f})) << plate.bounds.toString();
  EXPECT_EQ(plate.colour(), juce::Colour(0xff00fffe));
  const auto shape = plate.pathInComponent();
  // The point lies 0.2 inside both edges. A corner of 4.5 leaves it outside the shape, while a
  // square corner would contain it.
  EXPECT_FALSE(shape.contains(1.2f, 1.2f)) << "top-left corner rounded";
  EXPECT_FALSE(shape.contains(1.2f, 18.8f)) << "bottom-left corner rounded";
  // x = 27.0 is where the plate would end without its extra 0.2, so the point is inside only
  // because the plate reaches 27.2 and the corner is square.
  EXPECT_TRUE(shape.contains(27.0f, 1.1f)) << "top-right corner square";
  EXPECT_TRUE(shape.contains(27.0f, 18.9f)) << "bottom-right corner square";

  const auto fills = fillsOf(recording);
  ASSERT_FALSE(fills.empty());
  // Everything after the plate belongs to the symbol.
  const std::vector<buttontests::Fill> symbol(fills.begin() + 1, fills.end());
  EXPECT_TRUE(sameFills(symbol, fillsOfDrawing(corvUIArtwork::powerButton_on_svg, {1.0f, 4.6f, 26.0f, 10.8f},
                                               juce::RectanglePlacement::centred)));
}

// The plate's colour depends on all three flags, the symbol on the toggle state alone; hover and
// press must leave the symbol unchanged.
TEST(PowerButtonLookAndFeel, TintsThePlateByStateAndShowsTheSymbolOfTheToggleState) {
  // The same table describes the outlined text toggle, so a changed state colour has to be right
  // for both.
  const auto& cases = buttontests::toggleStateColourCases;
  ToggleButton<PowerButtonLookAndFeel> power;
  power.setSize(28, 20);
  for (const auto& c : cases) {
    power.setToggleState(c.on, juce::dontSendNotification);
    // A fresh recording for each case keeps the fills of earlier cases out of the comparison.
    RecordingGraphics recording(28, 20);
    power.getLookAndFeel().drawToggleButton(recording.graphics(), power, c.highlighted, c.down);
    const auto fills = fillsOf(recording);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].colour, juce::Colour(c.colour))
        << "on " << c.on << ", highlighted " << c.highlighted << ", down " << c.down;
    const std::vector<buttontests::Fill> symbol(fills.begin() + 1, fills.end());
    EXPECT_TRUE(
        sameFills(symbol, fillsOfDrawing(c.on ? corvUIArtwork::powerButton_on_svg : corvUIArtwork::powerButton_off_svg,
                                         {1.0f, 4.6f, 26.0f, 10.8f}, juce::RectanglePlacement::centred)));
  }
}

// At 2 x 2 the plate's width and height both clamp to 0. The extra 0.2 of width remains, but with
// no height it covers no area, so all four pixels must stay fully transparent.
TEST(PowerButtonLookAndFeel, AToggleTooSmallForItsPlatePaintsNothing) {
  ToggleButton<PowerButtonLookAndFeel> power;
  power.setSize(2, 2);
  RecordingGraphics recording(2, 2);
  recording.paint(power);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(recording.image().getPixelAt(x, y).getAlpha(), 0) << x << ", " << y;
}

}  // namespace
}  // namespace corvx::corvUI::internal
