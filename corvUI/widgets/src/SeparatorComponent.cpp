/*
 * Draws a white line across the component's full width, centred on y = 0, so half its thickness
 * lies above the top edge.
 */
#include <corvUI/widgets/SeparatorComponent.h>

#include "corvUI/widgets/WidgetGuards.h"

namespace corvx::corvUI {

namespace {

const juce::Colour lineColour{0xffffffff};

}  // namespace

void SeparatorComponent::paint(juce::Graphics& g) {
  detail::runContained([&] {
    g.setColour(lineColour);
    g.drawLine(0.0f, 0.0f, static_cast<float>(getWidth()), 0.0f, lineThickness);
  });
}

}  // namespace corvx::corvUI
