#include "dsp/loops.h"

#include "common/cpu.h"
#include "common/loops.h"
#include "common/loops_impl.h"

namespace orvo::dsp {

const Loops kBaselineLoops = loops_impl::kLoops;

namespace {

const Loops* fastest() {
#if defined(ORVO_DSP_AVX2)
  if (avx2_runs()) return &kAvx2Loops;
#endif
  return &kBaselineLoops;
}

// Chosen before any audio thread exists, so choosing takes no lock there.
const Loops* const chosen = fastest();

}  // namespace

const Loops& loops() {
  // Still null only if another library's static initialisation processes.
  return chosen != nullptr ? *chosen : kBaselineLoops;
}

void positive_bits(const float* samples, uint64_t count, uint64_t* words) {
  loops().positive_bits(samples, count, words);
}

void take_every(const float* source, uint64_t stride, float* points, uint64_t count) {
  loops().take_every(source, stride, points, count);
}

}  // namespace orvo::dsp
