#include "kestrel/engine/VisualizationCache.h"

#include <algorithm>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvx::kestrel::engine {

namespace {

// The points a frame's decimation takes: one per window of samplesToCollect
// / displaySize samples. 0 when resample refuses the sizes, which the frame
// then reports as resample does.
uint64_t windowOf(uint64_t samplesToCollect, uint64_t displaySize) {
  if (displaySize == 0 || displaySize >= samplesToCollect || samplesToCollect % displaySize != 0) return 0;
  return samplesToCollect / displaySize;
}

// What copyFromAt(collected, source) into a buffer of capacity samples
// would refuse.
void checkRoom(uint64_t collected, uint64_t capacity, const Buffer& source) {
  if (collected > capacity || source.size() > capacity - collected)
    throw std::out_of_range("excess the size of this buffer");
}

// points[k] = source[k x stride] for k < count, the stride being Window or,
// for Window 0, window.
template <uint64_t Window>
void takeEvery(const float* source, uint64_t window, float* points, uint64_t count) {
  const uint64_t stride = Window != 0 ? Window : window;
  for (uint64_t k = 0; k < count; ++k) points[k] = source[k * stride];
}

// The windows of 44.1 and 48 kHz (4) and of 22.05 and 32 kHz (2) as
// constants, which the compiler turns into vector shuffles.
void takeEvery(const float* source, uint64_t window, float* points, uint64_t count) {
  switch (window) {
    case 2:
      takeEvery<2>(source, window, points, count);
      break;
    case 4:
      takeEvery<4>(source, window, points, count);
      break;
    default:
      takeEvery<0>(source, window, points, count);
      break;
  }
}

// Calls mark(i) for every i < count with samples[i] > 0 (NaN is not).
// Triggers are rare, so the samples are compared eight at a time.
template <typename Mark>
void forEachPositive(const float* samples, uint64_t count, Mark&& mark) {
  uint64_t i = 0;
#if defined(__SSE2__)
  const __m128 zero = _mm_setzero_ps();
  for (; count - i >= 8; i += 8) {
    const __m128 low = _mm_cmpgt_ps(_mm_loadu_ps(samples + i), zero);
    const __m128 high = _mm_cmpgt_ps(_mm_loadu_ps(samples + i + 4), zero);
    if (_mm_movemask_ps(_mm_or_ps(low, high)) == 0) continue;
    int mask = _mm_movemask_ps(low) | (_mm_movemask_ps(high) << 4);
    for (; mask != 0; mask &= mask - 1) mark(i + static_cast<uint64_t>(__builtin_ctz(static_cast<unsigned>(mask))));
  }
#endif
  for (; i < count; ++i)
    if (samples[i] > 0.0f) mark(i);
}

}  // namespace

VisualizationCache::VisualizationCache(uint64_t samplesToCollect, uint64_t displaySize)
    : accumulation(windowOf(samplesToCollect, displaySize) == 0 ? 2 * samplesToCollect : 0),
      samplesToCollect(samplesToCollect),
      displaySize(displaySize),
      frame(displaySize),
      window(windowOf(samplesToCollect, displaySize)) {}

void VisualizationCache::push(const VisualizationData& snapshot) {
  if (window == 0) {
    accumulate(snapshot);
  } else {
    capture(snapshot);
  }
  collected += snapshot.input.size();
  if (collected < samplesToCollect) return;

  if (window == 0) resampleAccumulation();
  listeners.call([this](Listener& listener) { listener.onVisualizationData(frame); });
  collected = 0;
  // Markers gather over a whole frame; the next one starts without any.
  frame.zeroCrossings.clear();
}

// Every point is the first sample of its window and each marker the OR of
// its window, as resample gives them from the gathered samples; only the
// samples at those points, and the markers, are kept as they arrive.
void VisualizationCache::capture(const VisualizationData& snapshot) {
  const uint64_t capacity = 2 * samplesToCollect;
  const auto takeFirstSamples = [this, capacity](Buffer& points, const Buffer& source) {
    checkRoom(collected, capacity, source);
    const uint64_t end = std::min(collected + source.size(), samplesToCollect);
    const uint64_t first = (collected + window - 1) / window;
    const uint64_t last = (end + window - 1) / window;
    if (last > first)
      takeEvery(source.data() + (first * window - collected), window, points.data() + first, last - first);
  };
  takeFirstSamples(frame.input, snapshot.input);
  takeFirstSamples(frame.synthesized, snapshot.synthesized);
  takeFirstSamples(frame.output, snapshot.output);

  // A timeout is marked -1 in the trigger stream; only real crossings show.
  const Buffer& triggers = snapshot.zeroCrossings;
  checkRoom(collected, capacity, triggers);
  const uint64_t end = std::min(collected + triggers.size(), samplesToCollect);
  const uint64_t count = end > collected ? end - collected : 0;
  forEachPositive(triggers.data(), count,
                  [this](uint64_t i) { frame.zeroCrossings.data()[(collected + i) / window] = 1.0f; });
}

void VisualizationCache::accumulate(const VisualizationData& snapshot) {
  accumulation.input.copyFromAt(collected, snapshot.input);
  accumulation.synthesized.copyFromAt(collected, snapshot.synthesized);
  accumulation.output.copyFromAt(collected, snapshot.output);
  accumulation.zeroCrossings.copyFromAt(collected, snapshot.zeroCrossings);
}

void VisualizationCache::resampleAccumulation() {
  accumulation.input.resampleInto(frame.input, samplesToCollect, ResampleMode::FirstSample);
  accumulation.synthesized.resampleInto(frame.synthesized, samplesToCollect, ResampleMode::FirstSample);
  accumulation.output.resampleInto(frame.output, samplesToCollect, ResampleMode::FirstSample);
  accumulation.zeroCrossings.resampleInto(frame.zeroCrossings, samplesToCollect, ResampleMode::AnyPositive);
}

void VisualizationCache::addListener(Listener* listener) { listeners.add(listener); }

void VisualizationCache::removeListener(Listener* listener) { listeners.remove(listener); }

}  // namespace corvx::kestrel::engine
