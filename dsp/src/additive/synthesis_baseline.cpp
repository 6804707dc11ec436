#include "additive/dispatch.h"
#include "additive/synthesis.h"
#include "common/cpu.h"

namespace orvo::dsp {

void synthesise_baseline(const float* amplitudes, int harmonics, float* samples, uint64_t count,
                         const Envelope* envelope) {
  synthesise_harmonics(amplitudes, harmonics, samples, count, envelope);
}

namespace {

using Synthesis = void (*)(const float*, int, float*, uint64_t, const Envelope*);

Synthesis fastest() {
#if defined(ORVO_DSP_AVX512)
  if (avx512_runs()) return synthesise_avx512;
#endif
#if defined(ORVO_DSP_AVX2)
  if (avx2_runs()) return synthesise_avx2;
#endif
  return synthesise_baseline;
}

// Chosen before any audio thread exists, so choosing takes no lock there.
const Synthesis chosen = fastest();

}  // namespace

void synthesise(const float* amplitudes, int harmonics, float* samples, uint64_t count, const Envelope* envelope) {
  // Still null only if another library's static initialisation synthesises.
  (chosen != nullptr ? chosen : synthesise_baseline)(amplitudes, harmonics, samples, count, envelope);
}

}  // namespace orvo::dsp
