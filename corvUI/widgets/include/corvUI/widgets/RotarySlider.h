#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace corvx::corvUI {

// A small rotary control without a value box, 0 to 1 over 206 to 514 degrees:
// a dark disc, an outline arc, the arc from 0 to the value and a round thumb on
// it. Disabled, the arc and the thumb are dimmed.
class RotarySlider : public juce::Slider {
 public:
  explicit RotarySlider(const juce::String& name);
  ~RotarySlider() override;

 private:
  const std::unique_ptr<juce::LookAndFeel_V4> lookAndFeel;
};

}  // namespace corvx::corvUI
