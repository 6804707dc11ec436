/*
 * Draws a rotary slider whose value arc grows from the position of the value 0, not from the start
 * of the track, so a range around zero fills to either side. The slider owns the look-and-feel
 * that does the drawing, attaches it last in its constructor and detaches it in its destructor.
 */
#include <corvUI/widgets/RotarySlider.h>

#include "corvUI/widgets/WidgetGuards.h"

#include <algorithm>
#include <cmath>

namespace corvx::corvUI {

namespace {

// Draws from its own colours only: colours set on the slider are not used.
class RotarySliderLookAndFeel : public juce::LookAndFeel_V4 {
 public:
  RotarySliderLookAndFeel() {
    setColour(juce::Slider::backgroundColourId, juce::Colour{0xff000000});
    setColour(juce::Slider::thumbColourId, juce::Colour{0xffffffff});
    setColour(juce::Slider::rotarySliderFillColourId, juce::Colour{0xff02e9e5});
    setColour(juce::Slider::rotarySliderOutlineColourId, juce::Colour{0xff0e605d});
  }

  void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float startAngle,
                        float endAngle, juce::Slider& slider) override {
    detail::runContained([&] {
      auto fill = findColour(juce::Slider::rotarySliderFillColourId);
      auto thumb = findColour(juce::Slider::thumbColourId);
      if (!slider.isEnabled()) {
        fill = juce::Colour{0xff0a8a86};
        thumb = thumb.withBrightness(0.67f);
      }

      const auto w = static_cast<float>(width);
      // Sizes follow the width alone: at 100 the thumb is 16 across, the line is 5 thick and the
      // area is inset by 8, which leaves room for half the thumb.
      const auto thumbDiameter = 0.16f * w;
      const auto lineWidth = 0.05f * w;
      const auto area = juce::Rectangle<int>(x, y, width, height).toFloat().reduced(thumbDiameter / 2.0f);

      // Positions that are not numbers (a value a host sent, an empty range)
      // draw at the start rather than as coordinates the renderer cannot turn
      // into pixels.
      const auto finiteOrStart = [](float position) { return std::isfinite(position) ? position : 0.0f; };
      // In a range of -1 to 1 this is 0.5, the middle of the sweep; in 0 to 1 it is the start.
      const auto zeroPosition = finiteOrStart(static_cast<float>(slider.valueToProportionOfLength(0.0)));
      const auto zeroAngle = startAngle + zeroPosition * (endAngle - startAngle);
      const auto valueAngle = startAngle + finiteOrStart(sliderPos) * (endAngle - startAngle);
      // Half the line width comes off so that the stroke's outer edge meets the area: a square of
      // 84 with a line of 5 gives 39.5.
      const auto radius = std::min(area.getWidth(), area.getHeight()) / 2.0f - lineWidth / 2.0f;

      g.setColour(findColour(juce::Slider::backgroundColourId));
      // Slightly smaller than the ring's outer edge, so that the background does not show around
      // it.
      g.fillEllipse(area.reduced(1.01f));

      const auto centre = area.toNearestIntEdges().getCentre().toFloat();
      const juce::PathStrokeType stroke(lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::square);
      juce::Path outline;
      outline.addCentredArc(centre.x, centre.y, radius, radius, 0.0f, startAngle, endAngle, true);
      g.setColour(findColour(juce::Slider::rotarySliderOutlineColourId));
      g.strokePath(outline, stroke);

      juce::Path valueArc;
      valueArc.addCentredArc(centre.x, centre.y, radius, radius, 0.0f, zeroAngle, valueAngle, true);
      g.setColour(fill);
      g.strokePath(valueArc, stroke);

      // JUCE measures arc angles clockwise from the top, while cos and sin start at the right. The
      // quarter turn aligns them: angle 0 puts the thumb at the top.
      const auto thumbAngle = valueAngle - juce::MathConstants<float>::halfPi;
      const juce::Point<float> thumbCentre(area.getCentreX() + radius * std::cos(thumbAngle),
                                           area.getCentreY() + radius * std::sin(thumbAngle));
      g.setColour(thumb);
      g.fillEllipse(juce::Rectangle<float>(thumbDiameter, thumbDiameter).withCentre(thumbCentre));
    });
  }
};

}  // namespace

RotarySlider::RotarySlider(const juce::String& name)
    : juce::Slider(RotaryHorizontalVerticalDrag, NoTextBox), lookAndFeel(std::make_unique<RotarySliderLookAndFeel>()) {
  setName(name);
  setRange(0.0, 1.0, 0.0);
  // An Alt-click resets to 0 as well. The reset value does not follow a later change of range.
  setDoubleClickReturnValue(true, 0.0, juce::ModifierKeys::altModifier);
  setWantsKeyboardFocus(false);
  // In radians, about 206 to 514 degrees clockwise from the top: a sweep of 308 degrees with the
  // gap at the bottom. The last argument stops a drag at the ends instead of wrapping round.
  setRotaryParameters(3.5953784f, 8.970992f, true);
  setLookAndFeel(lookAndFeel.get());
}

// The component must let go of the look-and-feel before the member that owns it is destroyed.
RotarySlider::~RotarySlider() { setLookAndFeel(nullptr); }

}  // namespace corvx::corvUI
