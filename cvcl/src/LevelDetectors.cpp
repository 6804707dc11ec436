#include "cvcl/LevelDetectors.h"

#include <cmath>

namespace corvx::cvcl {

RmsDetector::RmsDetector(uint64_t windowLength) : windowLength_(windowLength) {}

void RmsDetector::process(cvtl::ChannelView<float>& channel) {
  const float* const x = channel.data;
  for (uint64_t i = 0; i < channel.size; ++i) {
    sum_ = std::pow(x[i], 2.0f) + sum_;
    if (++count_ == windowLength_) {
      rms_ = std::sqrt(sum_ / static_cast<float>(windowLength_));
      count_ = 0;
      sum_ = 0.0f;
    }
  }
}

PeakDetector::PeakDetector(uint64_t holdLength) : holdLength_(holdLength) {}

void PeakDetector::process(cvtl::ChannelView<float>& channel) {
  const float* const x = channel.data;
  for (uint64_t i = 0; i < channel.size; ++i) {
    const float magnitude = std::fabs(x[i]);
    // The sample that sets the peak is the first of its hold.
    if (++count_ >= holdLength_ || magnitude > peak_) {
      peak_ = magnitude;
      count_ = 1;
    }
  }
}

RmsDetector* createRmsDetector(uint64_t windowLength) { return new RmsDetector(windowLength); }

PeakDetector* createPeakDetector(uint64_t holdLength) { return new PeakDetector(holdLength); }

float getRms(const RmsDetector& detector) { return detector.getRms(); }

float getPeak(const PeakDetector& detector) { return detector.getPeak(); }

}  // namespace corvx::cvcl
