#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstddef>
#include <string>

namespace corvx::corvUI {

// The five embedded typefaces, each made once per loaded library, and the
// registry that maps the names layout documents use to fonts and back.
struct FontRegistryEntry {
  std::string name;
  juce::Font font;
};

// Entries in registry order: "Lato Medium", "Lato Regular", "Heebo Light",
// "Heebo Regular", "Heebo Medium", each at the default height. Built on first
// use, so loading the library scans no fonts.
const std::array<FontRegistryEntry, 5>& fontRegistry();

// A copy of the font of the entry with exactly this name; std::out_of_range
// "Unknown font" otherwise.
juce::Font findFont(const std::string& name);

// The name of the entry whose typeface is the font's own typeface object;
// std::out_of_range "Unknown font" otherwise.
const std::string& getFontName(const juce::Font& font);

juce::Font heeboLightTypeface();
juce::Font heeboRegularTypeface();
juce::Font heeboMediumTypeface();

// Whether bytes look like a TrueType or OpenType file: JUCE's typeface loader
// crashes on anything else.
bool looksLikeFontData(const void* data, std::size_t size);

}  // namespace corvx::corvUI
