#pragma once

#include <cstdint>

namespace orvo::dsp {

// The additive synthesis loop over harmonics 1 to `harmonics`, built for the
// baseline instruction set and, where ORVO_DSP_AVX2 and ORVO_DSP_AVX512 are
// defined, for AVX2 and AVX-512. Neither uses fused multiply-add, so all give
// the same bits.
void synthesise_baseline(const float* amplitudes, int harmonics, float* samples, uint64_t count);
#if defined(ORVO_DSP_AVX2)
void synthesise_avx2(const float* amplitudes, int harmonics, float* samples, uint64_t count);
#endif
#if defined(ORVO_DSP_AVX512)
void synthesise_avx512(const float* amplitudes, int harmonics, float* samples, uint64_t count);
#endif

// The fastest build this processor runs, chosen once when the library loads.
void synthesise(const float* amplitudes, int harmonics, float* samples, uint64_t count);

}  // namespace orvo::dsp
