#pragma once

#include <cstdint>

namespace orvo::dsp {

// Where a quiet run stopped and its extreme.
struct QuietStop {
  uint64_t stop;
  float extreme;
};

// The kernels' inner loops over runs of samples, built for the baseline
// instruction set and, where ORVO_DSP_AVX2 is defined, for AVX2 (never FMA),
// with the same bits from both: each lane does the scalar operations.
struct Loops {
  // Bit b of words[k] is set when samples[64 k + b] is not 0 (NaN included),
  // for the ceil(count / 64) words that hold the samples; bits past count
  // are clear.
  void (*nonzero_bits)(const float* samples, uint64_t count, uint64_t* words);
  // The same for samples[64 k + b] > 0 (NaN excluded).
  void (*positive_bits)(const float* samples, uint64_t count, uint64_t* words);
  // points[k] = source[k stride] for k < count, reading no sample past
  // source[(count - 1) stride]; strides 2 and 4 a vector at a time.
  void (*take_every)(const float* source, uint64_t stride, float* points, uint64_t count);
  // samples[k] = (float(first + k) * step) * scale for k < count; first +
  // count is at most 2^31.
  void (*fill_ramp)(float* samples, uint64_t count, int32_t first, float step, float scale);
  void (*fill)(float* samples, uint64_t count, float value);
  // From begin up to the first sample below `bound` (above it, for
  // min_above) or up to end, but a vector at a time, so that fewer than a
  // vector's samples before end may be left: zeroes the samples and raises
  // (lowers) `extreme`, which is neither NaN nor zero, to the largest
  // (smallest) of them, NaN ignored. Returns the first sample left untouched
  // and the new extreme, both in registers.
  QuietStop (*max_below)(float* samples, uint64_t begin, uint64_t end, float bound, float extreme);
  QuietStop (*min_above)(float* samples, uint64_t begin, uint64_t end, float bound, float extreme);
};

extern const Loops kBaselineLoops;
#if defined(ORVO_DSP_AVX2)
extern const Loops kAvx2Loops;
#endif

// The fastest build this processor runs, chosen once when the library loads.
const Loops& loops();

}  // namespace orvo::dsp
