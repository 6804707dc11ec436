#pragma once

#include <cstdint>

#include "common/loops.h"
#include "dsp/loops.h"

namespace orvo::dsp {

// Calls on_trigger(length, value) for every trigger of the block in order,
// value being the trigger sample and length the number of samples since the
// previous trigger (counting from since_trigger samples before the block),
// and returns the samples since the last trigger at the end of the block.
// Any sample that is not 0 is a trigger, NaN included.
template <typename OnTrigger>
uint64_t scan_triggers(const float* samples, uint64_t count, uint64_t since_trigger, OnTrigger&& on_trigger) {
  // The sample index of the previous trigger, as if counted from the block's
  // start: since_trigger samples before sample 0 (wrapping is harmless, only
  // differences are used).
  uint64_t previous = 0 - since_trigger;
  for_each_marked(loops().nonzero_bits, samples, count, [&](uint64_t i) {
    on_trigger(i - previous, samples[i]);
    previous = i;
  });
  return count - previous;
}

}  // namespace orvo::dsp
