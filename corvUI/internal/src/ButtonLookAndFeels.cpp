/*
 * Paints the icon buttons, the check box, the disclosure triangle and the power toggle. The
 * constructors build the drawings from embedded SVG text once, and every later paint reuses them.
 * JUCE passes the hover and press flags into the draw methods, while the on or off state is read
 * from the button during the paint, so nothing about a button is stored here. The six icon classes
 * add no painting of their own: they hand three drawings and a placement to one shared base.
 */
#include "corvUI/internal/ButtonLookAndFeels.h"

#include <corvUI/Drawables.h>

#include "CorvUIArtwork.h"

namespace corvx::corvUI::internal {

// The order is normal, hover, click. Painting dereferences all three drawings without a check, so
// each text has to yield a drawing.
IconButtonLookAndFeel::IconButtonLookAndFeel(const char* normalSvg, const char* hoverSvg, const char* clickSvg,
                                             juce::RectanglePlacement placementInButton)
    : normalDrawable(createDrawableFromSvg(normalSvg)),
      hoverDrawable(createDrawableFromSvg(hoverSvg)),
      clickDrawable(createDrawableFromSvg(clickSvg)),
      placement(placementInButton) {}

void IconButtonLookAndFeel::drawDrawableButton(juce::Graphics& g, juce::DrawableButton& button, bool highlighted,
                                               bool down) {
  // Pressed wins over hover: with both flags set, the click drawing is shown.
  pickForState(*normalDrawable, *hoverDrawable, *clickDrawable, highlighted, down)
      .drawWithin(g, button.getLocalBounds().toFloat(), placement, 1.0f);
}

// fillDestination keeps the proportions and covers the whole button, so a drawing may overhang on
// one axis. A square drawing on a 30 x 20 button is scaled to 30 x 30, with 5 units cut off at the
// top and at the bottom.
CogButtonLookAndFeel::CogButtonLookAndFeel()
    : IconButtonLookAndFeel(corvUIArtwork::cogIcon_svg, corvUIArtwork::cogIcon_hover_svg,
                            corvUIArtwork::cogIcon_click_svg, juce::RectanglePlacement::fillDestination) {}

CrossButtonLookAndFeel::CrossButtonLookAndFeel()
    : IconButtonLookAndFeel(corvUIArtwork::crossButton_svg, corvUIArtwork::crossButton_hover_svg,
                            corvUIArtwork::crossButton_click_svg, juce::RectanglePlacement::fillDestination) {}

IconLinkButtonLookAndFeel::IconLinkButtonLookAndFeel()
    : IconButtonLookAndFeel(corvUIArtwork::linkIcon_svg, corvUIArtwork::linkIcon_hover_svg,
                            corvUIArtwork::linkIcon_click_svg, juce::RectanglePlacement::fillDestination) {}

LeftArrowButtonLookAndFeel::LeftArrowButtonLookAndFeel()
    : IconButtonLookAndFeel(corvUIArtwork::leftArrowButton_svg, corvUIArtwork::leftArrowButton_hover_svg,
                            corvUIArtwork::leftArrowButton_click_svg, juce::RectanglePlacement::fillDestination) {}

RightArrowButtonLookAndFeel::RightArrowButtonLookAndFeel()
    : IconButtonLookAndFeel(corvUIArtwork::rightArrowButton_svg, corvUIArtwork::rightArrowButton_hover_svg,
                            corvUIArtwork::rightArrowButton_click_svg, juce::RectanglePlacement::fillDestination) {}

// Unlike the other icons, this one is stretched on each axis separately, so it matches the
// button's edges exactly and gives up its proportions.
MusicNoteButtonLookAndFeel::MusicNoteButtonLookAndFeel()
    : IconButtonLookAndFeel(corvUIArtwork::musicNoteButton_svg, corvUIArtwork::musicNoteButton_hover_svg,
                            corvUIArtwork::musicNoteButton_click_svg, juce::RectanglePlacement::stretchToFit) {}

CheckBoxLookAndFeel::CheckBoxLookAndFeel() : checkDrawable(createDrawableFromSvg(corvUIArtwork::check_svg)) {
  setColour(juce::ToggleButton::tickColourId, juce::Colour(0xff101012));
}

// Draws the box alone; the button's text is not shown.
void CheckBoxLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool /*highlighted*/,
                                           bool /*down*/) {
  constexpr float boxSize = 12.0f;
  drawTickBox(g, button, 0.0f, (static_cast<float>(button.getHeight()) - boxSize) / 2.0f, boxSize, boxSize,
              button.getToggleState(), button.isEnabled(), false, false);
}

