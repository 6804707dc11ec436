#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvo::testing {

// A sine with a little noise, so that a zero-crossing detector sees jittered
// crossings rather than a perfectly regular grid. The noise is a fixed
// sequence for each seed: every run sees the same signal.
inline std::vector<float> makeNoisyTone(std::size_t length, double sampleRate, double hertz, float amplitude,
                                        float noiseAmplitude, uint64_t seed = 12345) {
  constexpr double pi = 3.14159265358979323846;
  std::vector<float> tone(length);
  uint64_t state = seed;
  for (std::size_t i = 0; i < length; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const float noise = static_cast<float>(state >> 40) / 8388608.0f - 1.0f;
    tone[i] = amplitude * static_cast<float>(std::sin(2.0 * pi * hertz / sampleRate * static_cast<double>(i))) +
              noiseAmplitude * noise;
  }
  return tone;
}

}  // namespace orvo::testing
