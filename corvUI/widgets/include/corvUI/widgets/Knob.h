#pragma once

#include <corvUI/core/ParameterSets.h>
#include <corvUI/widgets/Slider.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace corvx::corvUI {

// A segmented arc draws at most this many segments, whatever a layout asks for:
// on the knob's 270 degree sweep each one stays longer than the gaps between
// them.
inline constexpr std::uint64_t maxArcSegments = 64;

// An arc of `count` segments (at least 1, at most maxArcSegments) from
// startAngle to endAngle round the centre of `bounds` (integer halves), with
// `gap` radians left out at each inner segment end. Each segment is its own
// sub-path and ends at `limit` at the latest; a segment that starts beyond the
// limit shrinks to a point. Angles are clockwise from straight up. Empty when a
// number is not finite.
juce::Path makeSegmentedArc(juce::Rectangle<int> bounds, float radius, float startAngle, float endAngle, float gap,
                            std::uint64_t count, float limit);

// A round plate with a segmented track, the value arc over it in a left-to-right
// gradient from color1 to color2, and a pointer; the value box sits in the
// middle.
class KnobLookAndFeel : public SliderLookAndFeel {
 public:
  KnobLookAndFeel(float fontBodyHeight, float fillbarThickness, juce::Colour backgroundColour,
                  std::uint64_t decimalCount);

  // fillbarThickness is a percentage of the knob's width.
  void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float startAngle,
                        float endAngle, juce::Slider& slider) override;
  // The text box is 70 % by 30 % of the knob, centred.
  juce::Slider::SliderLayout getSliderLayout(juce::Slider& slider) override;

  void setBackgroundColour(juce::Colour colour) override;
  // 0 counts as 1.
  void setSegmentCount(std::uint64_t count) override;

  juce::Colour getBackgroundColour() const { return backgroundColour; }
  std::uint64_t getSegmentCount() const { return segmentCount; }

 private:
  juce::Colour backgroundColour;
  std::uint64_t segmentCount{1};
};

// A rotary control over 225 to 495 degrees, by default 0 to 99999, that can
// show its value in thousands ("1.50k").
class Knob : public Slider {
 public:
  explicit Knob(const KnobParameterSet& parameters);
  ~Knob() override;

  juce::String getTextFromValue(double value) override;

  void setShowKiloUnits(bool shouldShowKiloUnits);
  void setNumberOfDigits(std::uint64_t count);
  // Shows at the next repaint.
  void setSegmentCount(std::uint64_t count);

 private:
  // The editor of the current value box follows the knob's kilo display.
  void configureTextBox();

  bool showKiloUnits;
  std::uint64_t numberOfDigits;
};

}  // namespace corvx::corvUI
