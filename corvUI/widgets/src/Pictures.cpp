/*
 * Shows vector artwork scaled to the component. Picture owns one drawable and paints it; the icon
 * and logo classes differ only in the embedded SVG they turn into a drawable for their base class.
 */
#include "corvUI/widgets/Pictures.h"

#include <corvUI/Drawables.h>

#include "CorvUIArtwork.h"

#include <utility>

namespace corvx::corvUI {

Picture::Picture(std::unique_ptr<juce::Drawable> drawing) : drawable(std::move(drawing)) {}

Picture::~Picture() = default;

// The drawing is stretched to the bounds in both directions, so its proportions hold only if the
// component has the same ones. Without a drawable nothing is painted.
void Picture::paint(juce::Graphics& g) {
  if (drawable != nullptr)
    drawable->drawWithin(g, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
}

LowShelfFilterIcon::LowShelfFilterIcon() : FilterIcon(createDrawableFromSvg(corvUIArtwork::lowShelfFilterIcon_svg)) {}

BellFilterIcon::BellFilterIcon() : FilterIcon(createDrawableFromSvg(corvUIArtwork::bellFilterIcon_svg)) {}

HighShelfFilterIcon::HighShelfFilterIcon()
    : FilterIcon(createDrawableFromSvg(corvUIArtwork::highShelfFilterIcon_svg)) {}

CorvanePictureLogo::CorvanePictureLogo() : Logo(createDrawableFromSvg(corvUIArtwork::corvanePictureLogo_svg)) {}

CorvaneTextLogo::CorvaneTextLogo() : Logo(createDrawableFromSvg(corvUIArtwork::corvaneTextLogo_svg)) {}

VelmoraLogo::VelmoraLogo() : Logo(createDrawableFromSvg(corvUIArtwork::velmoraLogo_svg)) {}

VelmoraMicroLogo::VelmoraMicroLogo() : Logo(createDrawableFromSvg(corvUIArtwork::velmoraMicroLogo_svg)) {}

OrvoLogo::OrvoLogo() : Logo(createDrawableFromSvg(corvUIArtwork::orvoLogo_svg)) {}

}  // namespace corvx::corvUI
