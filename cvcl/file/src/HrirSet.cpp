#include "cvcl/file/HrirSet.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace corvx::cvcl::file {

namespace {

uint64_t azimuthCountFor(uint64_t resolution) {
  if (resolution == 0) throw std::invalid_argument("HrirSet: the resolution must be above 0");
  return 360 / resolution + 1;
}

}  // namespace

HrirSet::HrirSet(int32_t id, std::string name, uint64_t resolution,
                 std::vector<std::unique_ptr<cvtl::AudioBuffer<float>>> impulseResponses)
    : id_(id),
      name_(std::move(name)),
      resolution_(resolution),
      azimuthCount_(azimuthCountFor(resolution)),
      impulseResponses_(std::move(impulseResponses)) {
  const uint64_t elevationCount = 180 / resolution_ + 1;
  if (impulseResponses_.size() != elevationCount * azimuthCount_)
    throw std::invalid_argument("HrirSet: the impulse responses must cover the whole grid");
}

int32_t HrirSet::getId() const { return id_; }

std::string HrirSet::getName() const { return name_; }

const cvtl::AudioBuffer<float>* HrirSet::getHrir(int azimuth, int elevation) const {
  // Reducing the azimuth before the fold's negation gives the same angle as
  // negating first and keeps the negation of the most negative int defined.
  azimuth %= 360;
  elevation %= 360;
  // Elevations beyond a pole fold back into [-90, 90]; those less than 270
  // degrees away from 0 also turn the azimuth round.
  if (elevation < -90 || elevation > 90) {
    if (std::abs(elevation) < 270) azimuth = -azimuth;
    elevation = static_cast<int>(std::floor((elevation + 90.0) / 180.0) * 180.0 - elevation);
  }
  if (azimuth <= -180) azimuth += 360;
  if (azimuth > 180) azimuth -= 360;

  const auto azimuthIndex = static_cast<uint64_t>(std::clamp(azimuth, -180, 180) + 180) / resolution_;
  const auto elevationIndex = static_cast<uint64_t>(std::clamp(elevation, -90, 90) + 90) / resolution_;
  return impulseResponses_[elevationIndex * azimuthCount_ + azimuthIndex].get();
}

}  // namespace corvx::cvcl::file
