// The factory's biquad products. Its file products are made in
// cvcl/file/src/FactoryFiles.cpp.
#include "cvcl/Factory.h"

#include "cvcl/BiquadCoefficientConverter.h"
#include "cvcl/BiquadCoefficientGenerator.h"

namespace corvx::cvcl {

// Follows the same path as the free function of this name, but returns an owning pointer and
// leaves the check of filterType to the generator's constructor.
std::unique_ptr<IBiquadCoefficientGenerator> Factory::createBiquadCoefficientGenerator(int filterType,
                                                                                       double sampleRate,
                                                                                       float frequency, float gain,
                                                                                       float q) {
  // The generator needs a factory only while it is constructed.
  Factory converters;
  // The enumeration has a fixed underlying type, so the cast is well defined even for a number
  // without an enumerator. With 6, the constructor throws std::out_of_range and make_unique
  // releases the memory.
  return std::make_unique<BiquadCoefficientGenerator>(static_cast<BiquadFilterType>(filterType), sampleRate, frequency,
                                                      gain, q, converters);
}

std::unique_ptr<IBiquadCoefficientConverter> Factory::createPeakCoefficientConverter() {
  return std::make_unique<PeakCoefficientConverter>();
}

// This converter, like the lowpass and bandpass ones, ignores gain, so setGain on a generator that
// holds it leaves the coefficients unchanged.
std::unique_ptr<IBiquadCoefficientConverter> Factory::createHighpassCoefficientConverter() {
  return std::make_unique<HighpassCoefficientConverter>();
}

std::unique_ptr<IBiquadCoefficientConverter> Factory::createLowpassCoefficientConverter() {
  return std::make_unique<LowpassCoefficientConverter>();
}

std::unique_ptr<IBiquadCoefficientConverter> Factory::createBandpassCoefficientConverter() {
  return std::make_unique<BandpassCoefficientConverter>();
}

// Both shelves ignore q, so setQ on a shelf generator has no effect on its coefficients.
std::unique_ptr<IBiquadCoefficientConverter> Factory::createHighShelfCoefficientConverter() {
  return std::make_unique<HighShelfCoefficientConverter>();
}

std::unique_ptr<IBiquadCoefficientConverter> Factory::createLowShelfCoefficientConverter() {
  return std::make_unique<LowShelfCoefficientConverter>();
}

}  // namespace corvx::cvcl
