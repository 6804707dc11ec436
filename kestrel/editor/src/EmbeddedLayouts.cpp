#include "kestrel/editor/EmbeddedLayouts.h"

#include <cstddef>

#include "KestrelEditorResources.h"

namespace corvx::kestrel {

std::string mainLayoutText() {
  return {kestrelEditorResources::Design_xml, static_cast<std::size_t>(kestrelEditorResources::Design_xmlSize)};
}

std::string warningOverlayLayoutText() {
  return {kestrelEditorResources::WarningOverlayDesign_xml,
          static_cast<std::size_t>(kestrelEditorResources::WarningOverlayDesign_xmlSize)};
}

juce::Colour canvasColour(const corvUI::core::Canvas& canvas) {
  return juce::Colour(juce::String(canvas.color).getHexValue32());
}

}  // namespace corvx::kestrel
