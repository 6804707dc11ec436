#include "corvUI/Fonts.h"

#include "CorvUIFontData.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace corvx::corvUI {

namespace {

// Four bytes as one big-endian number, the form in which sfnt tags compare.
template <typename Byte>
constexpr std::uint32_t bigEndian32(const Byte* bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
  return value;
}

// The size of an sfnt header, the smallest thing that can be a font file.
constexpr std::size_t sfntHeaderSize = 12;

juce::Font loadEmbeddedFont(const char* resourceName, const char* data, int size) {
  if (size < 0 || !looksLikeFontData(data, static_cast<std::size_t>(size)))
    throw std::runtime_error(std::string("embedded font ") + resourceName + " is not TrueType or OpenType data");
  juce::Font font(juce::Typeface::createSystemTypefaceFor(data, static_cast<std::size_t>(size)));
  // Loading a glyph now creates JUCE's leak counters of the glyph classes
  // before the registry, so they outlive it; otherwise a Debug build reports
  // the glyphs that the typefaces hold until the library unloads as leaks.
  font.getStringWidthFloat("A");
  return font;
}

}  // namespace

bool looksLikeFontData(const void* data, std::size_t size) {
  if (data == nullptr || size < sfntHeaderSize) return false;
  const auto tag = bigEndian32(static_cast<const unsigned char*>(data));
  // A collection ("ttcf") is refused: JUCE would silently take its first face,
  // while every embedded resource stands for exactly one named face.
  return tag == 0x00010000u || tag == bigEndian32("true") || tag == bigEndian32("OTTO");
}

const std::array<FontRegistryEntry, 5>& fontRegistry() {
  // Made on first use: creating a typeface makes JUCE scan the system fonts,
  // which loading the library (or a host's plug-in scan) must not do.
  using namespace corvUIFontData;
  static const std::array<FontRegistryEntry, 5> registry{{
      {"Lato Medium", loadEmbeddedFont("LatoMedium_ttf", LatoMedium_ttf, LatoMedium_ttfSize)},
      {"Lato Regular", loadEmbeddedFont("LatoRegular_ttf", LatoRegular_ttf, LatoRegular_ttfSize)},
      {"Heebo Light", loadEmbeddedFont("HeeboLight_ttf", HeeboLight_ttf, HeeboLight_ttfSize)},
      {"Heebo Regular", loadEmbeddedFont("HeeboRegular_ttf", HeeboRegular_ttf, HeeboRegular_ttfSize)},
      {"Heebo Medium", loadEmbeddedFont("HeeboMedium_ttf", HeeboMedium_ttf, HeeboMedium_ttfSize)},
  }};
  return registry;
}

juce::Font findFont(const std::string& name) {
  const auto& registry = fontRegistry();
  const auto entry = std::find_if(registry.begin(), registry.end(),
                                  [&name](const FontRegistryEntry& candidate) { return candidate.name == name; });
  if (entry == registry.end()) throw std::out_of_range("Unknown font");
  return entry->font;
}

const std::string& getFontName(const juce::Font& font) {
  const auto& registry = fontRegistry();
  const auto typeface = font.getTypefacePtr();
  const auto entry = std::find_if(registry.begin(), registry.end(), [&typeface](const FontRegistryEntry& candidate) {
    return candidate.font.getTypefacePtr() == typeface;
  });
  if (entry == registry.end()) throw std::out_of_range("Unknown font");
  return entry->name;
}

juce::Font heeboLightTypeface() { return findFont("Heebo Light"); }
juce::Font heeboRegularTypeface() { return findFont("Heebo Regular"); }
juce::Font heeboMediumTypeface() { return findFont("Heebo Medium"); }

}  // namespace corvx::corvUI
