#pragma once

#include <cstdint>

namespace orvo::dsp {

// Gains the tone is multiplied by as it is stored: samples[i] and copy[i]
// both become tone x gains[i]. Neither block overlaps the samples or the
// other.
struct Envelope {
  const float* gains;
  float* copy;
};

// The additive synthesis loop over harmonics 1 to `harmonics`, with an
// optional envelope (null for none), built for the baseline instruction set
// and, where ORVO_DSP_AVX2 and ORVO_DSP_AVX512 are defined, for AVX2 and
// AVX-512. Neither uses fused multiply-add, so all give the same bits.
void synthesise_baseline(const float* amplitudes, int harmonics, float* samples, uint64_t count,
                         const Envelope* envelope);
#if defined(ORVO_DSP_AVX2)
void synthesise_avx2(const float* amplitudes, int harmonics, float* samples, uint64_t count, const Envelope* envelope);
#endif
#if defined(ORVO_DSP_AVX512)
void synthesise_avx512(const float* amplitudes, int harmonics, float* samples, uint64_t count,
                       const Envelope* envelope);
#endif

// The fastest build this processor runs, chosen once when the library loads.
void synthesise(const float* amplitudes, int harmonics, float* samples, uint64_t count, const Envelope* envelope);

}  // namespace orvo::dsp
