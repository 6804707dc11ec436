#pragma once

#include <corvUI/core/ParameterSets.h>

#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace corvx::corvUI::detail {

// A text toggle's font at the set's point height. A height from a layout that
// is not finite would make every metric of the font NaN; the set's default
// height stands in for it.
inline juce::Font textToggleFont(const juce::Font& font, const TextToggleParameterSet& parameters) {
  const float height = parameters.fontBodyHeight;
  return font.withPointHeight(std::isfinite(height) ? height : TextToggleParameterSet{}.fontBodyHeight);
}

}  // namespace corvx::corvUI::detail
