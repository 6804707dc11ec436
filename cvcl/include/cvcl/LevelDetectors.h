#pragma once

#include <cmath>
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
  friend class RmsPairSum;
  // Detectors in step (one window length, one count so far), each over its
  // own block of count samples.
  template <int N>
  static void processInStep(RmsDetector* const (&detectors)[N], const float* const (&samples)[N], uint64_t count);

  uint64_t windowLength_;
  uint64_t count_ = 0;
  float sum_ = 0.0f;
  float rms_ = 0.0f;
};

// Two detectors in step (one window length, one count so far) fed a sample
// of each at a time, for loops with other work between the samples: the
// windows live in locals until the sum is destroyed, which hands them back.
// The bits of processRmsPair over the same samples. All inline, so that the
// sums can stay in registers.
class RmsPairSum {
 public:
  static bool inStep(const RmsDetector& a, const RmsDetector& b) {
    return &a != &b && a.windowLength_ == b.windowLength_ && a.count_ == b.count_;
  }

  // Only for detectors in step.
  RmsPairSum(RmsDetector& a, RmsDetector& b)
      : a_(a), b_(b), window_(a.windowLength_), position_(a.count_), sumA_(a.sum_), sumB_(b.sum_) {}
  ~RmsPairSum() {
    a_.count_ = position_;
    b_.count_ = position_;
    a_.sum_ = sumA_;
    b_.sum_ = sumB_;
  }
  RmsPairSum(const RmsPairSum&) = delete;
  RmsPairSum& operator=(const RmsPairSum&) = delete;

  // A window of 0 samples never completes.
  void add(float xa, float xb) {
    sumA_ = std::pow(xa, 2.0f) + sumA_;
    sumB_ = std::pow(xb, 2.0f) + sumB_;
    if (++position_ == window_) completeWindows();
  }

 private:
  void completeWindows() {
    a_.rms_ = std::sqrt(sumA_ / static_cast<float>(window_));
    b_.rms_ = std::sqrt(sumB_ / static_cast<float>(window_));
    sumA_ = 0.0f;
    sumB_ = 0.0f;
    position_ = 0;
  }

  RmsDetector& a_;
  RmsDetector& b_;
  const uint64_t window_;
  uint64_t position_;
  float sumA_;
  float sumB_;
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
