/*
 * Holds the embedded SVG pictures to a hand-kept table and tests the two functions that build
 * drawables. The table is first matched against the resource list; then the parameterised tests
 * run once per row, looking the picture up by name and checking its canvas, elements, colours and
 * drawn bounds. Further tests compare the variants of a picture with each other and the triangle's
 * outline with the pad geometry. The last ones feed the drawable functions bad input and a small
 * known SVG.
 */
#include "corvUI/Drawables.h"

#include "CorvUIArtwork.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace corvx::corvUI {
namespace {

// One row of expectations. The name is both the key for the resource lookup and the name of the
// generated test.
struct Artwork {
  const char* name;
  int width;
  int height;
  // Drawings that widgets place by their whole canvas rather than by the extent
  // of their visible shapes.
  bool fillsCanvas;
  // Colours that must occur in the file; others may occur too, and an empty list checks nothing.
  // Write them in upper case, as coloursIn returns them.
  std::vector<std::string> colours;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Artwork's namespace.
// Failures then show the picture's name instead of raw bytes.
void PrintTo(const Artwork& artwork, std::ostream* os) { *os << artwork.name; }

// Adding, renaming or removing an embedded picture needs the same change here, because
// NamesEveryEmbeddedResourceOnce compares the names in both directions.
const std::vector<Artwork> artworkTable = {
    {"resizableCorner_svg", 8, 8, false, {"#808080"}},
    {"linkIcon_svg", 8, 8, false, {"#00FFFE"}},
    {"linkIcon_hover_svg", 8, 8, false, {"#8CFFFE"}},
    {"linkIcon_click_svg", 8, 8, false, {"#00CCCB"}},
    {"crossButton_svg", 14, 14, false, {"#D8D8D8"}},
    {"crossButton_hover_svg", 14, 14, false, {"#FFFFFF"}},
    {"crossButton_click_svg", 14, 14, false, {"#ADADAD"}},
    {"cogIcon_svg", 12, 12, false, {"#919191"}},
    {"cogIcon_hover_svg", 12, 12, false, {"#D8D8D8"}},
    {"cogIcon_click_svg", 12, 12, false, {"#747474"}},
    {"musicNoteButton_svg", 12, 12, false, {"#121418", "#41464C", "#7B7C82"}},
    {"musicNoteButton_hover_svg", 12, 12, false, {"#121418", "#7B7C82", "#686E77"}},
    {"musicNoteButton_click_svg", 12, 12, false, {"#121418", "#00FFFE", "#000000"}},
    {"leftArrowButton_svg", 14, 12, false, {"#D6D6D6", "#41464C"}},
    {"leftArrowButton_hover_svg", 14, 12, false, {"#D6D6D6", "#686E77"}},
    {"leftArrowButton_click_svg", 14, 12, false, {"#D6D6D6", "#34383C"}},
    {"rightArrowButton_svg", 14, 12, false, {"#D6D6D6", "#41464C"}},
    {"rightArrowButton_hover_svg", 14, 12, false, {"#D6D6D6", "#686E77"}},
    {"rightArrowButton_click_svg", 14, 12, false, {"#D6D6D6", "#34383C"}},
    {"check_svg", 14, 14, false, {"#101012"}},
    {"disclosureTriangleDown_svg", 7, 6, true, {"#919191"}},
    {"disclosureTriangleDown_hover_svg", 7, 6, true, {"#D8D8D8"}},
    {"disclosureTriangleDown_click_svg", 7, 6, true, {"#747474"}},
    {"disclosureTriangleUp_svg", 7, 6, true, {"#919191"}},
    {"disclosureTriangleUp_hover_svg", 7, 6, true, {"#D8D8D8"}},
    {"disclosureTriangleUp_click_svg", 7, 6, true, {"#747474"}},
    {"powerButton_off_svg", 6, 6, false, {"#FFFFFF"}},
    {"powerButton_on_svg", 6, 6, false, {"#121418"}},
    {"visualizerToggle_off_svg", 75, 20, false, {"#121418", "#42464C"}},
    {"visualizerToggle_on_svg", 75, 20, false, {"#121418", "#00DAD1"}},
    {"lowShelfFilterIcon_svg", 12, 6, false, {"#929292"}},
    {"bellFilterIcon_svg", 12, 6, false, {"#979797"}},
    {"highShelfFilterIcon_svg", 12, 6, false, {"#929292"}},
    {"corvanePictureLogo_svg", 9, 12, false, {"#919191"}},
    {"corvaneTextLogo_svg", 60, 24, true, {"#D6D6D6"}},
    {"velmoraLogo_svg", 76, 24, true, {"#D6D6D6"}},
    {"velmoraMicroLogo_svg", 122, 16, true, {"#D8D8D8"}},
    {"orvoLogo_svg", 69, 24, true, {"#DCDCDC", "#C8C8C9"}},
    {"comboBoxTick_svg", 5, 6, false, {"#18EFE3"}},
    {"triangle_svg", 222, 196, true, {}},
    {"triangle_micro_svg", 228, 204, true, {}},
    {"cvLogoHeader_svg", 133, 22, false, {"#FFFFFF"}},
};

// An unknown name gives an empty string, which then fails in the tests that parse it. The length
// comes from the resource, not from a terminator.
std::string resourceText(const char* name) {
  int size = 0;
  const char* data = corvUIArtwork::getNamedResource(name, size);
  return data == nullptr ? std::string() : std::string(data, static_cast<std::size_t>(size));
}

// Searches the raw text for # and six hex digits, so short forms such as #FFF or named colours are
// missed. Upper-casing makes #00fffe and #00FFFE one entry.
std::set<std::string> coloursIn(const std::string& svgText) {
  static const std::regex colour("#[0-9A-Fa-f]{6}");
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(svgText.begin(), svgText.end(), colour); it != std::sregex_iterator(); ++it)
    found.insert(juce::String(it->str()).toUpperCase().toStdString());
  return found;
}

TEST(ArtworkTable, NamesEveryEmbeddedResourceOnce) {
  std::set<std::string> embedded;
  for (int i = 0; i < corvUIArtwork::namedResourceListSize; ++i) embedded.insert(corvUIArtwork::namedResourceList[i]);
  std::set<std::string> listed;
  // insert reports false for a name already present, which catches a row entered twice; the set
  // alone would hide it.
  for (const auto& artwork : artworkTable) EXPECT_TRUE(listed.insert(artwork.name).second) << artwork.name;
  EXPECT_EQ(listed, embedded);
}

class EmbeddedArtwork : public testing::TestWithParam<Artwork> {};

// Attributes are compared as text, so a width of "75px" or "75.0" fails where "75" is expected.
// For a 75 x 20 picture the viewBox must read "0 0 75 20", which makes one SVG unit one pixel.
TEST_P(EmbeddedArtwork, DeclaresItsCanvas) {
  const auto& artwork = GetParam();
  const auto xml = juce::XmlDocument::parse(juce::String::fromUTF8(resourceText(artwork.name).c_str()));
  ASSERT_NE(xml, nullptr);
  EXPECT_TRUE(xml->hasTagName("svg"));
  EXPECT_EQ(xml->getStringAttribute("width"), juce::String(artwork.width));
  EXPECT_EQ(xml->getStringAttribute("height"), juce::String(artwork.height));
  EXPECT_EQ(xml->getStringAttribute("viewBox"),
            "0 0 " + juce::String(artwork.width) + " " + juce::String(artwork.height));
}

TEST_P(EmbeddedArtwork, IsMadeOfPlainShapesOnly) {
  const std::set<juce::String> shapes = {"g", "path", "rect", "circle", "ellipse", "line", "polyline", "polygon"};
  const auto xml = juce::XmlDocument::parse(juce::String::fromUTF8(resourceText(GetParam().name).c_str()));
  ASSERT_NE(xml, nullptr);
  // Elements still to visit. The pointers belong to xml, which outlives the loop.
  std::vector<const juce::XmlElement*> pending = {xml.get()};
  while (!pending.empty()) {
    const auto* element = pending.back();
    pending.pop_back();
    // The root is the svg element itself, which is not in the set of shapes; an svg nested deeper
    // would fail.
    if (element != xml.get()) {
      EXPECT_EQ(shapes.count(element->getTagName()), 1u) << element->getTagName();
    }
    // Without style, class or url( references, colours must stand in plain attributes, and
    // gradients or clip paths cannot be referred to.
    EXPECT_FALSE(element->hasAttribute("style"));
    EXPECT_FALSE(element->hasAttribute("class"));
    for (int i = 0; i < element->getNumAttributes(); ++i)
      EXPECT_FALSE(element->getAttributeValue(i).contains("url(")) << element->getAttributeName(i);
    // Text nodes, such as the white space between tags, have no shape name and would fail the
    // check above.
    for (const auto* child : element->getChildIterator())
      if (!child->isTextElement()) pending.push_back(child);
  }
}

TEST_P(EmbeddedArtwork, DrawsInItsStatedColours) {
  const auto& artwork = GetParam();
  const auto used = coloursIn(resourceText(artwork.name));
  for (const auto& colour : artwork.colours) EXPECT_EQ(used.count(colour), 1u) << colour;
}

TEST_P(EmbeddedArtwork, BuildsADrawableInsideItsCanvas) {
  const auto& artwork = GetParam();
  const juce::Rectangle<float> canvas(0.0f, 0.0f, static_cast<float>(artwork.width),
                                      static_cast<float>(artwork.height));
  const auto text = resourceText(artwork.name);

  // Used without a null check, since createDrawableFromSvg returns an empty drawable on failure;
  // that one would fail the next two expectations.
  const auto fromText = createDrawableFromSvg(text.c_str());
  const auto bounds = fromText->getDrawableBounds();
  EXPECT_FALSE(bounds.isEmpty());
  EXPECT_GT(fromText->getNumChildComponents(), 0);
  // A widget that places a picture by its whole canvas relies on the bounds being exactly that
  // canvas. Elsewhere the shapes may be smaller, and touching the edge still counts as inside.
  if (artwork.fillsCanvas)
    EXPECT_EQ(bounds, canvas);
  else
    EXPECT_TRUE(canvas.contains(bounds)) << bounds.toString();

  // The same text given as bytes must lead to the same picture, so widgets may use either
  // function.
  const auto fromBytes = createDrawableFromImageData(text.data(), text.size());
  EXPECT_EQ(fromBytes->getDrawableBounds(), bounds);
}

// GoogleTest needs unique test names made of letters, digits and underscores, which the resource
// names are.
INSTANTIATE_TEST_SUITE_P(Resources, EmbeddedArtwork, testing::ValuesIn(artworkTable),
                         [](const testing::TestParamInfo<Artwork>& info) { return std::string(info.param.name); });

TEST(ArtworkStates, EachVariantOfASetHasItsOwnColours) {
  const std::vector<std::vector<const char*>> sets = {
      {"linkIcon_svg", "linkIcon_hover_svg", "linkIcon_click_svg"},
      {"crossButton_svg", "crossButton_hover_svg", "crossButton_click_svg"},
      {"cogIcon_svg", "cogIcon_hover_svg", "cogIcon_click_svg"},
      {"musicNoteButton_svg", "musicNoteButton_hover_svg", "musicNoteButton_click_svg"},
      {"leftArrowButton_svg", "leftArrowButton_hover_svg", "leftArrowButton_click_svg"},
      {"rightArrowButton_svg", "rightArrowButton_hover_svg", "rightArrowButton_click_svg"},
      {"disclosureTriangleDown_svg", "disclosureTriangleDown_hover_svg", "disclosureTriangleDown_click_svg"},
      {"disclosureTriangleUp_svg", "disclosureTriangleUp_hover_svg", "disclosureTriangleUp_click_svg"},
      {"powerButton_off_svg", "powerButton_on_svg"},
      {"visualizerToggle_off_svg", "visualizerToggle_on_svg"},
  };
  // Compares each pair once: (0,1), (0,2) and (1,2) for a set of three. Whole colour sets are
  // compared, so the arrow variants may share #D6D6D6 as long as another colour differs.
  for (const auto& set : sets)
    for (std::size_t i = 0; i < set.size(); ++i)
      for (std::size_t j = i + 1; j < set.size(); ++j)
        EXPECT_NE(coloursIn(resourceText(set[i])), coloursIn(resourceText(set[j]))) << set[i] << " / " << set[j];
}

TEST(ArtworkStates, OffPowerSymbolIsWhiteAtThirtyPercent) {
  const auto xml = juce::XmlDocument::parse(juce::String::fromUTF8(corvUIArtwork::powerButton_off_svg));
  ASSERT_NE(xml, nullptr);
  const auto* symbol = xml->getChildElement(0);
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(symbol->getStringAttribute("stroke"), "#FFFFFF");
  // The opacity is a separate attribute, so the colour checks cannot see it. It is compared as
  // text: "0.30" would fail.
  EXPECT_EQ(symbol->getStringAttribute("stroke-opacity"), "0.3");
}

// The pad's cursor region, for its default size of 228 x 204: a triangle in the
// picture area (8, 8, 212, 188) over which the picture is stretched.
TEST(TrianglePadArtwork, OutlineLiesOnTheCursorRegionOfADefaultPad) {
  // The picture area is the pad less 8 on each side: 228 - 16 = 212 and 204 - 16 = 188. The base
  // is then about 195.46, left 17.66, top 9.4 - 4.136 + 8 = 13.26 and bottom 13.26 + 169.2 =
  // 182.46.
  const float m = 8.0f, w = 212.0f, h = 188.0f;
  const float base = w * 0.922f;
  const float left = (w - base) / 1.91f + m + 1.0f;
  const float top = (h - h * 0.9f) * 0.5f - h * 0.022f + m;
  const float bottom = top + h * 0.9f;
  // Bottom left, bottom right, top: the polygon must list its points in this order, as they are
  // compared by index.
  const std::vector<juce::Point<float>> region = {{left, bottom}, {left + base, bottom}, {left + base * 0.5f, top}};

  for (const char* name : {"triangle_svg", "triangle_micro_svg"}) {
    SCOPED_TRACE(name);
    const auto xml = juce::XmlDocument::parse(juce::String::fromUTF8(resourceText(name).c_str()));
    ASSERT_NE(xml, nullptr);
    const auto* outline = xml->getChildByName("polygon");
    ASSERT_NE(outline, nullptr);
    const auto canvas = juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(xml->getIntAttribute("width")),
                                               static_cast<float>(xml->getIntAttribute("height")));
    // Each axis has its own scale. For the 222 x 196 picture these are 212 / 222, about 0.955, and
    // 188 / 196, about 0.959, followed by the offset of 8.
    const auto toPad = juce::RectanglePlacement(juce::RectanglePlacement::stretchToFit)
                           .getTransformToFit(canvas, juce::Rectangle<float>(m, m, w, h));

    juce::StringArray points;
    points.addTokens(outline->getStringAttribute("points"), " ,", "");
    // An x and a y for each of three corners. A comma followed by a space would add an empty token
    // and break the count.
    ASSERT_EQ(points.size(), 6);
    for (int i = 0; i < 3; ++i) {
      auto vertex = juce::Point<float>(points[2 * i].getFloatValue(), points[2 * i + 1].getFloatValue());
      vertex.applyTransform(toPad);
      EXPECT_LT(vertex.getDistanceFrom(region[static_cast<std::size_t>(i)]), 0.5f) << vertex.toString();
    }
  }
}

