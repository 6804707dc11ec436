/*
 * Shows a text label whose colour follows the mouse: three stored colours are kept here, and each
 * mouse handler copies one of them into the base label's text colour. The font is handled in two
 * halves, typeface and point height, so that changing one keeps the other.
 */
#include <corvUI/widgets/Label.h>

#include "corvUI/widgets/WidgetGuards.h"

namespace corvx::corvUI {

namespace {

float defaultPointHeight() { return LabelParameterSet{}.fontBodyHeight; }

}  // namespace

Label::Label(const LabelParameterSet& parameters)
    : juce::Label({}, parameters.text),
      textColour(parameters.textColor),
      hoverTextColour(parameters.hoverStateTextColor),
      clickTextColour(parameters.clickStateTextColor) {
  setColour(backgroundColourId, juce::Colour(0x00000000));
  setColour(outlineColourId, juce::Colour(0x00000000));
  setColour(textColourId, textColour);
  juce::Label::setFont(
      parameters.font.withPointHeight(detail::finitePointHeight(parameters.fontBodyHeight, defaultPointHeight())));
  setJustificationType(parameters.textAlignment.getJustification());
}

void Label::mouseEnter(const juce::MouseEvent&) {
  detail::runContained([this] { setColour(textColourId, hoverTextColour); });
}

void Label::mouseExit(const juce::MouseEvent&) {
  detail::runContained([this] { setColour(textColourId, textColour); });
}

void Label::mouseDown(const juce::MouseEvent&) {
  detail::runContained([this] { setColour(textColourId, clickTextColour); });
}

// A release shows the hover colour, as the pointer is normally still over the label; mouseExit
// brings back the rest colour.
void Label::mouseUp(const juce::MouseEvent& event) { mouseEnter(event); }

void Label::setText(const juce::String& text) { juce::Label::setText(text, juce::dontSendNotification); }

// Takes effect at once, even while the hover or click colour is showing.
void Label::setTextColour(juce::Colour colour) {
  textColour = colour;
  setColour(textColourId, colour);
}

// Only stored: the new colour shows at the next enter or release.
void Label::setHoverStateTextColour(juce::Colour colour) { hoverTextColour = colour; }

void Label::setClickStateTextColour(juce::Colour colour) { clickTextColour = colour; }

void Label::setFont(const juce::Font& font) {
  // The height of the given font is dropped: a 20 point font set on a 12 point label shows at 12
  // points.
  juce::Label::setFont(font.withPointHeight(getFont().getHeightInPoints()));
}

void Label::setFontHeight(float pointHeight) {
  juce::Label::setFont(getFont().withPointHeight(detail::finitePointHeight(pointHeight, defaultPointHeight())));
}

void Label::setTextAlignment(const TextAlignment& alignment) { setJustificationType(alignment.getJustification()); }

}  // namespace corvx::corvUI
