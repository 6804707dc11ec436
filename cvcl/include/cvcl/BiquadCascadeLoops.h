#pragma once

// The cascades' loops, for callers that do more with each output sample
// while the filters' recursions wait.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "cvcl/BiquadProcessor.h"

namespace corvx::cvcl {

namespace cascade {

// One biquad's coefficients and memory in registers, stepped exactly as
// BiquadProcessor::process steps it.
struct Section {
  BiquadCoefficients c;
  float z1;
  float z2;

  float tick(float in) {
    const float y = in * c.b0 + z1;
    z1 = (in * c.b1 + z2) - y * c.a1;
    z2 = in * c.b2 - y * c.a2;
    return y;
  }
};

#if defined(__SSE2__)

// Four sections in the lanes of one vector, each lane stepped with the
// operations of Section::tick; lanes never mix, so every lane's bits are
// those of its own section.
struct Lanes {
  __m128 b0, b1, b2, a1, a2, z1, z2;

  explicit Lanes(const Section (&s)[4])
      : b0(_mm_setr_ps(s[0].c.b0, s[1].c.b0, s[2].c.b0, s[3].c.b0)),
        b1(_mm_setr_ps(s[0].c.b1, s[1].c.b1, s[2].c.b1, s[3].c.b1)),
        b2(_mm_setr_ps(s[0].c.b2, s[1].c.b2, s[2].c.b2, s[3].c.b2)),
        a1(_mm_setr_ps(s[0].c.a1, s[1].c.a1, s[2].c.a1, s[3].c.a1)),
        a2(_mm_setr_ps(s[0].c.a2, s[1].c.a2, s[2].c.a2, s[3].c.a2)),
        z1(_mm_setr_ps(s[0].z1, s[1].z1, s[2].z1, s[3].z1)),
        z2(_mm_setr_ps(s[0].z2, s[1].z2, s[2].z2, s[3].z2)) {}

  __m128 tick(__m128 in) {
    const __m128 y = _mm_add_ps(_mm_mul_ps(in, b0), z1);
    z1 = _mm_sub_ps(_mm_add_ps(_mm_mul_ps(in, b1), z2), _mm_mul_ps(y, a1));
    z2 = _mm_sub_ps(_mm_mul_ps(in, b2), _mm_mul_ps(y, a2));
    return y;
  }

  void storeInto(Section (&s)[4]) const {
    alignas(16) float one[4];
    alignas(16) float two[4];
    _mm_store_ps(one, z1);
    _mm_store_ps(two, z2);
    for (int k = 0; k < 4; ++k) {
      s[k].z1 = one[k];
      s[k].z2 = two[k];
    }
  }
};

#endif

}  // namespace cascade

// processCascade's filtering of the block, handing each output to tail(i,
// output) in sample order instead of storing it; tail may store sample i,
// which the loop has read by then. Each section's recursion waits about a
// dozen cycles per sample on its own memory. Running the second one sample
// behind the first makes the two recursions independent within a loop pass,
// so they overlap instead of adding up; every value is computed by the same
// operations as one section after the other.
template <typename Tail>
void processCascadeThen(BiquadProcessor& first, BiquadProcessor& second, float* samples, uint64_t count, Tail&& tail) {
  if (count == 0) return;
  cascade::Section a{first.coefficients_, first.z1_, first.z2_};
  cascade::Section b{second.coefficients_, second.z1_, second.z2_};
  float pending = a.tick(samples[0]);
  for (uint64_t i = 1; i < count; ++i) {
    const float next = a.tick(samples[i]);
    tail(i - 1, b.tick(pending));
    pending = next;
  }
  tail(count - 1, b.tick(pending));
  first.z1_ = a.z1;
  first.z2_ = a.z2;
  second.z1_ = b.z1;
  second.z2_ = b.z2;
}

// processCascadePair's filtering of the blocks a and b, count samples each,
// handing each pair of outputs to tail(i, outputA, outputB) in sample order
// instead of storing it; tail may store sample i of a and b, which the loop
// has read by then. Lanes: first A, second A, first B, second B. Each pass
// feeds the first sections the next input samples and the second sections
// what the first ones gave one pass before, as processCascade does for one
// channel.
template <typename Tail>
void processCascadePairThen(BiquadProcessor& firstA, BiquadProcessor& secondA, float* a, BiquadProcessor& firstB,
                            BiquadProcessor& secondB, float* b, uint64_t count, Tail&& tail) {
#if defined(__SSE2__)
  if (count == 0) return;
  BiquadProcessor* const filters[4] = {&firstA, &secondA, &firstB, &secondB};
  cascade::Section sections[4];
  for (int k = 0; k < 4; ++k)
    sections[k] = cascade::Section{filters[k]->coefficients_, filters[k]->z1_, filters[k]->z2_};
  const float pendingA = sections[0].tick(a[0]);
  const float pendingB = sections[2].tick(b[0]);
  cascade::Lanes lanes(sections);
  // y's lanes 0 and 2 (the first sections' outputs) in lanes 0 and 1.
  __m128 pending = _mm_setr_ps(pendingA, pendingB, 0.0f, 0.0f);
  for (uint64_t i = 1; i < count; ++i) {
    const __m128 inputs = _mm_unpacklo_ps(_mm_load_ss(a + i), _mm_load_ss(b + i));
    const __m128 y = lanes.tick(_mm_unpacklo_ps(inputs, pending));
    tail(i - 1, _mm_cvtss_f32(_mm_shuffle_ps(y, y, _MM_SHUFFLE(1, 1, 1, 1))),
         _mm_cvtss_f32(_mm_shuffle_ps(y, y, _MM_SHUFFLE(3, 3, 3, 3))));
    pending = _mm_shuffle_ps(y, y, _MM_SHUFFLE(2, 0, 2, 0));
  }
  lanes.storeInto(sections);
  const float lastA = sections[1].tick(_mm_cvtss_f32(pending));
  const float lastB = sections[3].tick(_mm_cvtss_f32(_mm_shuffle_ps(pending, pending, _MM_SHUFFLE(1, 1, 1, 1))));
  tail(count - 1, lastA, lastB);
  for (int k = 0; k < 4; ++k) {
    filters[k]->z1_ = sections[k].z1;
    filters[k]->z2_ = sections[k].z2;
  }
#else
  processCascadeThen(firstA, secondA, a, count, [a](uint64_t i, float y) { a[i] = y; });
  processCascadeThen(firstB, secondB, b, count, [b](uint64_t i, float y) { b[i] = y; });
  for (uint64_t i = 0; i < count; ++i) tail(i, a[i], b[i]);
#endif
}

}  // namespace corvx::cvcl
