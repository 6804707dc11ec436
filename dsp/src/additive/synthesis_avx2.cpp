// Built with -mavx2 (and never -mfma): the same source as the baseline, eight
// samples a vector.
#include "additive/dispatch.h"
#include "additive/synthesis.h"

namespace orvo::dsp {

void synthesise_avx2(const float* amplitudes, int harmonics, float* samples, uint64_t count, const Envelope* envelope) {
  synthesise_harmonics(amplitudes, harmonics, samples, count, envelope);
}

}  // namespace orvo::dsp
