#include "kestrel/editor/Overlays.h"

#include <string>
#include <utility>

#include <corvUI/ComponentFactory.h>

#include "kestrel/core/Presenters.h"
#include "kestrel/editor/Adapters.h"
#include "kestrel/editor/EmbeddedLayouts.h"

namespace corvx::kestrel {

core::IBoolValue& OverlaysVisibilityStateBundle::getWarningOverlayVisibility() { return warningOverlayVisible; }

WarningOverlayComponent::WarningOverlayComponent(core::IBoolValue& visible) {
  corvUI::ComponentFactory factory;
  const auto manager = factory.createComponentManager(warningOverlayLayoutText());

  const auto& canvas = manager->getCanvas();
  colour = canvasColour(canvas);
  setBounds(0, 0, canvas.width, canvas.height);

  for (const auto& description : manager->getComponents()) {
    auto component = factory.createComponent(description);
    component->setComponentID(description.name);
    // The overlay as a whole is shown or hidden; its parts always show.
    component->setVisible(true);
    addChildComponent(*component);
    components.push_back(std::move(component));
  }

  presenters.push_back(
      std::make_unique<core::ComponentVisibilityPresenter>(std::make_unique<ShowableComponent>(*this), visible));
}

void WarningOverlayComponent::paint(juce::Graphics& g) { g.fillAll(colour); }

}  // namespace corvx::kestrel
