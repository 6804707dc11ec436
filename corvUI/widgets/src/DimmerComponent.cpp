/*
 * Dims what lies beneath it with a dark grey film about three-quarters opaque.
 */
#include <corvUI/widgets/DimmerComponent.h>

namespace corvx::corvUI {

void DimmerComponent::setVisible(bool shouldBeVisible) { juce::Component::setVisible(shouldBeVisible); }

void DimmerComponent::paint(juce::Graphics& g) { g.fillAll(juce::Colour(0xc2222222)); }

}  // namespace corvx::corvUI
