#pragma once

#include <memory>
#include <vector>

#include "cvcl/file/IHrirSet.h"

namespace corvx::cvcl::file {

class HrirSet final : public IHrirSet {
 public:
  // The impulse responses cover the grid elevation-major: 180 / resolution + 1
  // elevations from -90 degrees, each with 360 / resolution + 1 azimuths from
  // -180 degrees. Raises std::invalid_argument for a resolution of 0 or a list
  // that does not cover that grid.
  HrirSet(int32_t id, std::string name, uint64_t resolution,
          std::vector<std::unique_ptr<cvtl::AudioBuffer<float>>> impulseResponses);

  int32_t getId() const override;
  std::string getName() const override;
  const cvtl::AudioBuffer<float>* getHrir(int azimuth, int elevation) const override;

 private:
  int32_t id_;
  std::string name_;
  uint64_t resolution_;
  uint64_t azimuthCount_;
  std::vector<std::unique_ptr<cvtl::AudioBuffer<float>>> impulseResponses_;
};

}  // namespace corvx::cvcl::file
