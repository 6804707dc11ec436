/*
 * Builds, compares and copies a set of four sample traces held in separate Buffers. Construction
 * takes whatever sizes it is given, while assignment writes into the traces already there and
 * therefore needs equal sizes.
 */
#include "kestrel/engine/VisualizationData.h"

#include <stdexcept>
#include <utility>

namespace corvx::kestrel::engine {

VisualizationData::VisualizationData(uint64_t size)
    : input(size, 0.0f), synthesized(size, 0.0f), output(size, 0.0f), zeroCrossings(size, 0.0f) {}

VisualizationData::VisualizationData(Buffer input, Buffer synthesized, Buffer output, Buffer zeroCrossings)
    : input(std::move(input)),
      synthesized(std::move(synthesized)),
      output(std::move(output)),
      zeroCrossings(std::move(zeroCrossings)) {}

// Each trace gets its own size before its samples are copied, so a set with unequal traces is
// reproduced as it is and shares no samples with other.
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

bool VisualizationData::hasShapeOf(const VisualizationData& other) const {
  return input.size() == other.input.size() && synthesized.size() == other.synthesized.size() &&
         output.size() == other.output.size() && zeroCrossings.size() == other.zeroCrossings.size();
}

VisualizationData& VisualizationData::operator=(const VisualizationData& other) {
  // All four sizes are compared before the first copy, so a refused assignment leaves every trace
  // untouched.
  if (!hasShapeOf(other)) throw std::out_of_range("trying to copy visualization data with different sizes");
  input.copyFrom(other.input);
  synthesized.copyFrom(other.synthesized);
  output.copyFrom(other.output);
  zeroCrossings.copyFrom(other.zeroCrossings);
  return *this;
}

}  // namespace corvx::kestrel::engine
