/*
 * Turns SVG text or image bytes into drawables, with both functions passing their result through
 * orEmpty so that callers never receive null.
 */
#include "corvUI/Drawables.h"

#include <limits>

namespace corvx::corvUI {

namespace {

// Takes ownership and hands the same drawable back unless it is null.
std::unique_ptr<juce::Drawable> orEmpty(std::unique_ptr<juce::Drawable> drawable) {
  if (drawable == nullptr) return std::make_unique<juce::DrawableComposite>();
  return drawable;
}

}  // namespace

std::unique_ptr<juce::Drawable> createDrawableFromSvg(const char* svgText) {
  if (svgText == nullptr) return orEmpty(nullptr);
  const auto xml = juce::XmlDocument::parse(juce::String::fromUTF8(svgText));
  // Text that is not well-formed XML ends here; XML without an SVG root yields null below.
  if (xml == nullptr) return orEmpty(nullptr);
  return orEmpty(juce::Drawable::createFromSVG(*xml));
}

std::unique_ptr<juce::Drawable> createDrawableFromImageData(const void* data, std::size_t size) {
  // JUCE takes the size as an int.
  if (data == nullptr || size == 0 || size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return orEmpty(nullptr);
  return orEmpty(juce::Drawable::createFromImageData(data, size));
}

}  // namespace corvx::corvUI
