/*
 * Declares the abstract factory through which code obtains file objects and biquad parts without
 * naming their concrete classes. The products are only forward-declared, which keeps their headers
 * out of this one. A generator's constructor uses the interface too, asking it for the one
 * converter that fits its filter type.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cvtl {
template <typename SampleType>
class AudioBuffer;
}

namespace corvx::cvcl {

// A declaration is enough to name a type inside unique_ptr in a signature. Code that lets a
// returned pointer destroy its object must include the product's header, because deletion needs
// the complete type.
class IBiquadCoefficientGenerator;
class IBiquadCoefficientConverter;

namespace file {
class Ifstream;
class IHrirDat;
class IHrirSet;
class IRirDat;
class IMrirDat;
class IAvailableReverbBundleDat;
}  // namespace file

// The library's object factory. Every operation returns the one owning
// pointer to a new object, typed as the product's interface.
class IFactory {
 public:
  virtual ~IFactory() = default;

  virtual std::unique_ptr<file::Ifstream> createFstream() = 0;
  virtual std::unique_ptr<file::IHrirDat> createHrirDat(const std::string& utf8Path, double sampleRate) = 0;
  // The buffers are held by unique_ptr and can't be copied, so the caller has to move the vector
  // in and gives up the impulse responses with it.
  virtual std::unique_ptr<file::IHrirSet> createHrirSet(
      int32_t id, std::string name, uint64_t resolution,
      std::vector<std::unique_ptr<cvtl::AudioBuffer<float>>> impulseResponses) = 0;
  virtual std::unique_ptr<file::IRirDat> createRirDat(const std::string& utf8Path, double sampleRate) = 0;
  // The stream is passed by value, so the caller hands over ownership and its own pointer is null
  // after the move.
  virtual std::unique_ptr<file::IMrirDat> createMrirDat(const std::string& utf8Path,
                                                        std::unique_ptr<file::Ifstream> stream) = 0;
  virtual std::unique_ptr<file::IAvailableReverbBundleDat> createAvailableReverbBundleDat(
      const std::string& utf8Path, std::unique_ptr<file::Ifstream> stream) = 0;
  virtual std::unique_ptr<IBiquadCoefficientGenerator> createBiquadCoefficientGenerator(int filterType,
                                                                                        double sampleRate,
                                                                                        float frequency, float gain,
                                                                                        float q) = 0;
  virtual std::unique_ptr<IBiquadCoefficientConverter> createPeakCoefficientConverter() = 0;
  virtual std::unique_ptr<IBiquadCoefficientConverter> createHighpassCoefficientConverter() = 0;
  virtual std::unique_ptr<IBiquadCoefficientConverter> createLowpassCoefficientConverter() = 0;
  virtual std::unique_ptr<IBiquadCoefficientConverter> createBandpassCoefficientConverter() = 0;
  virtual std::unique_ptr<IBiquadCoefficientConverter> createHighShelfCoefficientConverter() = 0;
  virtual std::unique_ptr<IBiquadCoefficientConverter> createLowShelfCoefficientConverter() = 0;
};

}  // namespace corvx::cvcl
