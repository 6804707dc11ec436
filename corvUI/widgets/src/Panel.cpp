#include <corvUI/widgets/Panel.h>

#include <array>
#include <utility>

namespace corvx::corvUI {

namespace {

using GradientPoints = std::pair<juce::Point<float>, juce::Point<float>>;
using GradientShape = GradientPoints (*)(float width, float height);

constexpr std::int32_t radialGradientType = 1;

// Start and end point of each gradient type for a panel of the given size.
const std::array<GradientShape, 2>& gradientShapes() {
  static const std::array<GradientShape, 2> shapes{
      [](float width, float height) {
        return GradientPoints{{0.3926f * width, 0.0f}, {0.6632f * width, height}};
      },
      // The edge point takes both coordinates from the width.
      [](float width, float height) {
        return GradientPoints{{0.5f * width, 0.5f * height}, {0.7f * width, 0.7f * width}};
      }};
  return shapes;
}

}  // namespace

Panel::Panel(const PanelParameterSet& parameters)
    : colour1(parameters.color1),
      colour2(parameters.color2),
      gradientType(parameters.gradientType),
      cornerSize(parameters.cornerSize) {
  repaint();
}

void Panel::setColours(juce::Colour newColour1, juce::Colour newColour2) {
  colour1 = newColour1;
  colour2 = newColour2;
  repaint();
}

void Panel::setGradientType(std::int32_t type) { gradientType = type; }

void Panel::setCornerSize(float size) { cornerSize = size; }

void Panel::paint(juce::Graphics& g) {
  const auto& shapes = gradientShapes();
  // A type from a newer layout must not stop the paint.
  const auto known = gradientType >= 0 && static_cast<std::size_t>(gradientType) < shapes.size();
  const auto type = known ? gradientType : 0;
  const auto [start, end] =
      shapes[static_cast<std::size_t>(type)](static_cast<float>(getWidth()), static_cast<float>(getHeight()));
  g.setGradientFill(juce::ColourGradient(colour1, start, colour2, end, type == radialGradientType));
  g.fillRoundedRectangle(getLocalBounds().toFloat(), cornerSize);
}

}  // namespace corvx::corvUI
