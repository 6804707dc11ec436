#pragma once

#include <corvUI/core/ParameterSets.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace corvx::corvUI {

// A rounded rectangle filled with a two-colour gradient: a background plate.
// Gradient type 0 is a slightly slanted linear blend, 1 a radial one from the
// centre; any other type draws as type 0.
class Panel : public juce::Component {
 public:
  explicit Panel(const PanelParameterSet& parameters);

  void paint(juce::Graphics& g) override;

  void setColours(juce::Colour colour1, juce::Colour colour2);
  // The next two show at the next repaint.
  void setGradientType(std::int32_t type);
  void setCornerSize(float size);

 private:
  juce::Colour colour1;
  juce::Colour colour2;
  std::int32_t gradientType;
  float cornerSize;
};

}  // namespace corvx::corvUI
