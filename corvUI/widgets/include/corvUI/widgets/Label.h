#pragma once

#include <corvUI/core/ParameterSets.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvx::corvUI {

// A fixed text whose colour follows the pointer: the hover colour while it is
// over the label, the click colour while a button is down on it.
class Label : public juce::Label {
 public:
  explicit Label(const LabelParameterSet& parameters);

  void mouseEnter(const juce::MouseEvent& event) override;
  void mouseExit(const juce::MouseEvent& event) override;
  void mouseDown(const juce::MouseEvent& event) override;
  // The pointer is taken to be still over the label.
  void mouseUp(const juce::MouseEvent& event) override;

  using juce::Label::setText;
  // Without notification.
  void setText(const juce::String& text);
  // Shown at once.
  void setTextColour(juce::Colour colour);
  // These two show from the next mouse event on.
  void setHoverStateTextColour(juce::Colour colour);
  void setClickStateTextColour(juce::Colour colour);
  // At the label's current point height.
  void setFont(const juce::Font& font);
  // A height that is not finite gives the default label height.
  void setFontHeight(float pointHeight);
  void setTextAlignment(const TextAlignment& alignment);

 private:
  juce::Colour textColour;
  juce::Colour hoverTextColour;
  juce::Colour clickTextColour;
};

}  // namespace corvx::corvUI
