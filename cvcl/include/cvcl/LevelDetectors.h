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
  friend void processRmsPair(RmsDetector& a, const float* xa, RmsDetector& b, const float* xb, uint64_t count);
  // Detectors in step (one window length, one count so far), each over its
  // own block of count samples.
  template <int N>
  static void processInStep(RmsDetector* const (&detectors)[N], const float* const (&samples)[N], uint64_t count);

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

// a and b each over its own block of count samples (two channels): the bits
// of processing one after the other, with both windows' sums added in one
// loop when the windows are in step.
void processRmsPair(RmsDetector& a, const float* xa, RmsDetector& b, const float* xb, uint64_t count);

// The caller owns the results. Lengths are in samples.
RmsDetector* createRmsDetector(uint64_t windowLength);
PeakDetector* createPeakDetector(uint64_t holdLength);

// Linear values, not decibels.
float getRms(const RmsDetector& detector);
float getPeak(const PeakDetector& detector);

}  // namespace corvx::cvcl
