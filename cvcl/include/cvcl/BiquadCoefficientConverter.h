#pragma once

#include "cvcl/BiquadCoefficients.h"

namespace corvx::cvcl {

// Turns a normalised frequency (hertz over sample rate, in [0, 0.5)), a gain
// in decibels and a quality factor into the coefficients of one filter type.
// Converters are stateless; each type uses only the settings it needs.
class IBiquadCoefficientConverter {
 public:
  virtual ~IBiquadCoefficientConverter() = default;
  virtual BiquadCoefficients convert(float normalisedFrequency, float gainDb, float q) const = 0;
};

// Boosts (gain ≥ 0) or cuts a band around the frequency; q sets its width.
class PeakCoefficientConverter final : public IBiquadCoefficientConverter {
 public:
  BiquadCoefficients convert(float normalisedFrequency, float gainDb, float q) const override;
};

// Gain is ignored.
class HighpassCoefficientConverter final : public IBiquadCoefficientConverter {
 public:
  BiquadCoefficients convert(float normalisedFrequency, float gainDb, float q) const override;
};

// Gain is ignored.
class LowpassCoefficientConverter final : public IBiquadCoefficientConverter {
 public:
  BiquadCoefficients convert(float normalisedFrequency, float gainDb, float q) const override;
};

// Unity gain at the centre frequency; gain is ignored.
class BandpassCoefficientConverter final : public IBiquadCoefficientConverter {
 public:
  BiquadCoefficients convert(float normalisedFrequency, float gainDb, float q) const override;
};

// Second-order Butterworth shelf; q is ignored.
class HighShelfCoefficientConverter final : public IBiquadCoefficientConverter {
 public:
  BiquadCoefficients convert(float normalisedFrequency, float gainDb, float q) const override;
};

// Second-order Butterworth shelf; q is ignored.
class LowShelfCoefficientConverter final : public IBiquadCoefficientConverter {
 public:
  BiquadCoefficients convert(float normalisedFrequency, float gainDb, float q) const override;
};

}  // namespace corvx::cvcl
