/*
 * Implements a slider that looks like a plain number field: the text box fills the whole component
 * and a rounded outline with a two-colour gradient surrounds it. Text colours live on the label
 * and are set through the look-and-feel, while the outline's colours and direction are kept in the
 * field and read at each paint. The look-and-feel is created in the constructor and handed to the
 * Slider base.
 */
#include <corvUI/widgets/ValueField.h>

#include "corvUI/widgets/WidgetGuards.h"

#include <memory>

namespace corvx::corvUI {

// The gradient runs exactly from the left to the right edge of the area: for x 1.375 and width
// 97.25, from 1.375 to 98.625.
juce::ColourGradient makeHorizontalGradient(juce::Colour colourA, juce::Colour colourB, juce::Rectangle<float> area) {
  return juce::ColourGradient::horizontal(colourA, area.getX(), colourB, area.getX() + area.getWidth());
}

juce::ColourGradient makeVerticalGradient(juce::Colour colourA, juce::Colour colourB, juce::Rectangle<float> area) {
  return juce::ColourGradient::vertical(colourA, area.getY(), colourB, area.getY() + area.getHeight());
}

const std::unordered_map<std::int32_t, GradientMaker> gradientMakers{{0, &makeHorizontalGradient},
                                                                     {1, &makeVerticalGradient}};

ValueFieldLookAndFeel::ValueFieldLookAndFeel(juce::Colour textColour, float fontBodyHeight, std::uint64_t decimalCount)
    : SliderLookAndFeel(fontBodyHeight, 0.0f, decimalCount, ValueFieldParameterSet{}.fontBodyHeight),
      textColour(textColour) {}

juce::Label* ValueFieldLookAndFeel::createSliderTextBox(juce::Slider& slider) {
  auto* label = SliderLookAndFeel::createSliderTextBox(slider);
  label->setColour(juce::Label::textColourId, textColour);
  label->setColour(juce::Label::textWhenEditingColourId, textColour);
  return label;
}

// Slider and text box get the same rectangle, so no part is set aside for a track or knob.
juce::Slider::SliderLayout ValueFieldLookAndFeel::getSliderLayout(juce::Slider& slider) {
  const auto bounds = slider.getLocalBounds();
  return {bounds, bounds};
}

void ValueFieldLookAndFeel::setTextColour(juce::Colour colour) {
  // Without a text box there is nothing to recolour, and the call does nothing.
  if (auto* box = textBox.getComponent()) {
    box->setColour(juce::Label::textColourId, colour);
    box->setColour(juce::Label::textWhenEditingColourId, colour);
  }
}

ValueField::ValueField(const ValueFieldParameterSet& parameters)
    : Slider(std::make_unique<ValueFieldLookAndFeel>(parameters.textColor, parameters.fontBodyHeight,
                                                     parameters.decimalCount)),
      color1(parameters.color1),
      color2(parameters.color2),
      gradientDirection(parameters.gradientDirection) {
  // Attached in the body, once the base holds the look-and-feel; the destructor detaches it before
  // that base is destroyed.
  setLookAndFeel(&sliderLookAndFeel());
  setSliderStyle(RotaryHorizontalVerticalDrag);
  // An interval of 0 means values are not snapped to steps.
  setRange(-100.0, 100.0, 0.0);
}

ValueField::~ValueField() { setLookAndFeel(nullptr); }

void ValueField::mouseDoubleClick(const juce::MouseEvent&) {
  detail::runContained([this] { showTextBox(); });
}

void ValueField::paint(juce::Graphics& g) {
  detail::runContained([&] {
    // The stroke is 0.75 thick and reaches 0.375 beyond the area's edge, so an inset of 1.375
    // leaves one clear pixel around it.
    const auto area = getLocalBounds().toFloat().reduced(1.375f);
    const auto maker = gradientMakers.find(gradientDirection);
    // A direction missing from the table is drawn horizontally, which is why setGradientDirection
    // can accept any number.
    const auto makeGradient = maker != gradientMakers.end() ? maker->second : &makeHorizontalGradient;
    g.setGradientFill(makeGradient(color1, color2, area));
    g.drawRoundedRectangle(area, 2.0f, 0.75f);
  });
}

void ValueField::setTextColour(juce::Colour colour) {
  sliderLookAndFeel().setTextColour(colour);
  repaint();
}

void ValueField::setColours(juce::Colour newColour1, juce::Colour newColour2) {
  color1 = newColour1;
  color2 = newColour2;
  repaint();
}

void ValueField::setGradientDirection(std::int32_t direction) {
  gradientDirection = direction;
  repaint();
}

}  // namespace corvx::corvUI
