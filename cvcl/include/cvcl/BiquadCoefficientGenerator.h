#pragma once

#include <memory>

#include "cvcl/BiquadCoefficientConverter.h"
#include "cvcl/BiquadCoefficients.h"
#include "cvcl/IFactory.h"

namespace corvx::cvcl {

// The settings of one filter; the coefficients are computed from them on
// every request.
class IBiquadCoefficientGenerator {
 public:
  virtual ~IBiquadCoefficientGenerator() = default;
  virtual void setFrequency(float hertz) = 0;
  virtual void setGain(float decibels) = 0;
  virtual void setQ(float q) = 0;
  virtual BiquadCoefficients getCoefficients() const = 0;
};

class BiquadCoefficientGenerator final : public IBiquadCoefficientGenerator {
 public:
  // Takes its converter from the factory, which it does not keep. Throws
  // std::out_of_range for a type outside the enumeration.
  BiquadCoefficientGenerator(BiquadFilterType type, double sampleRate, float frequency, float gain, float q,
                             IFactory& factory);

  void setFrequency(float hertz) override;
  void setGain(float decibels) override;
  void setQ(float q) override;

  // Frequencies are held to [0, 0.458] × sample rate, where the bilinear
  // transform still behaves; q is held to at least 0.0001.
  BiquadCoefficients getCoefficients() const override;

 private:
  std::unique_ptr<IBiquadCoefficientConverter> converter_;
  float sampleRate_;
  float frequency_;
  float gain_;
  float q_;
};

// Filter types are 0 Peak, 1 Highpass, 2 Lowpass, 3 Bandpass, 4 HighShelf,
// 5 LowShelf; any other value throws std::out_of_range. The caller owns the
// result.
BiquadCoefficientGenerator* createBiquadCoefficientGenerator(int filterType, double sampleRate, float frequency,
                                                             float gain, float q);
void setFilterFrequency(IBiquadCoefficientGenerator& generator, float hertz);
BiquadCoefficients computeCoefficients(const IBiquadCoefficientGenerator& generator);

}  // namespace corvx::cvcl
