/*
 * Makes the library's concrete objects behind the IFactory interface: the file readers and data
 * sets, the biquad coefficient generator and the six coefficient converters. There are no fields,
 * so the operations don't depend on each other and may be called in any order.
 */
#pragma once

#include "cvcl/IFactory.h"

namespace corvx::cvcl {

// Stateless: safe to create anywhere and to share.
class Factory final : public IFactory {
 public:
  std::unique_ptr<file::Ifstream> createFstream() override;
  std::unique_ptr<file::IHrirDat> createHrirDat(const std::string& utf8Path, double sampleRate) override;
  std::unique_ptr<file::IHrirSet> createHrirSet(
      int32_t id, std::string name, uint64_t resolution,
      std::vector<std::unique_ptr<cvtl::AudioBuffer<float>>> impulseResponses) override;
  std::unique_ptr<file::IRirDat> createRirDat(const std::string& utf8Path, double sampleRate) override;
  std::unique_ptr<file::IMrirDat> createMrirDat(const std::string& utf8Path,
                                                std::unique_ptr<file::Ifstream> stream) override;
  std::unique_ptr<file::IAvailableReverbBundleDat> createAvailableReverbBundleDat(
      const std::string& utf8Path, std::unique_ptr<file::Ifstream> stream) override;
  // The filter type is checked while the generator is constructed: a number outside 0 to 5 throws
  // std::out_of_range and yields no object. Frequency and q are not checked here; the generator
  // limits them when it computes coefficients.
  std::unique_ptr<IBiquadCoefficientGenerator> createBiquadCoefficientGenerator(int filterType, double sampleRate,
                                                                                float frequency, float gain,
                                                                                float q) override;
  // Converters take no settings when made. Frequency, gain and q come with each convert call, so
  // one converter can serve several filters of its type.
  std::unique_ptr<IBiquadCoefficientConverter> createPeakCoefficientConverter() override;
  std::unique_ptr<IBiquadCoefficientConverter> createHighpassCoefficientConverter() override;
  std::unique_ptr<IBiquadCoefficientConverter> createLowpassCoefficientConverter() override;
  std::unique_ptr<IBiquadCoefficientConverter> createBandpassCoefficientConverter() override;
  std::unique_ptr<IBiquadCoefficientConverter> createHighShelfCoefficientConverter() override;
  std::unique_ptr<IBiquadCoefficientConverter> createLowShelfCoefficientConverter() override;
};

}  // namespace corvx::cvcl
