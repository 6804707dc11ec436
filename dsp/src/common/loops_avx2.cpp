// Built with -mavx2 (and never -mfma): the baseline's loops, eight lanes a
// vector.
#include "common/loops.h"
#include "common/loops_impl.h"

namespace orvo::dsp {

const Loops kAvx2Loops = loops_impl::kLoops;

}  // namespace orvo::dsp
