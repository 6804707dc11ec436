#pragma once

#include <cstdint>

#include "kestrel/engine/Buffer.h"
#include "kestrel/engine/Level.h"

namespace corvx::kestrel::engine {

// The points of every frame the engines hand out: each analysis period is
// shown in this many points.
inline constexpr uint64_t visualizationFramePoints = 512;

// One waveform frame: four traces of equal length (visualizationFramePoints
// at the engine's interface).
struct VisualizationData {
  explicit VisualizationData(uint64_t size);
  // The four traces as given, views or owned.
  VisualizationData(Buffer input, Buffer synthesized, Buffer output, Buffer zeroCrossings);
  VisualizationData(const VisualizationData& other);
  // Between frames of the same shape only: otherwise std::out_of_range
  // "trying to copy visualization data with different sizes", and this frame
  // is left as it was.
  VisualizationData& operator=(const VisualizationData& other);
  VisualizationData(VisualizationData&&) = default;

  // Whether every trace has the length of the other frame's.
  bool hasShapeOf(const VisualizationData& other) const;

  // The dry input, aligned as the output mixes it (delayed by 2 x D).
  Buffer input;
  // The harmonic tone times the held envelope, before the equalizer.
  Buffer synthesized;
  // The dry/wet mix, before the output level.
  Buffer output;
  // Trigger markers (1.0 or 0.0 per point), delayed by D.
  Buffer zeroCrossings;
};

// The read-only face through which the editor gets levels and frames.
class IVisualizationDataProvider {
 public:
  virtual ~IVisualizationDataProvider() = default;
  virtual VisualizationData getVisualizationData(uint64_t channel) = 0;
  virtual Level getLevel(uint64_t channel) = 0;
};

}  // namespace corvx::kestrel::engine
