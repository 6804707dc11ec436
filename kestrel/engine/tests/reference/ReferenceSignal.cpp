/*
 * Builds a repeatable test signal from two sines and a little noise, under a rising swell with a
 * silent gap.
 */
#include "reference/ReferenceSignal.h"

#include <cmath>

namespace corvx::kestrel::reference {

std::vector<float> referenceSignal(double sampleRate, std::size_t length, uint64_t variant) {
  constexpr double kTwoPi = 6.283185307179586;
  const double fundamental = 110.0 * (1.0 + 0.37 * static_cast<double>(variant));
  std::vector<float> signal(length);
  uint64_t state = 7 + variant;
  for (std::size_t i = 0; i < length; ++i) {
    // Unsigned arithmetic wraps modulo 2^64. The state advances during the gap too.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top 24 bits, divided by 2^23, span -1 to just under 1.
    const double noise = static_cast<double>(state >> 40) / 8388608.0 - 1.0;
    const double t = static_cast<double>(i) / sampleRate;
    const double swell = 0.4 + 0.6 * static_cast<double>(i) / static_cast<double>(length);
    // For length 1600 the gap covers samples 800 to 899.
    const bool gap = i >= length / 2 && i < length / 2 + length / 16;
    signal[i] =
        gap ? 0.0f
            : static_cast<float>(swell * (0.5 * std::sin(kTwoPi * fundamental * t) +
                                          0.25 * std::sin(kTwoPi * 3.15 * fundamental * t + 0.3) + 0.02 * noise));
  }
  return signal;
}

}  // namespace corvx::kestrel::reference
