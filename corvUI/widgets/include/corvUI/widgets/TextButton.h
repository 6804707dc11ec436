#pragma once

#include <corvUI/core/ParameterSets.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace corvx::corvUI {

// A rounded plate with a border and a centred text, each in a colour of its
// own for rest, hover and press. A disabled button keeps its border colours
// but shows a slate-grey plate with pale-grey text.
class TextButtonLookAndFeel : public juce::LookAndFeel_V4 {
 public:
  struct Colours {
    juce::Colour text;
    juce::Colour hoverText;
    juce::Colour clickText;
    juce::Colour background;
    juce::Colour hoverBackground;
    juce::Colour clickBackground;
    juce::Colour border;
    juce::Colour hoverBorder;
    juce::Colour clickBorder;
  };

  TextButtonLookAndFeel(const juce::Font& font, const Colours& colours);

  // The framework's colour argument is ignored.
  void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                            bool highlighted, bool down) override;
  // Shortened with an ellipsis when it does not fit.
  void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;

  const juce::Font& getFont() const { return font; }
  void setFont(const juce::Font& newFont) { font = newFont; }
  const Colours& getColours() const { return colours; }
  void setColours(const Colours& newColours) { colours = newColours; }

 private:
  juce::Font font;
  Colours colours;
};

class TextButton : public juce::TextButton {
 public:
  TextButton(const juce::String& name, const TextButtonParameterSet& parameters);
  ~TextButton() override;

  void setColours(juce::Colour textColour, juce::Colour hoverTextColour, juce::Colour clickTextColour,
                  juce::Colour backgroundColour, juce::Colour hoverBackgroundColour, juce::Colour clickBackgroundColour,
                  juce::Colour borderColour, juce::Colour hoverBorderColour, juce::Colour clickBorderColour);
  // At the current point height.
  void setFont(const juce::Font& font);
  // A height that is not finite gives the default button height.
  void setFontHeight(float pointHeight);

 private:
  std::unique_ptr<TextButtonLookAndFeel> lookAndFeel;
};

}  // namespace corvx::corvUI
