#include <cstdint>

#include "cvcl/BiquadProcessor.h"

namespace corvx::cvcl {

namespace {

// One biquad's coefficients and memory in registers, stepped exactly as
// BiquadProcessor::process steps it.
struct Section {
  BiquadCoefficients c;
  float z1;
  float z2;

  float tick(float in) {
    const float y = in * c.b0 + z1;
    z1 = (in * c.b1 + z2) - y * c.a1;
    z2 = in * c.b2 - y * c.a2;
    return y;
  }
};

}  // namespace

// Each section's recursion waits about a dozen cycles per sample on its own
// memory. Running the second one sample behind the first makes the two
// recursions independent within a loop pass, so they overlap instead of
// adding up; every value is computed by the same operations as before.
void processCascade(BiquadProcessor& first, BiquadProcessor& second, float* samples, uint64_t count) {
  if (count == 0) return;
  Section a{first.coefficients_, first.z1_, first.z2_};
  Section b{second.coefficients_, second.z1_, second.z2_};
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

}  // namespace corvx::cvcl
