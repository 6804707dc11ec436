#include "kestrel/engine/VisualizationData.h"

namespace corvx::kestrel::engine {

VisualizationData::VisualizationData(uint64_t size)
    : input(size, 0.0f), synthesized(size, 0.0f), output(size, 0.0f), zeroCrossings(size, 0.0f) {}

VisualizationData::VisualizationData(const VisualizationData& other)
    : input(other.input.size()),
      synthesized(other.synthesized.size()),
      output(other.output.size()),
      zeroCrossings(other.zeroCrossings.size()) {
  input.copyFrom(other.input);
  synthesized.copyFrom(other.synthesized);
  output.copyFrom(other.output);
  zeroCrossings.copyFrom(other.zeroCrossings);
}

// Only between frames of the same size: copyFrom refuses anything else.
VisualizationData& VisualizationData::operator=(const VisualizationData& other) {
  input.copyFrom(other.input);
  synthesized.copyFrom(other.synthesized);
  output.copyFrom(other.output);
  zeroCrossings.copyFrom(other.zeroCrossings);
  return *this;
}

}  // namespace corvx::kestrel::engine
