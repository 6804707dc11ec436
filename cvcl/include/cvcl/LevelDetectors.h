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
  template <int N>
  friend class RmsSumsInStep;
  // Detectors in step (one window length, one count so far), each over its
  // own block of count samples.
  template <int N>
  static void processInStep(RmsDetector* const (&detectors)[N], const float* const (&samples)[N], uint64_t count);

  uint64_t windowLength_;
  uint64_t count_ = 0;
  float sum_ = 0.0f;
  float rms_ = 0.0f;
};

// N detectors in step (distinct, one window length, one count so far) fed
// a sample of each at a time, for loops with other work between the samples:
// the windows live in locals until the sums are destroyed, which hands them
// back. The bits of processing each detector over the same samples. All
// inline, so that the sums can stay in registers.
template <int N>
class RmsSumsInStep {
  // Distinctness is checked against the first detector only.
  static_assert(N == 1 || N == 2);

 public:
  static bool inStep(RmsDetector* const (&detectors)[N]) {
    for (int d = 1; d < N; ++d)
      if (detectors[d] == detectors[0] || detectors[d]->windowLength_ != detectors[0]->windowLength_ ||
          detectors[d]->count_ != detectors[0]->count_)
        return false;
    return true;
  }

  // Only for detectors in step.
  explicit RmsSumsInStep(RmsDetector* const (&detectors)[N])
      : window_(detectors[0]->windowLength_), position_(detectors[0]->count_) {
    for (int d = 0; d < N; ++d) {
      detectors_[d] = detectors[d];
      sums_[d] = detectors[d]->sum_;
    }
  }
  ~RmsSumsInStep() {
    for (int d = 0; d < N; ++d) {
      detectors_[d]->count_ = position_;
      detectors_[d]->sum_ = sums_[d];
    }
  }
  RmsSumsInStep(const RmsSumsInStep&) = delete;
  RmsSumsInStep& operator=(const RmsSumsInStep&) = delete;

  // A window of 0 samples never completes.
  void add(const float (&samples)[N]) {
    for (int d = 0; d < N; ++d) sums_[d] = std::pow(samples[d], 2.0f) + sums_[d];
    if (++position_ == window_) completeWindows();
  }

 private:
  void completeWindows() {
    for (int d = 0; d < N; ++d) {
      detectors_[d]->rms_ = std::sqrt(sums_[d] / static_cast<float>(window_));
      sums_[d] = 0.0f;
    }
    position_ = 0;
  }

  RmsDetector* detectors_[N];
  const uint64_t window_;
  uint64_t position_;
  float sums_[N];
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
