#pragma once

#include <corvUI/core/ParameterSets.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <exception>

namespace corvx::corvUI {

// Meter::setRange with an empty or reversed range.
class InvalidMeterRange : public std::exception {
 public:
  const char* what() const noexcept override;
};

// A vertical level meter: a main bar, a translucent secondary bar behind it, a
// peak mark and a faint centre track. Both bars share one bottom-to-top
// gradient over the whole column, so a low bar shows only the lower colours.
class Meter : public juce::Component {
 public:
  explicit Meter(const MeterParameterSet& parameters);
  ~Meter() override;

  void paint(juce::Graphics& g) override;
  void resized() override;

  // InvalidMeterRange unless minimum < maximum, and then nothing changes.
  // Otherwise the levels are moved into the new range and a peak above it is
  // lowered to the maximum. No repaint.
  void setRange(float minimum, float maximum);
  // Clamped into the range; a NaN counts as the minimum.
  void setLevel(float level);
  void setSecondaryLevel(float level);
  // Limited to the maximum only: a peak below the minimum is kept and hides
  // the mark. A NaN counts as the minimum.
  void setPeakLevel(float level);
  void setIndicatorColour(juce::Colour colour);
  // Bottom and top colours of both bars.
  void setColours(juce::Colour colour1, juce::Colour colour2);

  float getMinimum() const { return minimum; }
  float getMaximum() const { return maximum; }
  float getLevel() const { return level; }
  float getSecondaryLevel() const { return secondaryLevel; }
  float getPeakLevel() const { return peakLevel; }
  juce::Rectangle<float> getBarArea() const { return barArea; }

 private:
  float clampToRange(float value) const;
  // Where a value lies in the range, 0 to 1; 0 where the range's span is not
  // finite.
  float proportionOf(float value) const;
  void drawMeterBar(juce::Graphics& g, float proportion, float alpha) const;

  float minimum{0.0f};
  float maximum{1.0f};
  float level{0.0f};
  float secondaryLevel{0.0f};
  float peakLevel{0.0f};
  juce::Colour indicatorColour;
  juce::Colour colour1;
  juce::Colour colour2;
  juce::Rectangle<float> barArea;
};

}  // namespace corvx::corvUI
