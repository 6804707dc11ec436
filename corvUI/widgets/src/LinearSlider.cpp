/*
 * Draws a horizontal slider with its value box at the right end, and passes a mouse press on only
 * when it falls on the track. getSliderLayout is the shared source of geometry: the drawing
 * centres on its track and isOnTrack tests against it, so a change there moves both.
 */
#include <corvUI/widgets/LinearSlider.h>

#include "corvUI/widgets/WidgetGuards.h"

#include <corvUI/Palette.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace corvx::corvUI {

LinearSliderLookAndFeel::LinearSliderLookAndFeel(float fontBodyHeight, float fillbarThickness,
                                                 std::uint64_t decimalCount)
    : SliderLookAndFeel(fontBodyHeight, fillbarThickness, decimalCount) {}

void LinearSliderLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int, int width, int height, float sliderPos,
                                               float minSliderPos, float, juce::Slider::SliderStyle,
                                               juce::Slider& slider) {
  detail::runContained([&] {
    const auto w = static_cast<float>(width);
    const auto centre = getSliderLayout(slider).sliderBounds.getCentre().toFloat();
    const auto left = centre.x - w / 2.0f;
    const auto thickness = usableFillbarThickness();
    // A value that is not a number (a host may send one) draws as 0.
    const auto thumbX = std::isfinite(sliderPos) ? sliderPos : minSliderPos;

    g.setColour(darkGreyColour);
    g.fillRoundedRectangle(left, centre.y - 0.5f, w, 1.0f, 1.0f);

    g.setGradientFill(
        juce::ColourGradient::horizontal(color1, static_cast<float>(x), color2, static_cast<float>(x) + w));
    // The filled part is as long as the way from minSliderPos to the thumb, so 8 and 58 give 50
    // pixels. The lower limit stops a thumb left of the start from making a negative width.
    g.fillRoundedRectangle(left, centre.y - thickness / 2.0f, std::max(0.0f, thumbX - minSliderPos), thickness,
                           thickness / 2.0f);

    const auto diameter = 2.0f * static_cast<float>(thumbRadius);
    g.setColour(lightGreyColour);
    g.fillEllipse(juce::Rectangle<float>(diameter, diameter).withCentre({thumbX, static_cast<float>(height) / 2.0f}));
  });
}

juce::Slider::SliderLayout LinearSliderLookAndFeel::getSliderLayout(juce::Slider& slider) {
  const auto bounds = slider.getLocalBounds();
  const auto x = bounds.getX();
  const auto y = bounds.getY();
  const auto w = bounds.getWidth();
  const auto h = bounds.getHeight();
  // A slider narrower than 34 pixels gives its whole width to the text box.
  const auto textWidth = std::min(w, 34);
  juce::Slider::SliderLayout layout;
  layout.textBoxBounds = {x + w - textWidth, y, textWidth, h};
  // The track is inset by one thumb radius at both ends so that the thumb has room there. With
  // width 200 and radius r the box starts at 166 and the track runs from r to 166 - r.
  layout.sliderBounds = {x + thumbRadius, y, std::max(0, w - 2 * thumbRadius - textWidth), std::max(0, h)};
  return layout;
}

LinearSlider::LinearSlider(const SliderParameterSet& parameters)
    : Slider(std::make_unique<LinearSliderLookAndFeel>(parameters.fontBodyHeight, parameters.fillbarThickness,
                                                       parameters.decimalCount)) {
  setRange(0.0, 100.0, 0.0);
  // JUCE does not take ownership here; the object belongs to the base class.
  setLookAndFeel(&sliderLookAndFeel());
  setDoubleClickReturnValue(true, 0.0, juce::ModifierKeys::altModifier);
  sliderLookAndFeel().color1 = parameters.color1;
  sliderLookAndFeel().color2 = parameters.color2;
}

// Must happen here: the base class frees the look-and-feel later, and the component must not refer
// to it by then.
LinearSlider::~LinearSlider() { setLookAndFeel(nullptr); }

// Widens the track by half a thumb radius on both sides, so that a press on the thumb's edge at
// either end still counts. With radius 8, a track from 8 to 158 accepts 4 to 162.
bool LinearSlider::isOnTrack(juce::Point<int> position) {
  const auto track = getLookAndFeel().getSliderLayout(*this).sliderBounds;
  const auto half = getLookAndFeel().getSliderThumbRadius(*this) / 2;
  return juce::Rectangle<int>(track.getX() - half, track.getY(), std::max(0, track.getWidth() + 2 * half),
                              std::max(0, track.getHeight()))
      .contains(position);
}

void LinearSlider::mouseDown(const juce::MouseEvent& event) {
  detail::runContained([&] {
    if (isOnTrack(event.getPosition())) juce::Slider::mouseDown(event);
  });
}

}  // namespace corvx::corvUI
