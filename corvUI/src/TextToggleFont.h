#pragma once

#include <corvUI/core/ParameterSets.h>
#include <corvUI/widgets/WidgetGuards.h>

#include <juce_graphics/juce_graphics.h>

namespace corvx::corvUI::detail {

// A text toggle's font at the set's point height, shared by the factory and
// the updater so that both treat a height that is not finite alike.
inline juce::Font textToggleFont(const juce::Font& font, const TextToggleParameterSet& parameters) {
  return font.withPointHeight(finitePointHeight(parameters.fontBodyHeight, TextToggleParameterSet{}.fontBodyHeight));
}

}  // namespace corvx::corvUI::detail
