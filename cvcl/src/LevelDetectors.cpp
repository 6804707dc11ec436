#include "cvcl/LevelDetectors.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvx::cvcl {

namespace {

// The index of the first of the count samples whose magnitude is above
// peak (NaN never is), or count.
uint64_t firstAbove(const float* x, uint64_t count, float peak) {
  uint64_t i = 0;
#if defined(__SSE2__)
  const __m128 bound = _mm_set1_ps(peak);
  const __m128 magnitudeMask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  const auto above = [bound, magnitudeMask](const float* samples) {
    return _mm_cmpgt_ps(_mm_and_ps(_mm_loadu_ps(samples), magnitudeMask), bound);
  };
  for (; count - i >= 8; i += 8)
    if (_mm_movemask_ps(_mm_or_ps(above(x + i), above(x + i + 4))) != 0) break;
  for (; count - i >= 4; i += 4)
    if (_mm_movemask_ps(above(x + i)) != 0) break;
#endif
  while (i < count && !(std::fabs(x[i]) > peak)) ++i;
  return i;
}

}  // namespace

RmsDetector::RmsDetector(uint64_t windowLength) : windowLength_(windowLength) {}

// Runs up to each window's end, with the state in locals. Each detector's sum
// is its own chain of additions in sample order; the chains of detectors in
// step overlap instead of waiting on each other.
template <int N>
void RmsDetector::processInStep(RmsDetector* const (&detectors)[N], const float* const (&samples)[N], uint64_t count) {
  const uint64_t window = detectors[0]->windowLength_;
  uint64_t position = detectors[0]->count_;
  float sums[N];
  for (int d = 0; d < N; ++d) sums[d] = detectors[d]->sum_;
  for (uint64_t i = 0; i < count;) {
    // A window of 0 samples never completes: its run is the rest.
    const uint64_t run = window > position ? std::min(count - i, window - position) : count - i;
    for (uint64_t k = i; k < i + run; ++k)
      for (int d = 0; d < N; ++d) sums[d] = std::pow(samples[d][k], 2.0f) + sums[d];
    i += run;
    position += run;
    if (position == window) {
      for (int d = 0; d < N; ++d) {
        detectors[d]->rms_ = std::sqrt(sums[d] / static_cast<float>(window));
        sums[d] = 0.0f;
      }
      position = 0;
    }
  }
  for (int d = 0; d < N; ++d) {
    detectors[d]->count_ = position;
    detectors[d]->sum_ = sums[d];
  }
}

void RmsDetector::process(cvtl::ChannelView<float>& channel) {
  RmsDetector* const detectors[1] = {this};
  const float* const samples[1] = {channel.data};
  processInStep(detectors, samples, channel.size);
}

void processRmsPair(RmsDetector& a, const float* xa, RmsDetector& b, const float* xb, uint64_t count) {
  RmsDetector* const detectors[2] = {&a, &b};
  if (RmsSumsInStep<2>::inStep(detectors)) {
    const float* const samples[2] = {xa, xb};
    RmsDetector::processInStep(detectors, samples, count);
    return;
  }
  RmsDetector* const one[1] = {&a};
  RmsDetector* const other[1] = {&b};
  RmsDetector::processInStep(one, {xa}, count);
  RmsDetector::processInStep(other, {xb}, count);
}

PeakDetector::PeakDetector(uint64_t holdLength) : holdLength_(holdLength) {}

void PeakDetector::process(cvtl::ChannelView<float>& channel) {
  const float* const x = channel.data;
  const uint64_t n = channel.size;
  float peak = peak_;
  uint64_t count = count_;
  for (uint64_t i = 0; i < n; ++i) {
    // Samples before the hold runs out that do not beat the peak only count;
    // they are skipped a vector at a time.
    const uint64_t quiet = holdLength_ > count + 1 ? std::min(n - i, holdLength_ - count - 1) : 0;
    const uint64_t next = i + firstAbove(x + i, quiet, peak);
    count += next - i;
    i = next;
    if (i == n) break;
    const float magnitude = std::fabs(x[i]);
    // The sample that sets the peak is the first of its hold.
    if (++count >= holdLength_ || magnitude > peak) {
      peak = magnitude;
      count = 1;
    }
  }
  peak_ = peak;
  count_ = count;
}

RmsDetector* createRmsDetector(uint64_t windowLength) { return new RmsDetector(windowLength); }

PeakDetector* createPeakDetector(uint64_t holdLength) { return new PeakDetector(holdLength); }

float getRms(const RmsDetector& detector) { return detector.getRms(); }

float getPeak(const PeakDetector& detector) { return detector.getPeak(); }

}  // namespace corvx::cvcl
