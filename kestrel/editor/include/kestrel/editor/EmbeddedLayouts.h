#pragma once

#include <juce_graphics/juce_graphics.h>

#include <corvUI/core/ComponentDescription.h>

#include <string>

namespace corvx::kestrel {

// The texts of the layout documents embedded in the editor.
std::string mainLayoutText();
std::string warningOverlayLayoutText();

// A layout canvas's colour text read as a hexadecimal ARGB number (characters
// that are not hexadecimal digits are skipped, as JUCE reads them).
juce::Colour canvasColour(const corvUI::core::Canvas& canvas);

}  // namespace corvx::kestrel
