/*
 * Supplies the layout texts built into the binary and turns a parsed layout into live widgets
 * inside a parent. The parent takes the canvas size, and the caller receives the widgets together
 * with the canvas colour.
 */
#include "kestrel/editor/EmbeddedLayouts.h"

#include <cstddef>
#include <utility>

#include <corvUI/ComponentFactory.h>

#include "KestrelEditorResources.h"

namespace corvx::kestrel {

std::string mainLayoutText() {
  return {kestrelEditorResources::Design_xml, static_cast<std::size_t>(kestrelEditorResources::Design_xmlSize)};
}

std::string warningOverlayLayoutText() {
  return {kestrelEditorResources::WarningOverlayDesign_xml,
          static_cast<std::size_t>(kestrelEditorResources::WarningOverlayDesign_xmlSize)};
}

// Reads the digits as one ARGB number, alpha first: "FF2D2D2E" is opaque dark grey.
juce::Colour canvasColour(const corvUI::core::Canvas& canvas) {
  return juce::Colour(juce::String(canvas.color).getHexValue32());
}

LayoutInstance instantiateLayout(const corvUI::core::IComponentManager& layout, juce::Component& parent,
                                 PartVisibility visibility) {
  const auto& canvas = layout.getCanvas();
  LayoutInstance instance{canvasColour(canvas), {}};
  parent.setBounds(0, 0, canvas.width, canvas.height);
  corvUI::ComponentFactory factory;
  for (const auto& description : layout.getComponents()) {
    auto component = factory.createComponent(description);
    component->setVisible(visibility == PartVisibility::AllShown || description.isVisible);
    component->setComponentID(description.name);
    // addChildComponent leaves the visibility set above alone and takes no ownership, so the
    // returned instance must live as long as the parts are to be shown. Later parts lie in front
    // of earlier ones.
    parent.addChildComponent(*component);
    instance.components.push_back(std::move(component));
  }
  return instance;
}

}  // namespace corvx::kestrel
