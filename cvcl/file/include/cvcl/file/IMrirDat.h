#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "cvtl/AudioBuffer.h"

namespace corvx::cvcl::file {

// Reader of an "MRIR" data file: one entry with three lists of impulse
// responses, an identifier and a pair of values.
class IMrirDat {
 public:
  virtual ~IMrirDat() = default;
  virtual uint32_t getId() const = 0;
  virtual std::string getVersion() const = 0;
  // Each raises FlatbufferDatSampleRateNotFoundException when its list has no
  // impulse response at that sample rate.
  virtual std::unique_ptr<cvtl::AudioBuffer<float>> getIrsA(double sampleRate) const = 0;
  virtual std::unique_ptr<cvtl::AudioBuffer<float>> getIrsB(double sampleRate) const = 0;
  virtual std::unique_ptr<cvtl::AudioBuffer<float>> getIrsC(double sampleRate) const = 0;
  virtual std::pair<float, float> getValuePair() const = 0;
};

}  // namespace corvx::cvcl::file
