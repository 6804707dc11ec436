#pragma once

#include <cstdint>

#include "common/loops.h"

namespace orvo::dsp {

// Calls on_trigger(length, value) for every trigger of the block in order,
// value being the trigger sample and length the number of samples since the
// previous trigger (counting from since_trigger samples before the block),
// and returns the samples since the last trigger at the end of the block.
// Any sample that is not 0 is a trigger, NaN included.
template <typename OnTrigger>
uint64_t scan_triggers(const float* samples, uint64_t count, uint64_t since_trigger, OnTrigger&& on_trigger) {
  const Loops& loops = orvo::dsp::loops();
  // The sample index of the previous trigger, as if counted from the block's
  // start: since_trigger samples before sample 0 (wrapping is harmless, only
  // differences are used).
  uint64_t previous = 0 - since_trigger;
  // A bitmap of the triggers a chunk at a time, built without a branch, then
  // its set bits: the branches that depend on the signal, which the
  // processor mispredicts, are one per trigger and one per word holding any.
  // The chunk bounds the bitmap, which lives on the stack.
  constexpr uint64_t kChunk = 4096;
  uint64_t words[kChunk / 64];
  for (uint64_t start = 0; start < count; start += kChunk) {
    const uint64_t length = count - start < kChunk ? count - start : kChunk;
    loops.nonzero_bits(samples + start, length, words);
    for (uint64_t w = 0; w < (length + 63) / 64; ++w) {
      for (uint64_t bits = words[w]; bits != 0; bits &= bits - 1) {
        const uint64_t i = start + 64 * w + static_cast<uint64_t>(__builtin_ctzll(bits));
        on_trigger(i - previous, samples[i]);
        previous = i;
      }
    }
  }
  return count - previous;
}

}  // namespace orvo::dsp
