/*
 * Checks the font registry, the test for font data and one palette colour against values written
 * out here. A table of embedded fonts drives the registry tests: they walk it by index beside
 * fontRegistry(), by name through findFont, and back from font to name through getFontName. Failed
 * lookups go through one helper that pins the exception type and its text. A typeface pointer
 * stands for a font's identity, so pointers are compared where sharing or separateness matters.
 */
#include "corvUI/Fonts.h"
#include "corvUI/Palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvx::corvUI {
namespace {

// The name is the key for findFont, while family and style are what the loaded typeface reports
// about itself. An entry wired to another font's bytes therefore fails even when its name is
// right.
struct EmbeddedFont {
  const char* name;
  const char* family;
  const char* style;
};

// In registry order.
const std::array<EmbeddedFont, 5> embeddedFonts{{
    {"Lato Medium", "Lato", "Medium"},
    {"Lato Regular", "Lato", "Regular"},
    {"Heebo Light", "Heebo", "Light"},
    {"Heebo Regular", "Heebo", "Regular"},
    {"Heebo Medium", "Heebo", "Medium"},
}};

// Catching by hand lets the message be compared as well as the type. An exception of another type
// is not caught here and fails the test that called.
void expectUnknownFont(const std::function<void()>& lookup) {
  try {
    lookup();
    ADD_FAILURE() << "the lookup succeeded";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "Unknown font");
  }
}

TEST(FontRegistry, HoldsTheFiveEmbeddedFontsInOrderEachLoadedFromItsOwnFile) {
  const auto& registry = fontRegistry();
  for (std::size_t i = 0; i < embeddedFonts.size(); ++i) {
    SCOPED_TRACE(embeddedFonts[i].name);
    const auto& entry = registry[i];
    EXPECT_EQ(entry.name, embeddedFonts[i].name);
    const auto typeface = entry.font.getTypefacePtr();
    // Must stop the test, since the next lines dereference the pointer.
    ASSERT_NE(typeface, nullptr);
    EXPECT_EQ(typeface->getName(), embeddedFonts[i].family);
    EXPECT_EQ(typeface->getStyle(), embeddedFonts[i].style);
    EXPECT_EQ(entry.font.getHeight(), 14.0f);
    // A typeface without outlines would mean the bytes did not load as a font.
    EXPECT_GT(entry.font.getStringWidthFloat("Sample text"), 0.0f);
    // Looking back at the earlier entries covers each pair once over the whole loop: entry 2 is
    // compared with 0 and 1.
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_NE(registry[j].font.getTypefacePtr(), typeface) << "shares a typeface with " << registry[j].name;
  }
}

TEST(FontRegistry, FindFontAndGetFontNameRoundTripThroughTheSharedTypeface) {
  for (const auto& embedded : embeddedFonts) {
    SCOPED_TRACE(embedded.name);
    const auto font = findFont(embedded.name);
    EXPECT_EQ(font.getTypefacePtr(), findFont(embedded.name).getTypefacePtr());
    EXPECT_EQ(getFontName(font), embedded.name);
  }
}

TEST(FontRegistry, FindFontMatchesTheNameExactly) {
  for (const std::string name : {"heebo light", "Heebo Light ", " Heebo Light", "Heebo", "Heebo-Light", ""}) {
    SCOPED_TRACE("\"" + name + "\"");
    expectUnknownFont([&name] { findFont(name); });
  }
}

TEST(FontRegistry, GetFontNameComparesTypefaceIdentityNotFamilyName) {
  expectUnknownFont(
      [] { getFontName(juce::Font(juce::Font::getDefaultSansSerifFontName(), 14.0f, juce::Font::plain)); });
  // Same family and style as an embedded font, but a typeface of its own.
  expectUnknownFont([] { getFontName(juce::Font("Heebo", "Light", 14.0f)); });
}

TEST(FontRegistry, HeeboAccessorsHandOutIndependentFontsOnTheRegistryTypefaces) {
  EXPECT_EQ(getFontName(heeboLightTypeface()), "Heebo Light");
  EXPECT_EQ(getFontName(heeboRegularTypeface()), "Heebo Regular");
  EXPECT_EQ(getFontName(heeboMediumTypeface()), "Heebo Medium");
  EXPECT_EQ(heeboMediumTypeface().getTypefacePtr(), heeboMediumTypeface().getTypefacePtr());

  // This is a copy, so the new height must stay in it. Its name is still found because the
  // typeface is kept, and later lookups still give 14.
  auto resized = heeboMediumTypeface();
  resized.setHeight(30.0f);
  EXPECT_EQ(getFontName(resized), "Heebo Medium");
  EXPECT_EQ(heeboMediumTypeface().getHeight(), 14.0f);
  EXPECT_EQ(findFont("Heebo Medium").getHeight(), 14.0f);
}

TEST(LooksLikeFontData, AcceptsOnlyAWholeSfntHeaderWithAFontTag) {
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    bool expected;
  };
  // The first four bytes are placeholders that withTag overwrites. The length of 12 is one more
  // than the short case below.
  const std::vector<unsigned char> header{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
  const auto withTag = [&header](std::vector<unsigned char> tag) {
    auto bytes = header;
    std::copy(tag.begin(), tag.end(), bytes.begin());
    return bytes;
  };
  // Length and tag fail separately: the collection has enough bytes but a refused tag, the 11
  // bytes have an accepted tag but end one short.
  const std::vector<Case> cases{
      {"TrueType", withTag({0x00, 0x01, 0x00, 0x00}), true},
      {"Apple TrueType", withTag({'t', 'r', 'u', 'e'}), true},
      {"OpenType", withTag({'O', 'T', 'T', 'O'}), true},
      {"font collection", withTag({'t', 't', 'c', 'f'}), false},
      {"lower-case OpenType tag", withTag({'o', 't', 't', 'o'}), false},
      {"11 bytes of TrueType header", {0x00, 0x01, 0x00, 0x00, 0, 1, 0, 0, 0, 0, 0}, false},
      {"a tag alone", {0x00, 0x01, 0x00, 0x00}, false},
      {"text", {'<', 'h', 't', 'm', 'l', '>', '<', '/', 'h', 't', 'm', 'l', '>'}, false},
      {"zeros", std::vector<unsigned char>(64, 0), false},
      {"nothing", {}, false},
  };
  for (const auto& testCase : cases)
    EXPECT_EQ(looksLikeFontData(testCase.bytes.data(), testCase.bytes.size()), testCase.expected) << testCase.what;
  // The length claims enough bytes, so the pointer itself has to be tested before a read.
  EXPECT_FALSE(looksLikeFontData(nullptr, 100));
}

TEST(Palette, NearBlackIsOpaqueWithBlueOneAboveRedAndGreen) {
  EXPECT_EQ(nearBlackColour.getARGB(), 0xff101011u);
  EXPECT_EQ(nearBlackColour.getRed(), 0x10);
  EXPECT_EQ(nearBlackColour.getGreen(), 0x10);
  EXPECT_EQ(nearBlackColour.getBlue(), 0x11);
  EXPECT_EQ(nearBlackColour.getAlpha(), 0xff);
}

}  // namespace
}  // namespace corvx::corvUI
