#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cvtl/AudioBuffer.h"

namespace corvx::cvcl::file {

// Reader of an "REIR" data file: room impulse responses, each entry with a
// type and a name. Lookups take the first matching entry in file order.
class IRirDat {
 public:
  virtual ~IRirDat() = default;
  // The type of every entry, in file order.
  virtual const std::vector<int32_t>& getTypes() const = 0;
  virtual std::string getVersion() const = 0;
  // Raises FlatBufferDatFileRirNotFoundException when no entry has that type.
  virtual std::string getName(int32_t type) const = 0;
  // The impulse response at the reader's sample rate, scaled by the entry's
  // gain. Raises FlatBufferDatFileRirNotFoundException when no entry matches,
  // FlatbufferDatSampleRateNotFoundException when the entry lacks the rate.
  virtual std::unique_ptr<cvtl::AudioBuffer<float>> getRir(const std::string& name) const = 0;
  virtual std::unique_ptr<cvtl::AudioBuffer<float>> getRir(int32_t type) const = 0;
};

}  // namespace corvx::cvcl::file
