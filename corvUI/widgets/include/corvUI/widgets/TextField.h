#pragma once

#include <corvUI/core/ParameterSets.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace corvx::corvUI {

// A rounded background whose colour follows the pointer, with an optional
// white outline that does not change with focus.
class TextFieldLookAndFeel : public juce::LookAndFeel_V4 {
 public:
  // The editor draws its text in its own TextEditor::textColourId; the text
  // colour here only completes the field's colour set.
  struct Colours {
    juce::Colour text;
    juce::Colour background;
    juce::Colour hoverBackground;
    juce::Colour clickBackground;
  };

  TextFieldLookAndFeel(const Colours& colours, bool showOutline);

  // The click colour while a button is down on the editor or its children,
  // else the hover colour while the pointer is over them.
  void fillTextEditorBackground(juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
  void drawTextEditorOutline(juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;

  // The background for the pointer's state: pressing wins over hovering.
  juce::Colour getBackgroundColour(bool mouseButtonDown, bool mouseOver) const;

  const Colours& getColours() const { return colours; }
  void setColours(const Colours& newColours) { colours = newColours; }
  bool getShowOutline() const { return showOutline; }
  void setShowOutline(bool shouldShowOutline) { showOutline = shouldShowOutline; }

 private:
  Colours colours;
  bool showOutline;
};

// A text editor without scroll bars. The caret shows exactly when the field is
// writable; juce::TextEditor::setText sets the text with change notification.
class TextField : public juce::TextEditor {
 public:
  // A password character of 0 shows the text as it is.
  TextField(const juce::String& name, juce::juce_wchar passwordCharacter, const TextFieldParameterSet& parameters);
  ~TextField() override;

  // Shows the hover background at once; leaving repaints nothing of its own.
  void mouseEnter(const juce::MouseEvent& event) override;

  // In the current text colour.
  void setHintText(const juce::String& text);
  // Applied to all text and to new text, at the font's own height.
  void setFont(const juce::Font& font);
  // A height that is not finite gives the default field height.
  void setFontHeight(float pointHeight);
  // The text colour is applied to all text and to new text.
  void setColours(juce::Colour textColour, juce::Colour backgroundColour, juce::Colour hoverBackgroundColour,
                  juce::Colour clickBackgroundColour);
  void setTextAlignment(const TextAlignment& alignment);
  void setReadOnly(bool shouldBeReadOnly);
  // Word wrap whenever multi-line.
  void setMultiLine(bool shouldBeMultiLine);
  // Spacings below 1, and those that are not finite, give 1. The text is laid
  // out again only when it next changes.
  void setLineSpacing(float spacing);
  void setShowOutline(bool shouldShowOutline);

 private:
  std::unique_ptr<TextFieldLookAndFeel> lookAndFeel;
};

}  // namespace corvx::corvUI
