/*
 * Paints the three kinds of text toggle. Each paint takes the text for the button's current state
 * and the font from the shared base's public fields, so a change made between two paints needs no
 * further call here than a repaint. The text is drawn last, over the plate, outline or switch. Two
 * of the classes register default colours under JUCE's toggle colour ids and read them back
 * through the button; the outlined one takes its tint from its state colours instead.
 */
#include "corvUI/internal/TextToggleLookAndFeels.h"

#include <corvUI/Drawables.h>

#include "CorvUIArtwork.h"

#include <utility>

namespace corvx::corvUI::internal {

TextToggleLookAndFeelBase::TextToggleLookAndFeelBase(juce::String onTextToShow, juce::String offTextToShow,
                                                     juce::Font textFont)
    : onText(std::move(onTextToShow)), offText(std::move(offTextToShow)), font(std::move(textFont)) {}

// The reference points into this object's fields, so it holds only until they are reassigned or
// the look-and-feel is deleted.
const juce::String& TextToggleLookAndFeelBase::textFor(const juce::Button& button) const {
  return button.getToggleState() ? onText : offText;
}

TextToggleLookAndFeel::TextToggleLookAndFeel(juce::String onTextToShow, juce::String offTextToShow, juce::Font textFont)
    : TextToggleLookAndFeelBase(std::move(onTextToShow), std::move(offTextToShow), std::move(textFont)) {
  // An alpha of 0x32 is 50 of 255, so about 80 % of what lies behind the plate shows through.
  setColour(juce::ToggleButton::tickColourId, juce::Colour(0x320efff2));
  setColour(juce::ToggleButton::textColourId, juce::Colour(0xff02e9e5));
}

void TextToggleLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool /*highlighted*/,
                                             bool /*down*/) {
  const auto bounds = button.getLocalBounds();
  // Asking the button rather than this object lets a colour set on one button override the default
  // registered in the constructor.
  g.setColour(button.findColour(juce::ToggleButton::tickColourId));
  g.fillRect(bounds);

  const auto textColour = button.findColour(juce::ToggleButton::textColourId);
  // A disabled toggle loses its outline even while on; only its text then tells the state.
  if (button.getToggleState() && button.isEnabled()) {
    g.setColour(textColour);
    g.drawRect(bounds, outlineThickness);
  }

  // withBrightness sets the brightness rather than scaling it: the default text colour drops from
  // about 0.91 to 0.5, and hue and saturation stay.
  g.setColour(button.isEnabled() ? textColour : textColour.withBrightness(0.5f));
  g.setFont(font);
  // With one line allowed, a text that is too long is squeezed and then shortened, never wrapped.
  g.drawFittedText(textFor(button), bounds, juce::Justification::centred, 1);
}

OutlineTextButtonLookAndFeel::OutlineTextButtonLookAndFeel(juce::String onTextToShow, juce::String offTextToShow,
                                                           juce::Font textFont)
    : TextToggleLookAndFeelBase(std::move(onTextToShow), std::move(offTextToShow), std::move(textFont)) {}

void OutlineTextButtonLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted,
                                                    bool down) {
  // The 1.5 offset on each side holds the stroke, which reaches 0.5 beyond the path. A 30 x 20
  // button gives a path of 27 x 17 with corners of 4.25; the clamp stops tiny buttons from going
  // negative.
  const auto width = static_cast<float>(juce::jmax(0, button.getWidth() - 3));
  const auto height = static_cast<float>(juce::jmax(0, button.getHeight() - 3));
  const float corner = 0.25f * height;

  // Rounded on the right only, and 0.2 further out on its square left side.
  juce::Path outline;
  outline.addRoundedRectangle(1.5f - 0.2f, 1.5f, width, height, corner, corner, false, true, false, true);
  // Stays set for the text below, so outline and text share one tint.
  g.setColour(colours.forState(button.getToggleState(), highlighted, down));
  g.strokePath(outline, juce::PathStrokeType(1.0f));

  g.setFont(font);
  // Rounded to whole units: for 30 x 20 the text area is 27 x 17 at (2, 2).
  const juce::Rectangle<int> textArea(juce::roundToInt(1.5f), juce::roundToInt(1.5f), juce::roundToInt(width),
                                      juce::roundToInt(height));
  g.drawText(textFor(button), textArea, juce::Justification::centred, true);
}

VisualizerToggleLookAndFeel::VisualizerToggleLookAndFeel(juce::String onTextToShow, juce::String offTextToShow,
                                                         juce::Font textFont)
    : TextToggleLookAndFeelBase(std::move(onTextToShow), std::move(offTextToShow), std::move(textFont)),
      onDrawable(createDrawableFromSvg(corvUIArtwork::visualizerToggle_on_svg)),
      offDrawable(createDrawableFromSvg(corvUIArtwork::visualizerToggle_off_svg)) {
  // The "disabled" colour id serves the off state here; whether the button is enabled plays no
  // part.
  setColour(juce::ToggleButton::tickColourId, juce::Colour(0xff00dad1));
  setColour(juce::ToggleButton::tickDisabledColourId, juce::Colour(0xff42464c));
}

void VisualizerToggleLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool /*highlighted*/,
                                                   bool /*down*/) {
  const bool on = button.getToggleState();
  const auto colour =
      button.findColour(on ? juce::ToggleButton::tickColourId : juce::ToggleButton::tickDisabledColourId);
  const auto bounds = button.getLocalBounds().toFloat();

  g.setColour(colour);
  (on ? onDrawable : offDrawable)->drawWithin(g, bounds, juce::RectanglePlacement::stretchToFit, 1.0f);

  // The drawing may leave another colour set; the text keeps the switch's.
  g.setColour(colour);
  // For a toggle 100 wide the text area starts at 26 and is 74 wide, so it ends exactly at the
  // right edge.
  g.setFont(font);
  // The switch itself takes the left 26 %.
  const juce::Rectangle<float> textArea(0.26f * bounds.getWidth(), 0.0f, 0.74f * bounds.getWidth(), bounds.getHeight());
  g.drawText(textFor(button), textArea, juce::Justification::centred, true);
}

}  // namespace corvx::corvUI::internal
