#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvx::corvUI {

// A white horizontal line centred on the component's top edge, so that only
// its lower half shows, on the top pixel row.
class SeparatorComponent : public juce::Component {
 public:
  void paint(juce::Graphics& g) override;

 private:
  const float lineThickness{1.0f};
};

}  // namespace corvx::corvUI
