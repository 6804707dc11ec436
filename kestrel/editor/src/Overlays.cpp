/*
 * Builds the warning overlay from its own embedded layout, fills it with that layout's background
 * colour and ties its visibility to a shared value.
 */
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
  const auto layout = corvUI::ComponentFactory().createComponentManager(warningOverlayLayoutText());
  LayoutInstance instance = instantiateLayout(*layout, *this, PartVisibility::AllShown);
  colour = instance.background;
  // instance ends with the constructor, so the child components must move into the member to stay
  // alive.
  components = std::move(instance.components);

  presenters.push_back(
      std::make_unique<core::ComponentVisibilityPresenter>(std::make_unique<ShowableComponent>(*this), visible));
}

void WarningOverlayComponent::paint(juce::Graphics& g) { g.fillAll(colour); }

}  // namespace corvx::kestrel
