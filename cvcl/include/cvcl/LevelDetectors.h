#pragma once

#include <cstdint>

#include "cvcl/ChannelProcessor.h"

namespace corvx::cvcl {

// Root mean square over consecutive windows of fixed length. The result
// changes only when a window completes and is 0 until the first one does; a
// window of 0 samples never completes.
class RmsDetector final : public IChannelProcessor {
 public:
  explicit RmsDetector(uint64_t windowLength);

  void process(cvtl::ChannelView<float>& channel) override;
  float getRms() const { return rms_; }

 private:
  uint64_t windowLength_;
  uint64_t count_ = 0;
  float sum_ = 0.0f;
  float rms_ = 0.0f;
};

// Largest magnitude, held for a fixed number of samples. A larger magnitude
// takes over at once; when the hold runs out the current sample's magnitude
// takes over, larger or smaller.
class PeakDetector final : public IChannelProcessor {
 public:
  explicit PeakDetector(uint64_t holdLength);

  void process(cvtl::ChannelView<float>& channel) override;
  float getPeak() const { return peak_; }

 private:
  float peak_ = 0.0f;
  uint64_t holdLength_;
  uint64_t count_ = 0;
};

// The caller owns the results. Lengths are in samples.
RmsDetector* createRmsDetector(uint64_t windowLength);
PeakDetector* createPeakDetector(uint64_t holdLength);

// Linear values, not decibels.
float getRms(const RmsDetector& detector);
float getPeak(const PeakDetector& detector);

}  // namespace corvx::cvcl
