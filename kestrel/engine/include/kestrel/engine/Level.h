#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace corvx::kestrel::engine {

// RMS (last completed 75 ms window) and held peak (up to 1000 ms), in dBFS.
struct Level {
  float rms = -150.0f;
  float peak = -150.0f;
};

// A Level crosses threads as one 64-bit word, so a reader never pairs the RMS
// of one analysis with the peak of another.
inline uint64_t packLevel(Level level) {
  static_assert(sizeof(Level) == sizeof(uint64_t) && std::is_trivially_copyable_v<Level>);
  uint64_t word = 0;
  std::memcpy(&word, &level, sizeof word);
  return word;
}

inline Level unpackLevel(uint64_t word) {
  Level level;
  std::memcpy(static_cast<void*>(&level), &word, sizeof level);
  return level;
}

}  // namespace corvx::kestrel::engine
