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

// Calls visit(i) in order for every i < count whose bit bits(samples, count,
// words) sets (positive_bits or a loop of its kind). Marked samples are rare:
// the bitmap is built a chunk at a time without a branch and lives on the
// stack, then its set bits are walked, so that the branches that follow the
// signal are one per marked sample and one per word holding any.
template <typename Bits, typename Visit>
void for_each_marked(Bits&& bits, const float* samples, uint64_t count, Visit&& visit) {
  constexpr uint64_t kChunk = 4096;
  uint64_t words[kChunk / 64];
  for (uint64_t start = 0; start < count; start += kChunk) {
    const uint64_t length = count - start < kChunk ? count - start : kChunk;
    bits(samples + start, length, words);
    for (uint64_t w = 0; w < (length + 63) / 64; ++w)
      for (uint64_t word = words[w]; word != 0; word &= word - 1)
        visit(start + 64 * w + static_cast<uint64_t>(__builtin_ctzll(word)));
  }
}

}  // namespace orvo::dsp
