#include "common/cpu.h"

namespace orvo::dsp {

#if defined(ORVO_DSP_AVX2)
bool avx2_runs() {
  // May run before libgcc's own static initialisation has filled in what
  // __builtin_cpu_supports reads.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}
#endif

#if defined(ORVO_DSP_AVX512)
bool avx512_runs() {
  __builtin_cpu_init();
  // libgcc reports AVX-512 only where the system also saves its registers.
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
}
#endif

}  // namespace orvo::dsp
