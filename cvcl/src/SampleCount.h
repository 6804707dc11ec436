#pragma once

#include <cstdint>

namespace corvx::cvcl {

// Durations come from callers and may be negative, undefined or huge; those
// map to no samples or to the largest count instead of an undefined
// conversion.
inline uint64_t truncateToSampleCount(double samples) {
  if (!(samples > 0.0)) return 0;
  if (samples >= 18446744073709551616.0) return UINT64_MAX;
  return static_cast<uint64_t>(samples);
}

}  // namespace corvx::cvcl
