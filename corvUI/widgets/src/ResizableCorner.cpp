#include "corvUI/widgets/ResizableCorner.h"

#include <corvUI/Drawables.h>

#include "CorvUIArtwork.h"

namespace corvx::corvUI {

ResizableCorner::ResizableCorner(juce::Component* componentToResize, juce::ComponentBoundsConstrainer* constrainer)
    : juce::ResizableCornerComponent(componentToResize, constrainer),
      drawable(createDrawableFromImageData(corvUIArtwork::resizableCorner_svg,
                                           static_cast<std::size_t>(corvUIArtwork::resizableCorner_svgSize))) {
  // The grip is small and redrawn with every resize step of the editor.
  drawable->setBufferedToImage(true);
  addAndMakeVisible(*drawable);
}

ResizableCorner::~ResizableCorner() = default;

// Only the grip drawing shows; the base class's grip lines stay hidden.
void ResizableCorner::paint(juce::Graphics& /*g*/) {}

void ResizableCorner::resized() {
  const auto width = static_cast<float>(getWidth());
  const auto height = static_cast<float>(getHeight());
  // Taken from the width alone, also for the vertical inset.
  const float inset = width / 10.0f;
  const juce::Rectangle<float> target(inset, inset, juce::jmax(0.0f, width - 2.0f * inset),
                                      juce::jmax(0.0f, height - 2.0f * inset));
  drawable->setTransformToFit(target, juce::RectanglePlacement::stretchToFit);
}

}  // namespace corvx::corvUI
