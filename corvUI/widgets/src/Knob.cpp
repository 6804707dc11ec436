/*
 * Draws a rotary knob as a round plate, a segmented track, a gradient arc up to the value and a
 * pointer, with the value text in the middle. The knob hands its look-and-feel to the slider base
 * class and reaches it again through sliderLookAndFeel() for colours, segments and the value box.
 * Number settings live in the knob itself; a change to them is first passed to the value box and
 * then shown by rebuilding the text. The box comes into being only once the look-and-feel is
 * attached, which fixes the order of the constructor.
 */
#include <corvUI/widgets/Knob.h>

#include "corvUI/widgets/WidgetGuards.h"

#include <corvUI/Palette.h>
#include <corvUI/widgets/NumberFormatting.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace corvx::corvUI {

juce::Path makeSegmentedArc(juce::Rectangle<int> bounds, float radius, float startAngle, float endAngle, float gap,
                            std::uint64_t count, float limit) {
  juce::Path arc;
  // Path::addCentredArc steps through the angles and never ends on an infinite one.
  for (const auto number : {radius, startAngle, endAngle, gap, limit})
    if (!std::isfinite(number)) return arc;

  // A count of 0 becomes one unbroken arc, and the upper bound limits how many pieces a single
  // paint has to build.
  const auto segments = std::clamp<std::uint64_t>(count, 1, maxArcSegments);
  const auto step = (endAngle - startAngle) / static_cast<float>(segments);
  const auto centre = bounds.getCentre().toFloat();
  for (std::uint64_t i = 0; i < segments; ++i) {
    const auto angle = startAngle + static_cast<float>(i) * step;
    // Inner boundaries lose the gap on both sides, while the two outer ends stay exact. From 0 to
    // 3 with three segments, a gap of 0.1 and a limit of 1.5, the pieces are 0 to 0.9, 1.1 to 1.5,
    // and a third that shrinks to nothing at 2.1.
    const auto from = i > 0 ? angle + gap : angle;
    auto to = i < segments - 1 ? angle + step - gap : angle + step;
    if (limit <= to) to = std::max(from, limit);
    arc.addCentredArc(centre.x, centre.y, radius, radius, 0.0f, from, to, true);
  }
  return arc;
}

KnobLookAndFeel::KnobLookAndFeel(float fontBodyHeight, float fillbarThickness, juce::Colour backgroundColour,
                                 std::uint64_t decimalCount)
    : SliderLookAndFeel(fontBodyHeight, fillbarThickness, decimalCount, KnobParameterSet{}.fontBodyHeight),
      backgroundColour(backgroundColour) {}

void KnobLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                       float startAngle, float endAngle, juce::Slider&) {
  detail::runContained([&] {
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    // The fill bar thickness is a percentage of the width: 5 on a knob 80 wide gives 4 pixels.
    const auto thickness = w / 100.0f * usableFillbarThickness();

    g.setColour(backgroundColour);
    // On a square knob the track's inner edge lies one full thickness inside the rim, so stopping
    // at 0.94 tucks the plate slightly under it and leaves no seam.
    g.fillEllipse(
        juce::Rectangle<float>(static_cast<float>(x), static_cast<float>(y), w, h).reduced(0.94f * thickness));

    // A value that is not a number (a host may send one) draws as the minimum
    // rather than as coordinates the renderer cannot turn into pixels.
    const auto position = std::isfinite(sliderPos) ? sliderPos : 0.0f;
    const auto angle = startAngle + position * (endAngle - startAngle);
    const auto radius = std::min(w, h) / 2.0f;
    const auto arcRadius = radius - thickness / 2.0f;
    const juce::Rectangle<int> bounds(x, y, width, height);
    const juce::PathStrokeType stroke(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt);
    constexpr float gap = 0.015f;

    g.strokePath(makeSegmentedArc(bounds, arcRadius, startAngle, endAngle, gap, segmentCount, endAngle), stroke);

    g.setGradientFill(juce::ColourGradient(color1, 0.0f, h / 2.0f, color2, w, h / 2.0f, false));
    // Differs from the track above only in its limit, so segments and gaps of the two arcs
    // coincide.
    g.strokePath(makeSegmentedArc(bounds, arcRadius, startAngle, endAngle, gap, segmentCount, angle), stroke);

    juce::Path pointer;
    // Built around the origin pointing straight up, which is angle 0 for the arcs too, then
    // rotated and moved to the centre. A radius of 40 gives a bar 1.2 wide and 12 long, reaching
    // inwards from the rim.
    pointer.addRectangle(-0.015f * radius, -radius, 0.03f * radius, 0.3f * radius);
    const auto centre = bounds.getCentre().toFloat();
    g.setColour(lightGreyColour);
    g.fillPath(pointer, juce::AffineTransform::rotation(angle).translated(centre));
  });
}

