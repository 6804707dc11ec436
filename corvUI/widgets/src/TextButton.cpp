/*
 * Draws a push button with separate text, fill and border colours for rest, hover and press. The
 * look-and-feel owns the font and the colours and picks among them with forState. TextButton's
 * setters change that object and then repaint, because the look-and-feel is given no link to the
 * button.
 */
#include <corvUI/widgets/TextButton.h>

#include <corvUI/Palette.h>

#include "corvUI/widgets/WidgetGuards.h"

namespace corvx::corvUI {

namespace {

constexpr float cornerSize = 3.0f;
constexpr float borderThickness = 2.0f;

// Taken from a default parameter set, so the fallback stays equal to the declared default.
float defaultPointHeight() { return TextButtonParameterSet{}.fontBodyHeight; }

// Pressing wins over hovering.
juce::Colour forState(bool highlighted, bool down, juce::Colour rest, juce::Colour hover, juce::Colour click) {
  if (down) return click;
  return highlighted ? hover : rest;
}

}  // namespace

TextButtonLookAndFeel::TextButtonLookAndFeel(const juce::Font& buttonFont, const Colours& buttonColours)
    : font(buttonFont), colours(buttonColours) {}

// The colour JUCE passes in is ignored. Disabling replaces only the fill; the border still follows
// the hover and press state.
void TextButtonLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool highlighted, bool down) {
  detail::runContained([&] {
    const auto area = juce::Rectangle<int>(button.getWidth(), button.getHeight()).toFloat();
    g.setColour(button.isEnabled()
                    ? forState(highlighted, down, colours.background, colours.hoverBackground, colours.clickBackground)
                    : slateGreyColour);
    g.fillRoundedRectangle(area, cornerSize);
    g.setColour(forState(highlighted, down, colours.border, colours.hoverBorder, colours.clickBorder));
    // The stroke is centred on the edge, so 1 of its 2 units lies inside the area. It is drawn
    // after the fill, which would otherwise cover that half.
    g.drawRoundedRectangle(area, cornerSize, borderThickness);
  });
}

void TextButtonLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) {
  detail::runContained([&] {
    g.setColour(button.isEnabled() ? forState(highlighted, down, colours.text, colours.hoverText, colours.clickText)
                                   : paleGreyColour);
    g.setFont(font);
    // The last argument shortens text that is too wide with an ellipsis.
    g.drawText(button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
  });
}

// The nine colours are matched by position: text, background, border, each as rest, hover, click.
// They all have the same type, so a swapped pair still compiles.
TextButton::TextButton(const juce::String& name, const TextButtonParameterSet& parameters)
    : juce::TextButton(name),
      lookAndFeel(std::make_unique<TextButtonLookAndFeel>(
          parameters.font.withPointHeight(detail::finitePointHeight(parameters.fontBodyHeight, defaultPointHeight())),
          TextButtonLookAndFeel::Colours{
              parameters.textColor, parameters.hoverStateTextColor, parameters.clickStateTextColor,
              parameters.backgroundColor, parameters.hoverStateBackgroundColor, parameters.clickStateBackgroundColor,
              parameters.borderColor, parameters.hoverStateBorderColor, parameters.clickStateBorderColor})) {
  setLookAndFeel(lookAndFeel.get());
  // The base class starts with the component name as its caption; this replaces it.
  setButtonText(parameters.buttonText);
}

// Detach first: the owning member is destroyed after this body, and the base class still exists
// then.
TextButton::~TextButton() { setLookAndFeel(nullptr); }

void TextButton::setColours(juce::Colour textColour, juce::Colour hoverTextColour, juce::Colour clickTextColour,
                            juce::Colour backgroundColour, juce::Colour hoverBackgroundColour,
                            juce::Colour clickBackgroundColour, juce::Colour borderColour,
                            juce::Colour hoverBorderColour, juce::Colour clickBorderColour) {
  // Replaces the whole set in the same order as the constructor, so a caller must also pass the
  // colours it wants to keep.
  lookAndFeel->setColours({textColour, hoverTextColour, clickTextColour, backgroundColour, hoverBackgroundColour,
                           clickBackgroundColour, borderColour, hoverBorderColour, clickBorderColour});
  repaint();
}

// Only the typeface and style are taken over: a 24 point font given to a button at 14 points is
// used at 14.
void TextButton::setFont(const juce::Font& font) {
  lookAndFeel->setFont(font.withPointHeight(lookAndFeel->getFont().getHeightInPoints()));
  repaint();
}

// The counterpart of setFont: the typeface stays and the height changes, with the same fallback as
// in the constructor.
void TextButton::setFontHeight(float pointHeight) {
  lookAndFeel->setFont(
      lookAndFeel->getFont().withPointHeight(detail::finitePointHeight(pointHeight, defaultPointHeight())));
  repaint();
}

}  // namespace corvx::corvUI