TEST(Drawables, InputWithoutAPictureGivesAnEmptyDrawable) {
  // Null, empty, not XML, XML that is not SVG, and a tag cut short: each stops at a different
  // point or in a different way.
  const std::vector<const char*> texts = {nullptr, "", "not xml at all", "<html><body/></html>", "<svg"};
  for (const char* text : texts) {
    const auto drawable = createDrawableFromSvg(text);
    ASSERT_NE(drawable, nullptr) << (text == nullptr ? "null" : text);
    EXPECT_TRUE(drawable->getDrawableBounds().isEmpty());
  }

  const unsigned char garbage[] = {0x00, 0xFF, 0x13, 0x37, 0x42};
  // The first three pairs are turned away by the null and size checks; {garbage, 5} alone reaches
  // JUCE's own readers.
  for (const auto& [data, size] : std::vector<std::pair<const void*, std::size_t>>{
           {nullptr, 0}, {nullptr, 10}, {garbage, 0}, {garbage, sizeof(garbage)}}) {
    const auto drawable = createDrawableFromImageData(data, size);
    ASSERT_NE(drawable, nullptr);
    EXPECT_TRUE(drawable->getDrawableBounds().isEmpty());
  }
}

TEST(Drawables, SvgTextBecomesItsShapes) {
  const auto drawable =
      createDrawableFromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
                            R"(<rect x="2" y="3" width="4" height="5" fill="#FF0000"/></svg>)");
  // The bounds are those of the rectangle, not of the 10 x 10 canvas, so a widget that fits a
  // drawable by its bounds ignores empty margins.
  EXPECT_EQ(drawable->getDrawableBounds(), juce::Rectangle<float>(2.0f, 3.0f, 4.0f, 5.0f));
  ASSERT_EQ(drawable->getNumChildComponents(), 1);
  const auto* shape = dynamic_cast<juce::DrawablePath*>(drawable->getChildComponent(0));
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->getFill().colour, juce::Colour(0xFFFF0000));
}

}  // namespace
}  // namespace corvx::corvUI