juce::Slider::SliderLayout KnobLookAndFeel::getSliderLayout(juce::Slider& slider) {
  const auto bounds = slider.getLocalBounds();
  // The text box is centred over the slider, which keeps the full bounds: a 100 by 100 knob gets a
  // box of 70 by 30 at (15, 35).
  const auto textWidth = static_cast<int>(bounds.getWidth() * 0.7);
  const auto textHeight = static_cast<int>(bounds.getHeight() * 0.3);
  juce::Slider::SliderLayout layout;
  layout.sliderBounds = bounds;
  layout.textBoxBounds = {bounds.getX() + (bounds.getWidth() - textWidth) / 2,
                          bounds.getY() + (bounds.getHeight() - textHeight) / 2, textWidth, textHeight};
  return layout;
}

void KnobLookAndFeel::setBackgroundColour(juce::Colour colour) { backgroundColour = colour; }

void KnobLookAndFeel::setSegmentCount(std::uint64_t count) { segmentCount = count == 0 ? 1 : count; }

Knob::Knob(const KnobParameterSet& parameters)
    : Slider(std::make_unique<KnobLookAndFeel>(parameters.fontBodyHeight, parameters.fillbarThickness,
                                               parameters.backgroundColor, parameters.decimalCount)),
      showKiloUnits(parameters.showKiloUnits),
      numberOfDigits(parameters.numberOfDigits) {
  setSliderStyle(RotaryHorizontalVerticalDrag);
  // Radians clockwise from the top: 225 to 495 degrees, a sweep of 270 from lower left over the
  // top to lower right.
  setRotaryParameters(3.926991f, 8.63938f, true);
  setRange(0.0, 99999.0, 0.0);
  // Only now does the value box exist.
  setLookAndFeel(&sliderLookAndFeel());
  setDoubleClickReturnValue(true, 0.0, juce::ModifierKeys::altModifier);
  // Before the look-and-feel is attached this would find no box and change nothing.
  configureTextBox();
  sliderLookAndFeel().setSegmentCount(parameters.segmentCount);
  sliderLookAndFeel().color1 = parameters.color1;
  sliderLookAndFeel().color2 = parameters.color2;
}

Knob::~Knob() { setLookAndFeel(nullptr); }

juce::String Knob::getTextFromValue(double value) {
  // Stays empty if the formatting throws.
  juce::String text;
  detail::runContained([&] {
    text = showKiloUnits ? formatWithKiloUnits(value, numberOfDigits)
                         : formatFixed(value, sliderLookAndFeel().decimalCount);
  });
  return text;
}

void Knob::setShowKiloUnits(bool shouldShowKiloUnits) {
  showKiloUnits = shouldShowKiloUnits;
  configureTextBox();
  // Comes last, because it rebuilds the text through getTextFromValue with the new setting.
  updateText();
}

void Knob::setNumberOfDigits(std::uint64_t count) {
  numberOfDigits = count;
  configureTextBox();
  updateText();
}

void Knob::setSegmentCount(std::uint64_t count) { sliderLookAndFeel().setSegmentCount(count); }

void Knob::configureTextBox() {
  auto* box = sliderLookAndFeel().textBox.getComponent();
  // The settings remain in the members, so a later call can still apply them to a box.
  if (box == nullptr) return;
  if (showKiloUnits)
    box->enableKiloUnits();
  else
    box->disableKiloUnits();
  box->setNumberOfDigits(numberOfDigits);
}

}  // namespace corvx::corvUI
