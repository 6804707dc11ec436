#pragma once

#include <corvUI/internal/ButtonLookAndFeels.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace corvx::corvUI::internal {

// What every text toggle shows. The fields are public so that a live widget's
// texts and font can be changed in place; they show at its next repaint.
class TextToggleLookAndFeelBase : public juce::LookAndFeel_V4 {
 public:
  TextToggleLookAndFeelBase(juce::String onText, juce::String offText, juce::Font font);

  juce::String onText;
  juce::String offText;
  juce::Font font;

 protected:
  const juce::String& textFor(const juce::Button& button) const;
};

// A translucent plate with the text, outlined while on.
class TextToggleLookAndFeel : public TextToggleLookAndFeelBase {
 public:
  TextToggleLookAndFeel(juce::String onText, juce::String offText, juce::Font font);

  // Ignores highlighted and down.
  void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down) override;

 private:
  const int outlineThickness{1};
};

// A right-rounded outline and the text, both tinted by state.
class OutlineTextButtonLookAndFeel : public TextToggleLookAndFeelBase {
 public:
  OutlineTextButtonLookAndFeel(juce::String onText, juce::String offText, juce::Font font);

  void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down) override;

 private:
  const ToggleStateColours colours;
};

// The switch artwork over the whole toggle, with the text to the right of the
// switch.
class VisualizerToggleLookAndFeel : public TextToggleLookAndFeelBase {
 public:
  VisualizerToggleLookAndFeel(juce::String onText, juce::String offText, juce::Font font);

  // Ignores highlighted and down.
  void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down) override;

 private:
  const std::unique_ptr<juce::Drawable> onDrawable;
  const std::unique_ptr<juce::Drawable> offDrawable;
};

}  // namespace corvx::corvUI::internal
