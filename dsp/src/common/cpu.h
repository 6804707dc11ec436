#pragma once

namespace orvo::dsp {

// Whether this processor, and the system under it, run the instruction sets
// the kernels' loops are also built for. Safe to call during static
// initialisation, which is when the builds are chosen.
#if defined(ORVO_DSP_AVX2)
bool avx2_runs();
#endif
#if defined(ORVO_DSP_AVX512)
bool avx512_runs();
#endif

}  // namespace orvo::dsp
