#include <cmath>
#include <cstdint>

#include "common/fatal.h"
#include "dsp/kernels.h"

struct Additive {
  float amplitudes[5] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
};

namespace {

constexpr float kPi = 3.1415927f;

}  // namespace

extern "C" {

Additive* additive_new(void) { return new Additive(); }

void additive_free(Additive* additive) {
  if (additive == nullptr) orvo::dsp::fatal("assertion failed: !additive.is_null()");
  delete additive;
}

void additive_set_harmonic(Additive* additive, uint64_t index, float amplitude) {
  if (index < 5) additive->amplitudes[index] = amplitude;
}

void additive_process(Additive* additive, float* samples, uint64_t count) {
  const float* amp = additive->amplitudes;
  for (uint64_t i = 0; i < count; ++i) {
    const float x = samples[i];
    // Outside one cycle the tone is silent; NaN fails both tests and stays NaN.
    if (x < 0.0f || x > 1.0f) {
      samples[i] = 0.0f;
      continue;
    }
    const float a = (x + x) * kPi;
    float sum = 0.0f;
    sum += std::sin(a) * amp[0];
    sum += std::sin(a * 2.0f) * amp[1];
    sum += std::sin(a * 3.0f) * amp[2];
    sum += std::sin(a * 4.0f) * amp[3];
    sum += std::sin(a * 5.0f) * amp[4];
    samples[i] = sum;
  }
}

}  // extern "C"
