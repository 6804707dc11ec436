#pragma once

#include <juce_graphics/juce_graphics.h>

namespace corvx::kestrel {

// The waveform view's palette, shared by the view and its shapes.
inline const juce::Colour visualizerGridColour{0xFF2D2D2Eu};
inline const juce::Colour visualizerMarkerColour{0xFFF7AE65u};
inline const juce::Colour outputWaveformColour{0xFF00FFBFu};
inline const juce::Colour synthesizedWaveformColour{0xFF057EB7u};
inline const juce::Colour inputWaveformColour{0xFF979797u};

}  // namespace corvx::kestrel
