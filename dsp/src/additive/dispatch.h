#pragma once

#include <cstdint>

namespace orvo::dsp {

// The additive synthesis loop over harmonics 1 to `harmonics`, built for the
// baseline instruction set and, where ORVO_DSP_AVX2 is defined, for AVX2.
// The AVX2 build uses no fused multiply-add, so both give the same bits.
void synthesise_baseline(const float* amplitudes, int harmonics, float* samples, uint64_t count);
#if defined(ORVO_DSP_AVX2)
void synthesise_avx2(const float* amplitudes, int harmonics, float* samples, uint64_t count);
#endif

// The fastest build this processor runs, chosen once when the library loads.
void synthesise(const float* amplitudes, int harmonics, float* samples, uint64_t count);

}  // namespace orvo::dsp
