/*
 * Keeps five amplitudes behind the C handle and hands them, with the number of harmonics worth
 * computing, to the synthesis loop. Processing changes no state here, so amplitudes set between
 * calls shape the next block whole.
 */
#include <cstdint>
#include <cstring>

#include "additive/dispatch.h"
#include "common/fatal.h"
#include "dsp/kernels.h"

struct Additive {
  float amplitudes[5] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
};

namespace {

// The harmonics up to the highest non-zero amplitude. The fundamental is
// always computed: it carries a NaN phase through.
int harmonicsOf(const Additive& additive) {
  // A zero below a non-zero amplitude still counts: {1, 0, 0.3, 0, 0} gives 3, and all zeros give
  // 1.
  int harmonics = 5;
  while (harmonics > 1 && additive.amplitudes[harmonics - 1] == 0.0f) --harmonics;
  return harmonics;
}

}  // namespace

extern "C" {

Additive* additive_new(void) { return new Additive(); }

void additive_free(Additive* additive) {
  if (additive == nullptr) orvo::dsp::fatal("assertion failed: !additive.is_null()");
  delete additive;
}

void additive_set_harmonic(Additive* additive, uint64_t index, float amplitude) {
  // Index 0 is the fundamental; an index above 4 is ignored.
  if (index < 5) additive->amplitudes[index] = amplitude;
}

void additive_process(Additive* additive, float* samples, uint64_t count) {
  orvo::dsp::synthesise(additive->amplitudes, harmonicsOf(*additive), samples, count, nullptr);
}

void additive_process_enveloped(Additive* additive, float* samples, const float* envelope, float* copy,
                                uint64_t count) {
  // Lives on the stack, as the loop needs it only during the call.
  const orvo::dsp::Envelope shape{envelope, copy};
  orvo::dsp::synthesise(additive->amplitudes, harmonicsOf(*additive), samples, count, &shape);
}

}  // extern "C"
