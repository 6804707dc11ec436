#pragma once

#include <cstdint>

#include "kestrel/engine/Analysis.h"
#include "kestrel/engine/VisualizationData.h"
#include "kestrel/listeners/AddressOrderedListenerSet.h"

namespace corvx::kestrel::engine {

// Gathers snapshots until samplesToCollect samples are in, then hands its
// listeners a frame of displaySize points per trace. The frame's storage is
// made here, so pushing allocates nothing on the audio thread; listeners copy
// what they keep, since the next frame overwrites it.
class VisualizationCache final : public IVisualizationCache {
 public:
  VisualizationCache(uint64_t samplesToCollect, uint64_t displaySize);

  // Snapshots of one size, up to 2 x samplesToCollect, always fit. What the
  // push that completes a frame brings beyond samplesToCollect is not shown.
  void push(const VisualizationData& snapshot) override;
  // A null listener is ignored.
  void addListener(Listener* listener) override;
  void removeListener(Listener* listener) override;

 private:
  void capture(const VisualizationData& snapshot);
  void accumulate(const VisualizationData& snapshot);
  void resampleAccumulation();

  uint64_t collected = 0;
  // Every snapshot sample, for sizes whose decimation resample refuses: the
  // first frame then fails as resample does. Empty otherwise.
  VisualizationData accumulation;
  uint64_t samplesToCollect;
  uint64_t displaySize;
  AddressOrderedListenerSet<Listener> listeners;
  // displaySize points per trace, filled as the snapshots arrive; a frame
  // overwrites the previous one.
  VisualizationData frame;
  // Samples per point, or 0 when resample refuses the sizes.
  uint64_t window;
};

}  // namespace corvx::kestrel::engine
