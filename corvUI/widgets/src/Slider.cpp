/*
 * Provides the common part of sliders with an editable value box. The look-and-feel holds the
 * settings and creates the DraggableLabel that JUCE uses as the text box; Slider's setters write
 * to it and update the live box where needed. Values become text through getTextFromValue, and a
 * double-click on the box opens an editor whose text comes from the label itself.
 */
#include <corvUI/widgets/Slider.h>

#include "corvUI/widgets/WidgetGuards.h"

#include <corvUI/Fonts.h>
#include <corvUI/Palette.h>
#include <corvUI/core/ParameterSets.h>
#include <corvUI/widgets/NumberFormatting.h>

#include <algorithm>
#include <cmath>

namespace corvx::corvUI {

DraggableLabel::DraggableLabel(float fontHeight, std::uint64_t decimalCount, juce::Slider& slider)
    : juce::Label({}, {}), decimalCount(decimalCount), slider(slider) {
  // A scale of 1 keeps long values from being squeezed horizontally.
  setMinimumHorizontalScale(1.0f);

  // The label hands its explicitly set colours on to the editor it opens.
  const juce::Colour transparent{0x00000000};
  setColour(juce::Label::backgroundColourId, transparent);
  setColour(juce::Label::outlineColourId, transparent);
  setColour(juce::TextEditor::backgroundColourId, transparent);
  setColour(juce::TextEditor::focusedOutlineColourId, transparent);
  setColour(juce::TextEditor::highlightColourId, cyanColour);
  setColour(juce::TextEditor::highlightedTextColourId, juce::Colour{0xff000000});

  setFont(heeboRegularTypeface().withPointHeight(fontHeight));
  setJustificationType(juce::Justification::centred);
  // Clicks pass through to the slider beneath, so a press on the value reaches the slider's own
  // handlers. This is also why Slider::mouseDoubleClick has to open the editor.
  setInterceptsMouseClicks(false, false);

  onEditorShow = [this] {
    auto* editor = getCurrentTextEditor();
    if (editor == nullptr) return;
    // A length of 0 means no limit; only the listed characters can be typed.
    editor->setInputRestrictions(0, "-.0123456789");
    editor->setJustification(juce::Justification::centred);
    // Replaces the displayed text with the slider's current value, then selects it so that typing
    // overwrites it.
    editor->setText(editorText(), true);
    editor->selectAll();
  };
}

void DraggableLabel::setDecimalCount(std::uint64_t count) { decimalCount = count; }

void DraggableLabel::setNumberOfDigits(std::uint64_t count) { numberOfDigits = count; }

void DraggableLabel::enableKiloUnits() { showKiloUnits = true; }

void DraggableLabel::disableKiloUnits() { showKiloUnits = false; }

// With kilo units on, 1250 is offered as "1250" and not in thousands, because getValueFromText
// applies no unit when it reads the number back.
juce::String DraggableLabel::editorText() const {
  const auto value = slider.getValue();
  return showKiloUnits ? formatSignificant(value, numberOfDigits) : formatFixed(value, decimalCount);
}

SliderLookAndFeel::SliderLookAndFeel(float fontBodyHeight, float fillbarThickness, std::uint64_t decimalCount)
    : SliderLookAndFeel(fontBodyHeight, fillbarThickness, decimalCount, SliderParameterSet{}.fontBodyHeight) {}

// Lets the caller choose the height that usableFontHeight falls back on.
SliderLookAndFeel::SliderLookAndFeel(float fontBodyHeight, float fillbarThickness, std::uint64_t decimalCount,
                                     float defaultFontHeight)
    : fontBodyHeight(fontBodyHeight),
      fillbarThickness(fillbarThickness),
      decimalCount(decimalCount),
      defaultFontHeight(defaultFontHeight) {
  setColour(juce::Slider::backgroundColourId, nearBlackColour);
}

juce::Label* SliderLookAndFeel::createSliderTextBox(juce::Slider& slider) {
  auto* label = new DraggableLabel(usableFontHeight(), decimalCount, slider);
  // The slider owns the label. This pointer is only for passing later setting changes on, and it
  // has to be checked for null before use.
  textBox = label;
  return label;
}

void SliderLookAndFeel::setBackgroundColour(juce::Colour) {}

void SliderLookAndFeel::setTextColour(juce::Colour) {}

void SliderLookAndFeel::setSegmentCount(std::uint64_t) {}

float SliderLookAndFeel::usableFontHeight() const {
  return detail::finitePointHeight(fontBodyHeight, defaultFontHeight);
}

// NaN and infinity give the default thickness; finite values are limited, so 250 draws as 100.
float SliderLookAndFeel::usableFillbarThickness() const {
  return std::isfinite(fillbarThickness) ? std::clamp(fillbarThickness, 0.0f, 100.0f)
                                         : SliderParameterSet{}.fillbarThickness;
}

// Only takes ownership. The derived class attaches the look-and-feel in its constructor and must
// detach it in its destructor.
Slider::Slider(std::unique_ptr<SliderLookAndFeel> ownLookAndFeel) : lookAndFeel(std::move(ownLookAndFeel)) {}

// The derived control has detached the look-and-feel by now.
Slider::~Slider() = default;

void Slider::mouseDoubleClick(const juce::MouseEvent& event) {
  detail::runContained([&] {
    // The box is found by its layout bounds, since the label itself receives no clicks. Elsewhere
    // the base class handles the double-click, including the reset to the return value.
    const auto layout = getLookAndFeel().getSliderLayout(*this);
    if (layout.textBoxBounds.contains(event.getPosition()))
      showTextBox();
    else
      juce::Slider::mouseDoubleClick(event);
  });
}

// Text that does not start with a number gives 0.
double Slider::getValueFromText(const juce::String& text) { return text.getDoubleValue(); }

juce::String Slider::getTextFromValue(double value) {
  // Also runs inside the framework's mouse handlers, while a drag moves the value.
  juce::String text;
  detail::runContained([&] { text = formatFixed(value, lookAndFeel->decimalCount); });
  return text;
}

void Slider::setTextColour(juce::Colour) {}

// The count is kept in two places: the look-and-feel's copy serves getTextFromValue and boxes
// created later, the label's copy serves its editor. Both must be set before updateText rebuilds
// the shown text.
void Slider::setDecimalCount(std::uint64_t count) {
  lookAndFeel->decimalCount = count;
  if (lookAndFeel->textBox != nullptr) lookAndFeel->textBox->setDecimalCount(count);
  updateText();
}

void Slider::setFontHeight(float height) {
  // Stored as given; usableFontHeight checks it at each use.
  lookAndFeel->fontBodyHeight = height;
  if (auto* box = lookAndFeel->textBox.getComponent())
    box->setFont(box->getFont().withPointHeight(lookAndFeel->usableFontHeight()));
}

void Slider::setFillbarThickness(float thickness) {
  lookAndFeel->fillbarThickness = thickness;
  repaint();
}

void Slider::setColours(juce::Colour color1, juce::Colour color2) {
  lookAndFeel->color1 = color1;
  lookAndFeel->color2 = color2;
  repaint();
}

void Slider::setBackgroundColour(juce::Colour colour) { lookAndFeel->setBackgroundColour(colour); }

}  // namespace corvx::corvUI
