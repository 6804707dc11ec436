/*
 * Hands a raw sample buffer to a processor as a channel view, and supplies stateless helpers for
 * crossfading and for decibel and duration conversion.
 */
#include "cvcl/SignalFunctions.h"

#include <algorithm>
#include <cmath>

#include "numbers/CNumbers.h"

namespace corvx::cvcl {

void processChannel(IChannelProcessor& processor, float* samples, uint64_t count) {
  cvtl::ChannelView<float> channel{count == 0 ? nullptr : samples, count};
  processor.process(channel);
}

void equalPowerCrossfade(float* a, const float* b, const float* position, uint64_t count) {
  constexpr float kHalfPi = 1.5707964f;
  for (uint64_t i = 0; i < count; ++i) {
    const float p = std::clamp(position[i], -1.0f, 1.0f);
    // Position -1 gives angle 0 and keeps a, 1 gives a quarter turn and practically only b, and 0
    // weights both by about 0.707, so the squared weights sum to 1.
    const float angle = ((p + 1.0f) * 0.5f) * kHalfPi;
    a[i] = std::sin(angle) * b[i] + std::cos(angle) * a[i];
  }
}

float decibelsToGain(float decibels) { return std::pow(10.0f, decibels / 20.0f); }

float gainToDecibels(float gain) {
  // Zero and negative gains have no finite logarithm, so they report a floor of -150 dB.
  if (gain <= 0.0f) return -150.0f;
  return std::log10(gain) * 20.0f;
}

uint64_t millisecondsToSamples(double sampleRate, float milliseconds) {
  // Whole milliseconds within the 32-bit range; an undefined duration stays
  // undefined and counts as no samples.
  const double wholeMs = std::clamp(std::trunc(static_cast<double>(milliseconds)), -2147483648.0, 2147483647.0);
  return numbers::saturatingCount(wholeMs * sampleRate / 1000.0);
}

}  // namespace corvx::cvcl
