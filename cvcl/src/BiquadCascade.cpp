#include <cstdint>

#include "cvcl/BiquadCascadePair.h"
#include "cvcl/BiquadProcessor.h"

namespace corvx::cvcl {

// Each section's recursion waits about a dozen cycles per sample on its own
// memory. Running the second one sample behind the first makes the two
// recursions independent within a loop pass, so they overlap instead of
// adding up; every value is computed by the same operations as before.
void processCascade(BiquadProcessor& first, BiquadProcessor& second, float* samples, uint64_t count) {
  if (count == 0) return;
  cascade::Section a{first.coefficients_, first.z1_, first.z2_};
  cascade::Section b{second.coefficients_, second.z1_, second.z2_};
  float pending = a.tick(samples[0]);
  for (uint64_t i = 1; i < count; ++i) {
    const float next = a.tick(samples[i]);
    samples[i - 1] = b.tick(pending);
    pending = next;
  }
  samples[count - 1] = b.tick(pending);
  first.z1_ = a.z1;
  first.z2_ = a.z2;
  second.z1_ = b.z1;
  second.z2_ = b.z2;
}

void processCascadePair(BiquadProcessor& firstA, BiquadProcessor& secondA, float* a, BiquadProcessor& firstB,
                        BiquadProcessor& secondB, float* b, uint64_t count) {
  processCascadePairThen(firstA, secondA, a, firstB, secondB, b, count, [a, b](uint64_t i, float yA, float yB) {
    a[i] = yA;
    b[i] = yB;
  });
}

}  // namespace corvx::cvcl
