#pragma once

#include <memory>
#include <string>

#include "cvcl/file/IHrirSet.h"

namespace corvx::cvcl::file {

// Reader of an "HRIR" data file: named sets of head-related impulse responses.
class IHrirDat {
 public:
  virtual ~IHrirDat() = default;
  virtual std::string getVersion() const = 0;
  // Raises FlatBufferDatFileHrirNotFoundException when no set has that name,
  // FlatbufferDatSampleRateNotFoundException when a direction lacks the
  // reader's sample rate.
  virtual std::unique_ptr<IHrirSet> getHrirSet(const std::string& name) const = 0;
};

}  // namespace corvx::cvcl::file
