#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvx::corvUI {

// A translucent dark cover. While visible it takes the mouse clicks meant for
// the widgets under it.
class DimmerComponent : public juce::Component {
 public:
  void setVisible(bool shouldBeVisible) override;
  void paint(juce::Graphics& g) override;
};

}  // namespace corvx::corvUI
