#pragma once

#include <corvUI/core/ParameterSets.h>
#include <corvUI/widgets/Slider.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvx::corvUI {

// A thin horizontal track with a value bar in a gradient from color1 to color2
// and a round thumb; the value box takes the rightmost 34 pixels.
class LinearSliderLookAndFeel : public SliderLookAndFeel {
 public:
  LinearSliderLookAndFeel(float fontBodyHeight, float fillbarThickness, std::uint64_t decimalCount);

  // fillbarThickness is the value bar's height in pixels. The bar runs from the
  // track's left end over the distance from the position of 0 to the thumb.
  void drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                        float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;
  juce::Slider::SliderLayout getSliderLayout(juce::Slider& slider) override;

  const int thumbRadius{4};
};

// A horizontal slider, by default 0 to 100, that only takes presses on its
// track: the value jumps to the pointer and follows it.
class LinearSlider : public Slider {
 public:
  explicit LinearSlider(const SliderParameterSet& parameters);
  ~LinearSlider() override;

  // Presses outside the track and half the framework's thumb radius beyond its
  // ends are ignored; the framework then starts no drag for them.
  void mouseDown(const juce::MouseEvent& event) override;

 private:
  bool isOnTrack(juce::Point<int> position);
};

}  // namespace corvx::corvUI
