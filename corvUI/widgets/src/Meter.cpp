/*
 * Draws a vertical level meter: a faint secondary bar, the main bar over it and a peak line on
 * top. The setters limit what they store and ask for a repaint, and paint turns the stored values
 * into heights through proportionOf. The bar's place comes from resized, so the component needs a
 * size before paint has an area to fill.
 */
#include <corvUI/widgets/Meter.h>

#include <corvUI/Palette.h>

#include <algorithm>
#include <cmath>

namespace corvx::corvUI {

const char* InvalidMeterRange::what() const noexcept { return "Min values must be smaller than Max value"; }

Meter::Meter(const MeterParameterSet& parameters)
    : indicatorColour(parameters.indicatorColor), colour1(parameters.color1), colour2(parameters.color2) {}

Meter::~Meter() = default;

// The check comes before any change, so a refused range leaves the meter as it was. Stored levels
// are then fitted to the new range.
void Meter::setRange(float newMinimum, float newMaximum) {
  // Written so that a NaN end is refused too.
  if (!(newMinimum < newMaximum)) throw InvalidMeterRange();
  minimum = newMinimum;
  maximum = newMaximum;
  level = clampToRange(level);
  secondaryLevel = clampToRange(secondaryLevel);
  // The peak is limited at the top only, because a peak at or below the minimum means that no line
  // is drawn.
  if (peakLevel > maximum) peakLevel = maximum;
}

void Meter::setLevel(float newLevel) {
  level = clampToRange(newLevel);
  repaint();
}

void Meter::setSecondaryLevel(float newLevel) {
  secondaryLevel = clampToRange(newLevel);
  repaint();
}

void Meter::setPeakLevel(float newLevel) {
  // NaN becomes the minimum, which hides the line.
  if (std::isnan(newLevel))
    peakLevel = minimum;
  else
    peakLevel = newLevel > maximum ? maximum : newLevel;
  repaint();
}

void Meter::setIndicatorColour(juce::Colour colour) {
  indicatorColour = colour;
  repaint();
}

void Meter::setColours(juce::Colour newColour1, juce::Colour newColour2) {
  colour1 = newColour1;
  colour2 = newColour2;
  repaint();
}

float Meter::clampToRange(float value) const {
  if (value > maximum) return maximum;
  // NaN fails both comparisons, so it needs its own test.
  if (value < minimum || std::isnan(value)) return minimum;
  return value;
}

// In a range of -60 to 0, a value of -15 gives 45 / 60 = 0.75. A range so wide that the division
// is not finite gives 0.
float Meter::proportionOf(float value) const {
  const auto proportion = (value - minimum) / (maximum - minimum);
  return std::isfinite(proportion) ? std::clamp(proportion, 0.0f, 1.0f) : 0.0f;
}

void Meter::resized() {
  const auto bounds = getLocalBounds().toFloat();
  // Leaves 5 pixels free on each side; a component under 10 pixels gets an empty bar area instead
  // of a negative one.
  barArea =
      juce::Rectangle<float>(std::max(0.0f, bounds.getWidth() - 10.0f), std::max(0.0f, bounds.getHeight() - 10.0f))
          .withCentre(bounds.getCentre());
  repaint();
}

void Meter::paint(juce::Graphics& g) {
  const auto bottom = barArea.getBottom();

  g.setGradientFill(juce::ColourGradient::vertical(darkGreyColour.withAlpha(0.1f), bottom,
                                                   darkGreyColour.withAlpha(1.0f), barArea.getY()));
  const auto trackHeight = std::max(0.0f, barArea.getHeight() - barArea.getWidth());
  g.fillRoundedRectangle(juce::Rectangle<float>(1.0f, trackHeight).withCentre(barArea.getCentre()), 1.0f);

  drawMeterBar(g, proportionOf(secondaryLevel), 0.3f);
  drawMeterBar(g, proportionOf(level), 1.0f);

  if (peakLevel > minimum) {
    g.setColour(indicatorColour);
    // The line is 4 high, so subtracting 2 centres it on the peak.
    g.fillRect(juce::Rectangle<float>(barArea.getX(), bottom - proportionOf(peakLevel) * barArea.getHeight() - 2.0f,
                                      barArea.getWidth(), 4.0f));
  }
}

// Builds the bar from a rectangle and a round cap below it. With width 10 and height 100, a
// proportion of 0.5 gives a rectangle from 50 to 95 and a cap of radius 5.
void Meter::drawMeterBar(juce::Graphics& g, float proportion, float alpha) const {
  if (proportion <= 0.0f) return;
  const auto width = barArea.getWidth();
  const auto height = barArea.getHeight();
  const auto bottom = barArea.getBottom();
  const auto filledHeight = proportion * height;

  const auto capRadius = width / 2.0f;
  const auto straightBottom = height - std::min(height, capRadius);
  const auto top = std::min(straightBottom, (1.0f - proportion) * height);

  juce::Path bar;
  bar.addRectangle(barArea.getX(), barArea.getY() + top, width, straightBottom - top);

  // Below one cap radius the bar is only a shallower cap of its own height.
  const auto cut = std::max(0.0f, capRadius - filledHeight);
  // Half the width of the cap circle at the fill height, by Pythagoras. At proportion 0.02 in the
  // same bar, 2 are filled, cut is 3 and halfChord is 4: the cap is 8 wide and 2 high, and the
  // rectangle has no height.
  const auto halfChord = std::sqrt(capRadius * capRadius - cut * cut);
  const auto capHeight = capRadius - cut;
  bar.addArc(barArea.getCentreX() - halfChord, bottom - 2.0f * capHeight, 2.0f * halfChord, 2.0f * capHeight,
             juce::MathConstants<float>::halfPi, 3.0f * juce::MathConstants<float>::halfPi, true);

  g.setGradientFill(
      juce::ColourGradient::vertical(colour1.withAlpha(alpha), bottom, colour2.withAlpha(alpha), barArea.getY()));
  g.fillPath(bar);
}

}  // namespace corvx::corvUI
