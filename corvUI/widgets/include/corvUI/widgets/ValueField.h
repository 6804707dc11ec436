#pragma once

#include <corvUI/core/ParameterSets.h>
#include <corvUI/widgets/Slider.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <unordered_map>

namespace corvx::corvUI {

using GradientMaker = juce::ColourGradient (*)(juce::Colour colourA, juce::Colour colourB, juce::Rectangle<float> area);

// Colour A at the area's left edge, colour B at its right edge.
juce::ColourGradient makeHorizontalGradient(juce::Colour colourA, juce::Colour colourB, juce::Rectangle<float> area);
// Colour A at the area's top edge, colour B at its bottom edge.
juce::ColourGradient makeVerticalGradient(juce::Colour colourA, juce::Colour colourB, juce::Rectangle<float> area);

// The value field's gradient directions: 0 horizontal, 1 vertical.
extern const std::unordered_map<std::int32_t, GradientMaker> gradientMakers;

// The value text of a value field, over the whole field, in textColour.
class ValueFieldLookAndFeel : public SliderLookAndFeel {
 public:
  ValueFieldLookAndFeel(juce::Colour textColour, float fontBodyHeight, std::uint64_t decimalCount);

  juce::Label* createSliderTextBox(juce::Slider& slider) override;
  juce::Slider::SliderLayout getSliderLayout(juce::Slider& slider) override;
  // Recolours the current value box only: a box made later, after a change of
  // style or look-and-feel, shows the constructor's colour again.
  void setTextColour(juce::Colour colour) override;

 private:
  const juce::Colour textColour;
};

// A number in a thin rounded outline, by default -100 to 100, changed by
// dragging anywhere on it; a double-click anywhere opens its editor.
class ValueField : public Slider {
 public:
  explicit ValueField(const ValueFieldParameterSet& parameters);
  ~ValueField() override;

  void mouseDoubleClick(const juce::MouseEvent& event) override;
  // Only the outline: the value box draws the text on top.
  void paint(juce::Graphics& g) override;
  void setTextColour(juce::Colour colour) override;

  // The outline's gradient, not the look-and-feel's colours.
  void setColours(juce::Colour color1, juce::Colour color2);
  // A direction that has no gradient maker draws as direction 0.
  void setGradientDirection(std::int32_t direction);

 private:
  juce::Colour color1;
  juce::Colour color2;
  std::int32_t gradientDirection;
};

}  // namespace corvx::corvUI
