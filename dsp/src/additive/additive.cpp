/*
 * Keeps five harmonic amplitudes behind a C interface and overwrites a block of phases with the
 * tone they describe, dropping trailing zero harmonics before the dispatched kernel runs.
 */
#include <cstdint>
#include <cstring>

#include "additive/dispatch.h"
#include "common/fatal.h"
#include "dsp/kernels.h"

struct Additive {
  float amplitudes[5] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
};

extern "C" {

Additive* additive_new(void) { return new Additive(); }

void additive_free(Additive* additive) {
  if (additive == nullptr) orvo::dsp::fatal("assertion failed: !additive.is_null()");
  delete additive;
}

void additive_set_harmonic(Additive* additive, uint64_t index, float amplitude) {
  // An index of 5 or more is ignored, so no write lands past the array.
  if (index < 5) additive->amplitudes[index] = amplitude;
}

void additive_process(Additive* additive, float* samples, uint64_t count) {
  const float* amp = additive->amplitudes;
  // The fundamental is always computed: it carries a NaN phase through.
  int harmonics = 5;
  while (harmonics > 1 && amp[harmonics - 1] == 0.0f) --harmonics;
  orvo::dsp::synthesise(amp, harmonics, samples, count);
}

}  // extern "C"
