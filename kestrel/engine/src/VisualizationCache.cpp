#include "kestrel/engine/VisualizationCache.h"

#include <algorithm>
#include <stdexcept>

#include "dsp/loops.h"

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
      orvo::dsp::take_every(source.data() + (first * window - collected), window, points.data() + first, last - first);
  };
  takeFirstSamples(frame.input, snapshot.input);
  takeFirstSamples(frame.synthesized, snapshot.synthesized);
  takeFirstSamples(frame.output, snapshot.output);

  // A timeout is marked -1 in the trigger stream; only real crossings show.
  const Buffer& triggers = snapshot.zeroCrossings;
  checkRoom(collected, capacity, triggers);
  const uint64_t end = std::min(collected + triggers.size(), samplesToCollect);
  const uint64_t count = end > collected ? end - collected : 0;
  float* const markers = frame.zeroCrossings.data();
  const uint64_t from = collected;
  // The windows of the usual rates are powers of two, and a division per
  // marker cost as much as finding them.
  if ((window & (window - 1)) == 0) {
    const auto shift = static_cast<unsigned>(__builtin_ctzll(window));
    orvo::dsp::for_each_marked(orvo::dsp::positive_bits, triggers.data(), count,
                               [markers, from, shift](uint64_t i) { markers[(from + i) >> shift] = 1.0f; });
  } else {
    orvo::dsp::for_each_marked(orvo::dsp::positive_bits, triggers.data(), count,
                               [this, markers, from](uint64_t i) { markers[(from + i) / window] = 1.0f; });
  }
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
