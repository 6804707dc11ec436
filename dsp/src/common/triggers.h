#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvo::dsp {

// Calls on_trigger(length, value) for every trigger of the block in order,
// value being the trigger sample and length the number of samples since the
// previous trigger (counting from since_trigger samples before the block),
// and returns the samples since the last trigger at the end of the block. Any sample that is not 0 is a
// trigger, NaN included. Triggers are rare, so the block is scanned a
// vector at a time.
template <typename OnTrigger>
uint64_t scan_triggers(const float* samples, uint64_t count, uint64_t since_trigger, OnTrigger&& on_trigger) {
  // The sample index of the previous trigger, as if counted from the block's
  // start: since_trigger samples before sample 0 (wrapping is harmless, only
  // differences are used).
  uint64_t previous = 0 - since_trigger;
  const auto trigger = [&](uint64_t i) {
    on_trigger(i - previous, samples[i]);
    previous = i;
  };
  uint64_t i = 0;
#if defined(__SSE2__)
  const __m128 zero = _mm_setzero_ps();
  // Eight samples a pass: one branch for most of them. Not-equal is true
  // for NaN, as x != 0.0f is.
  for (; count - i >= 8; i += 8) {
    const __m128 low = _mm_cmpneq_ps(_mm_loadu_ps(samples + i), zero);
    const __m128 high = _mm_cmpneq_ps(_mm_loadu_ps(samples + i + 4), zero);
    if (_mm_movemask_ps(_mm_or_ps(low, high)) == 0) continue;
    int mask = _mm_movemask_ps(low) | (_mm_movemask_ps(high) << 4);
    for (; mask != 0; mask &= mask - 1) trigger(i + static_cast<uint64_t>(__builtin_ctz(static_cast<unsigned>(mask))));
  }
#endif
  for (; i < count; ++i)
    if (samples[i] != 0.0f) trigger(i);
  return count - previous;
}

}  // namespace orvo::dsp
