#pragma once

// Results defined to the bit are compared as bits: NaNs of one pattern are
// equal, and +0 and -0 are not.

#include <cstddef>
#include <cstring>

namespace orvo::testing {

inline bool sameBits(const float* a, const float* b, std::size_t count) {
  return std::memcmp(a, b, count * sizeof(float)) == 0;
}

// Any two float sequences with data() and size(): vectors, arrays, buffers.
template <typename A, typename B>
bool sameBits(const A& a, const B& b) {
  return static_cast<std::size_t>(a.size()) == static_cast<std::size_t>(b.size()) &&
         sameBits(a.data(), b.data(), static_cast<std::size_t>(a.size()));
}

}  // namespace orvo::testing
