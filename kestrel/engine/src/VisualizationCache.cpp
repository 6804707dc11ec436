#include "kestrel/engine/VisualizationCache.h"

namespace corvx::kestrel::engine {

VisualizationCache::VisualizationCache(uint64_t samplesToCollect, uint64_t displaySize)
    : accumulation(2 * samplesToCollect),
      samplesToCollect(samplesToCollect),
      displaySize(displaySize),
      frame(displaySize) {}

void VisualizationCache::push(const VisualizationData& snapshot) {
  accumulation.input.copyFromAt(collected, snapshot.input);
  accumulation.synthesized.copyFromAt(collected, snapshot.synthesized);
  accumulation.output.copyFromAt(collected, snapshot.output);
  accumulation.zeroCrossings.copyFromAt(collected, snapshot.zeroCrossings);
  collected += snapshot.input.size();
  if (collected < samplesToCollect) return;

  accumulation.input.resampleInto(frame.input, samplesToCollect, ResampleMode::FirstSample);
  accumulation.synthesized.resampleInto(frame.synthesized, samplesToCollect, ResampleMode::FirstSample);
  accumulation.output.resampleInto(frame.output, samplesToCollect, ResampleMode::FirstSample);
  // A timeout is marked -1 in the trigger stream; only real crossings show.
  accumulation.zeroCrossings.resampleInto(frame.zeroCrossings, samplesToCollect, ResampleMode::AnyPositive);
  listeners.call([this](Listener& listener) { listener.onVisualizationData(frame); });
  collected = 0;
}

void VisualizationCache::addListener(Listener* listener) { listeners.add(listener); }

void VisualizationCache::removeListener(Listener* listener) { listeners.remove(listener); }

}  // namespace corvx::kestrel::engine
