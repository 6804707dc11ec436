/*
 * Holds the settings of one filter and turns them into biquad coefficients on request. The filter
 * type is fixed at construction, where it selects the converter; after that the setters merely
 * store values, in any order, and getCoefficients limits them and passes them to the converter.
 * The free functions create a generator from an integer type and forward calls to one through its
 * interface.
 */
#include "cvcl/BiquadCoefficientGenerator.h"

#include <map>
#include <stdexcept>

#include "cvcl/Factory.h"

namespace corvx::cvcl {
namespace {

// The switch has no default, so a compiler can warn when a new enumerator lacks a case. A value
// cast from an unlisted integer matches no case and reaches the throw.
std::unique_ptr<IBiquadCoefficientConverter> converterFor(BiquadFilterType type, IFactory& factory) {
  switch (type) {
    case BiquadFilterType::Peak:
      return factory.createPeakCoefficientConverter();
    case BiquadFilterType::Highpass:
      return factory.createHighpassCoefficientConverter();
    case BiquadFilterType::Lowpass:
      return factory.createLowpassCoefficientConverter();
    case BiquadFilterType::Bandpass:
      return factory.createBandpassCoefficientConverter();
    case BiquadFilterType::HighShelf:
      return factory.createHighShelfCoefficientConverter();
    case BiquadFilterType::LowShelf:
      return factory.createLowShelfCoefficientConverter();
  }
  throw std::out_of_range("BiquadCoefficientGenerator: no such filter type");
}

constexpr float kMaxNormalisedFrequency = 0.458f;
// Four of the converters divide by q, so zero must not reach them, and a negative q would turn the
// filter's damping into growth.
constexpr float kMinQ = 0.0001f;

}  // namespace

// converter_ is the first member, so an unknown type throws before the other fields are set.
BiquadCoefficientGenerator::BiquadCoefficientGenerator(BiquadFilterType type, double sampleRate, float frequency,
                                                       float gain, float q, IFactory& factory)
    : converter_(converterFor(type, factory)),
      sampleRate_(static_cast<float>(sampleRate)),
      frequency_(frequency),
      gain_(gain),
      q_(q) {}

void BiquadCoefficientGenerator::setFrequency(float hertz) { frequency_ = hertz; }

void BiquadCoefficientGenerator::setGain(float decibels) { gain_ = decibels; }

void BiquadCoefficientGenerator::setQ(float q) { q_ = q; }

BiquadCoefficients BiquadCoefficientGenerator::getCoefficients() const {
  float normalisedFrequency = frequency_ / sampleRate_;
  // The prewarp tan(π·f) grows without bound towards 0.5. At 48000 Hz a setting of 23000 Hz gives
  // about 0.479 and is held to 0.458, which is 21984 Hz; frequency_ itself keeps the 23000.
  if (normalisedFrequency > kMaxNormalisedFrequency) {
    normalisedFrequency = kMaxNormalisedFrequency;
  } else if (normalisedFrequency < 0.0f) {
    normalisedFrequency = 0.0f;
  }
  const float q = q_ < kMinQ ? kMinQ : q_;
  return converter_->convert(normalisedFrequency, gain_, q);
}

BiquadCoefficientGenerator* createBiquadCoefficientGenerator(int filterType, double sampleRate, float frequency,
                                                             float gain, float q) {
  // Built on the first call and only read afterwards. at() throws for a number such as 6 before
  // anything is allocated.
  static const std::map<int, BiquadFilterType> filterTypes{
      {0, BiquadFilterType::Peak},     {1, BiquadFilterType::Highpass},  {2, BiquadFilterType::Lowpass},
      {3, BiquadFilterType::Bandpass}, {4, BiquadFilterType::HighShelf}, {5, BiquadFilterType::LowShelf},
  };
  const BiquadFilterType type = filterTypes.at(filterType);
  Factory factory;
  return new BiquadCoefficientGenerator(type, sampleRate, frequency, gain, q, factory);
}

void setFilterFrequency(IBiquadCoefficientGenerator& generator, float hertz) { generator.setFrequency(hertz); }

BiquadCoefficients computeCoefficients(const IBiquadCoefficientGenerator& generator) {
  return generator.getCoefficients();
}

}  // namespace corvx::cvcl
