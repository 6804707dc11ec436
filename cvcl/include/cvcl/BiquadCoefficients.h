#pragma once

#include <cstdint>

namespace corvx::cvcl {

// y[n] = b0·x[n] + b1·x[n−1] + b2·x[n−2] − a1·y[n−1] − a2·y[n−2]; the leading
// denominator coefficient is 1 and therefore not stored.
struct BiquadCoefficients {
  float b0 = 0.0f;
  float b1 = 0.0f;
  float b2 = 0.0f;
  float a1 = 0.0f;
  float a2 = 0.0f;
};

enum class BiquadFilterType : int32_t {
  Peak = 0,
  Highpass = 1,
  Lowpass = 2,
  Bandpass = 3,
  HighShelf = 4,
  LowShelf = 5,
};

}  // namespace corvx::cvcl
