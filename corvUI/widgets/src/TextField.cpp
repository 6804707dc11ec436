/*
 * Implements a text field on top of juce::TextEditor whose background and outline are painted by a
 * look-and-feel that the field owns. The constructor applies the parameter set mainly through the
 * setters that callers use later. A colour change goes two ways: the text colour into the editor,
 * the three background colours into the look-and-feel. The background is chosen while painting,
 * from the mouse state at that moment, so a change of colour or outline has to be followed by a
 * repaint.
 */
#include <corvUI/widgets/TextField.h>

#include "corvUI/widgets/WidgetGuards.h"

#include <algorithm>
#include <cmath>

namespace corvx::corvUI {

namespace {

constexpr float cornerSize = 2.0f;
constexpr float outlineThickness = 1.0f;
const juce::Colour outlineColour{0xffffffff};

float defaultPointHeight() { return TextFieldParameterSet{}.fontBodyHeight; }

// Half a pixel in from the edges, so that the one-pixel outline lies on whole
// pixels.
juce::Rectangle<float> roundedArea(int width, int height) {
  // A field of 100 by 20 gives x 0.5 to 99.5 and y 0.5 to 19.5, so the outline covers the
  // outermost pixels. The floor of 0 keeps an empty field from getting a width of -1.
  return {0.5f, 0.5f, std::max(0.0f, static_cast<float>(width) - 1.0f),
          std::max(0.0f, static_cast<float>(height) - 1.0f)};
}

}  // namespace

TextFieldLookAndFeel::TextFieldLookAndFeel(const Colours& fieldColours, bool shouldShowOutline)
    : colours(fieldColours), showOutline(shouldShowOutline) {}

// A press wins over hovering, since the pointer is usually over the field while the button is
// down.
juce::Colour TextFieldLookAndFeel::getBackgroundColour(bool mouseButtonDown, bool mouseOver) const {
  if (mouseButtonDown) return colours.clickBackground;
  return mouseOver ? colours.hoverBackground : colours.background;
}

void TextFieldLookAndFeel::fillTextEditorBackground(juce::Graphics& g, int width, int height,
                                                    juce::TextEditor& editor) {
  detail::runContained([&] {
    // The true arguments count child components too, so the state holds while the pointer is over
    // one of the editor's children.
    g.setColour(getBackgroundColour(editor.isMouseButtonDown(true), editor.isMouseOver(true)));
    g.fillRoundedRectangle(roundedArea(width, height), cornerSize);
  });
}

void TextFieldLookAndFeel::drawTextEditorOutline(juce::Graphics& g, int width, int height, juce::TextEditor&) {
  if (!showOutline) return;
  detail::runContained([&] {
    g.setColour(outlineColour);
    g.drawRoundedRectangle(roundedArea(width, height), cornerSize, outlineThickness);
  });
}

TextField::TextField(const juce::String& name, juce::juce_wchar passwordCharacter,
                     const TextFieldParameterSet& parameters)
    : juce::TextEditor(name, passwordCharacter),
      lookAndFeel(std::make_unique<TextFieldLookAndFeel>(
          TextFieldLookAndFeel::Colours{parameters.textColor, parameters.backgroundColor,
                                        parameters.hoverStateBackgroundColor, parameters.clickStateBackgroundColor},
          parameters.showOutline)) {
  setScrollbarsShown(false);
  setLookAndFeel(lookAndFeel.get());
  // The text colour has to be set before setHintText, which looks it up. Font and colour both come
  // before setText, because juce::TextEditor gives them to text as it is inserted.
  setColour(textColourId, parameters.textColor);
  setColour(backgroundColourId, parameters.backgroundColor);
  juce::TextEditor::setFont(
      parameters.font.withPointHeight(detail::finitePointHeight(parameters.fontBodyHeight, defaultPointHeight())));
  setHintText(parameters.hintText);
  setJustification(parameters.textAlignment.getJustification());
  setReadOnly(parameters.isReadOnly);
  setMultiLine(parameters.isMultiLine);
  setLineSpacing(parameters.lineSpacing);
  setText(parameters.text, true);
  repaint();
}

// The look-and-feel is a member and is destroyed before the TextEditor base, so the base must stop
// referring to it first.
TextField::~TextField() { setLookAndFeel(nullptr); }

void TextField::mouseEnter(const juce::MouseEvent&) { repaint(); }

void TextField::setHintText(const juce::String& text) { setTextToShowWhenEmpty(text, findColour(textColourId)); }

// juce::TextEditor::setFont affects text added later; this one also restyles the text already
// there.
void TextField::setFont(const juce::Font& font) { applyFontToAllText(font, true); }

void TextField::setFontHeight(float pointHeight) {
  // Takes the current font, so the typeface stays and the height alone changes.
  applyFontToAllText(getFont().withPointHeight(detail::finitePointHeight(pointHeight, defaultPointHeight())), true);
}

void TextField::setColours(juce::Colour textColour, juce::Colour backgroundColour, juce::Colour hoverBackgroundColour,
                           juce::Colour clickBackgroundColour) {
  applyColourToAllText(textColour, true);
  lookAndFeel->setColours({textColour, backgroundColour, hoverBackgroundColour, clickBackgroundColour});
  repaint();
}

void TextField::setTextAlignment(const TextAlignment& alignment) { setJustification(alignment.getJustification()); }

void TextField::setReadOnly(bool shouldBeReadOnly) {
  juce::TextEditor::setReadOnly(shouldBeReadOnly);
  setCaretVisible(!shouldBeReadOnly);
}

void TextField::setMultiLine(bool shouldBeMultiLine) {
  // The second argument is word wrap: lines wrap in a multi-line field and not in a single-line
  // one.
  juce::TextEditor::setMultiLine(shouldBeMultiLine, shouldBeMultiLine);
}

// Spacing has a floor of 1, and NaN or an infinity also becomes 1: 0.5 gives 1, while 1.5 stays.
void TextField::setLineSpacing(float spacing) {
  // juce::TextEditor keeps a NaN as it is; it would reach the layout.
  juce::TextEditor::setLineSpacing(std::isfinite(spacing) ? std::max(spacing, 1.0f) : 1.0f);
}

void TextField::setShowOutline(bool shouldShowOutline) {
  lookAndFeel->setShowOutline(shouldShowOutline);
  repaint();
}

}  // namespace corvx::corvUI
