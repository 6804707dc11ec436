// Inner loops for code outside the kernels that runs over the same blocks,
// each in the fastest build for this processor: the builds and the choice
// among them are the kernels' own.
#pragma once

#include <cstdint>

namespace orvo::dsp {

// Bit b of words[k] is set when samples[64 k + b] > 0 (NaN is not), for the
// ceil(count / 64) words that hold the samples; bits past count are clear.
void positive_bits(const float* samples, uint64_t count, uint64_t* words);

// points[k] = source[k stride] for k < count; no sample after
// source[(count - 1) stride] is read.
void take_every(const float* source, uint64_t stride, float* points, uint64_t count);

}  // namespace orvo::dsp