// The box follows the component's own bounds, so it grows with the button, and a wide button gets
// a wide box.
void CheckBoxLookAndFeel::drawTickBox(juce::Graphics& g, juce::Component& component, float /*x*/, float /*y*/,
                                      float /*width*/, float /*height*/, bool ticked, bool /*enabled*/,
                                      bool /*highlighted*/, bool /*down*/) {
  constexpr float cornerSize = 2.0f;
  // The margin is taken from each side: a 10 x 10 button leaves a box of 7.25 x 7.25 at 1.375.
  const auto box = component.getLocalBounds().toFloat().reduced(1.375f);
  if (ticked) {
    g.setColour(juce::Colour(0xff19f0e6));
    g.fillRoundedRectangle(box, cornerSize);
    // Looked up in this look-and-feel, not in the button, so a tick colour set on a single button
    // is not consulted.
    g.setColour(findColour(juce::ToggleButton::tickColourId));
    // A quarter off each side leaves the middle half: a 7.25 box gives the check an area of 3.625
    // x 3.625.
    checkDrawable->drawWithin(g, box.reduced(box.getWidth() / 4.0f, box.getHeight() / 4.0f),
                              juce::RectanglePlacement::centred, 1.0f);
  } else {
    g.setColour(juce::Colour(0xffd8d8d8));
    // The stroke straddles the box's edge, 0.375 to each side, so the 1.375 margin keeps a full
    // unit clear around it.
    g.drawRoundedRectangle(box, cornerSize, 0.75f);
  }
}

DisclosureTriangleLookAndFeel::DisclosureTriangleLookAndFeel()
    : upDrawable(createDrawableFromSvg(corvUIArtwork::disclosureTriangleUp_svg)),
      upHoverDrawable(createDrawableFromSvg(corvUIArtwork::disclosureTriangleUp_hover_svg)),
      upClickDrawable(createDrawableFromSvg(corvUIArtwork::disclosureTriangleUp_click_svg)),
      downDrawable(createDrawableFromSvg(corvUIArtwork::disclosureTriangleDown_svg)),
      downHoverDrawable(createDrawableFromSvg(corvUIArtwork::disclosureTriangleDown_hover_svg)),
      downClickDrawable(createDrawableFromSvg(corvUIArtwork::disclosureTriangleDown_click_svg)) {}

void DisclosureTriangleLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted,
                                                     bool down) {
  const auto& drawing = button.getToggleState()
                            ? pickForState(*upDrawable, *upHoverDrawable, *upClickDrawable, highlighted, down)
                            : pickForState(*downDrawable, *downHoverDrawable, *downClickDrawable, highlighted, down);
  drawing.drawWithin(g, button.getLocalBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

PowerButtonLookAndFeel::PowerButtonLookAndFeel()
    : onDrawable(createDrawableFromSvg(corvUIArtwork::powerButton_on_svg)),
      offDrawable(createDrawableFromSvg(corvUIArtwork::powerButton_off_svg)) {}

// A 28 x 20 toggle gets a plate 26.2 wide and 18 high with corners of 4.5. The symbol is centred
// in the middle 60 % of that height: from y 4.6, 10.8 high.
void PowerButtonLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted,
                                              bool down) {
  const bool on = button.getToggleState();
  // One unit is left free on each side. The clamp keeps a toggle narrower than 2 from producing a
  // negative size.
  const auto width = static_cast<float>(juce::jmax(0, button.getWidth() - 2));
  const auto height = static_cast<float>(juce::jmax(0, button.getHeight() - 2));
  const float corner = 0.25f * height;

  // Rounded on the left only, and 0.2 wider on its square right side.
  juce::Path plate;
  // The four flags stand for top left, top right, bottom left and bottom right.
  plate.addRoundedRectangle(1.0f, 1.0f, width + 0.2f, height, corner, corner, true, false, true, false);
  g.setColour(colours.forState(on, highlighted, down));
  g.fillPath(plate);

  (on ? onDrawable : offDrawable)
      ->drawWithin(g, {1.0f, 1.0f + 0.2f * height, width, 0.6f * height}, juce::RectanglePlacement::centred, 1.0f);
}

}  // namespace corvx::corvUI::internal
