#pragma once

#include <cmath>

namespace corvx::corvUI::detail {

// A point height from a layout, or the widget's default when it is NaN or
// infinite: such a height would turn every font metric derived from it into
// NaN. Finite heights are JUCE's to limit.
inline float finitePointHeight(float pointHeight, float fallback) {
  return std::isfinite(pointHeight) ? pointHeight : fallback;
}

// Runs the body of a paint or mouse handler so that nothing it throws reaches
// the host's event loop; the drawing or colour change is then simply missing.
template <typename Body>
void runContained(Body&& body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

}  // namespace corvx::corvUI::detail
