#pragma once

#include <cstdint>
#include <string>

#include "cvtl/AudioBuffer.h"

namespace corvx::cvcl::file {

// Head-related impulse responses on a grid of directions.
class IHrirSet {
 public:
  virtual ~IHrirSet() = default;
  virtual int32_t getId() const = 0;
  virtual std::string getName() const = 0;
  // The set's own impulse response nearest to the direction (whole degrees);
  // valid while the set lives.
  virtual const cvtl::AudioBuffer<float>* getHrir(int azimuth, int elevation) const = 0;
};

}  // namespace corvx::cvcl::file
