// The bodies behind Loops, included once per instruction set: the AVX2 build
// takes eight lanes where the baseline takes four. Everything here has
// internal linkage and calls no library template, so that the linker cannot
// swap one build's copy for the other's.
#pragma once

#include <cstdint>

#include "common/loops.h"

#if defined(__AVX2__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvo::dsp::loops_impl {
namespace {

#if defined(__AVX2__)
using Floats = __m256;
using Ints = __m256i;
constexpr uint64_t kLanes = 8;
inline Floats load(const float* p) { return _mm256_loadu_ps(p); }
inline void store(float* p, Floats x) { _mm256_storeu_ps(p, x); }
inline Floats zeros() { return _mm256_setzero_ps(); }
inline Floats splat(float x) { return _mm256_set1_ps(x); }
inline Ints bits(const float* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline Ints bit_or(Ints a, Ints b) { return _mm256_or_si256(a, b); }
inline bool all_zero_magnitude(Ints x) { return _mm256_testz_si256(x, _mm256_set1_epi32(0x7fffffff)) != 0; }
// Not-equal unordered, as cmpneqps and x != 0.0f.
inline unsigned nonzero_mask(Floats x) {
  return static_cast<unsigned>(_mm256_movemask_ps(_mm256_cmp_ps(x, _mm256_setzero_ps(), _CMP_NEQ_UQ)));
}
inline unsigned below_mask(Floats x, Floats bound) {
  return static_cast<unsigned>(_mm256_movemask_ps(_mm256_cmp_ps(x, bound, _CMP_LT_OS)));
}
inline unsigned above_mask(Floats x, Floats bound) {
  return static_cast<unsigned>(_mm256_movemask_ps(_mm256_cmp_ps(x, bound, _CMP_GT_OS)));
}
inline Floats max(Floats x, Floats acc) { return _mm256_max_ps(x, acc); }
inline Floats min(Floats x, Floats acc) { return _mm256_min_ps(x, acc); }
inline Floats mul(Floats a, Floats b) { return _mm256_mul_ps(a, b); }
inline Ints lane_indices(int32_t first) {
  return _mm256_add_epi32(_mm256_set1_epi32(first), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}
inline Ints add(Ints a, int32_t b) { return _mm256_add_epi32(a, _mm256_set1_epi32(b)); }
inline Floats to_float(Ints x) { return _mm256_cvtepi32_ps(x); }
// All ones in the lanes before `lane`.
inline Floats lanes_below(unsigned lane) {
  return _mm256_castsi256_ps(
      _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(lane)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
}
inline Floats select(Floats mask, Floats yes, Floats no) { return _mm256_blendv_ps(no, yes, mask); }
// The largest (smallest) lane of two accumulators free of NaN.
template <bool kMax>
float reduce(Floats a, Floats b) {
  __m256 x = kMax ? _mm256_max_ps(a, b) : _mm256_min_ps(a, b);
  __m128 y = kMax ? _mm_max_ps(_mm256_castps256_ps128(x), _mm256_extractf128_ps(x, 1))
                  : _mm_min_ps(_mm256_castps256_ps128(x), _mm256_extractf128_ps(x, 1));
  const __m128 swapped = _mm_movehl_ps(y, y);
  y = kMax ? _mm_max_ps(y, swapped) : _mm_min_ps(y, swapped);
  const __m128 odd = _mm_shuffle_ps(y, y, 1);
  return _mm_cvtss_f32(kMax ? _mm_max_ss(y, odd) : _mm_min_ss(y, odd));
}
#elif defined(__SSE2__)
using Floats = __m128;
using Ints = __m128i;
constexpr uint64_t kLanes = 4;
inline Floats load(const float* p) { return _mm_loadu_ps(p); }
inline void store(float* p, Floats x) { _mm_storeu_ps(p, x); }
inline Floats zeros() { return _mm_setzero_ps(); }
inline Floats splat(float x) { return _mm_set1_ps(x); }
inline Ints bits(const float* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline Ints bit_or(Ints a, Ints b) { return _mm_or_si128(a, b); }
inline bool all_zero_magnitude(Ints x) {
  const __m128i magnitude = _mm_and_si128(x, _mm_set1_epi32(0x7fffffff));
  return _mm_movemask_epi8(_mm_cmpeq_epi32(magnitude, _mm_setzero_si128())) == 0xffff;
}
inline unsigned nonzero_mask(Floats x) {
  return static_cast<unsigned>(_mm_movemask_ps(_mm_cmpneq_ps(x, _mm_setzero_ps())));
}
inline unsigned below_mask(Floats x, Floats bound) {
  return static_cast<unsigned>(_mm_movemask_ps(_mm_cmplt_ps(x, bound)));
}
inline unsigned above_mask(Floats x, Floats bound) {
  return static_cast<unsigned>(_mm_movemask_ps(_mm_cmpgt_ps(x, bound)));
}
inline Floats max(Floats x, Floats acc) { return _mm_max_ps(x, acc); }
inline Floats min(Floats x, Floats acc) { return _mm_min_ps(x, acc); }
inline Floats mul(Floats a, Floats b) { return _mm_mul_ps(a, b); }
inline Ints lane_indices(int32_t first) { return _mm_add_epi32(_mm_set1_epi32(first), _mm_setr_epi32(0, 1, 2, 3)); }
inline Ints add(Ints a, int32_t b) { return _mm_add_epi32(a, _mm_set1_epi32(b)); }
inline Floats to_float(Ints x) { return _mm_cvtepi32_ps(x); }
inline Floats lanes_below(unsigned lane) {
  return _mm_castsi128_ps(_mm_cmpgt_epi32(_mm_set1_epi32(static_cast<int>(lane)), _mm_setr_epi32(0, 1, 2, 3)));
}
inline Floats select(Floats mask, Floats yes, Floats no) {
  return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}
template <bool kMax>
float reduce(Floats a, Floats b) {
  __m128 y = kMax ? _mm_max_ps(a, b) : _mm_min_ps(a, b);
  const __m128 swapped = _mm_movehl_ps(y, y);
  y = kMax ? _mm_max_ps(y, swapped) : _mm_min_ps(y, swapped);
  const __m128 odd = _mm_shuffle_ps(y, y, 1);
  return _mm_cvtss_f32(kMax ? _mm_max_ss(y, odd) : _mm_min_ss(y, odd));
}
#endif

inline uint64_t next_nonzero(const float* samples, uint64_t begin, uint64_t count) {
  uint64_t i = begin;
#if defined(__SSE2__)
  // Four vectors a pass with one branch: a sample whose bits are zero but for
  // the sign is a zero in every floating-point mode, so the OR of the bits
  // only tells which passes need the comparison, which alone follows the
  // denormals-are-zero mode as x != 0.0f does.
  for (; count - i >= 4 * kLanes; i += 4 * kLanes) {
    const Ints any = bit_or(bit_or(bits(samples + i), bits(samples + i + kLanes)),
                            bit_or(bits(samples + i + 2 * kLanes), bits(samples + i + 3 * kLanes)));
    if (!all_zero_magnitude(any)) break;
  }
  for (; count - i >= kLanes; i += kLanes) {
    const unsigned mask = nonzero_mask(load(samples + i));
    if (mask != 0) return i + static_cast<uint64_t>(__builtin_ctz(mask));
  }
#endif
  for (; i < count; ++i)
    if (samples[i] != 0.0f) return i;
  return count;
}

inline void fill_ramp(float* samples, uint64_t count, int32_t first, float step, float scale) {
  uint64_t k = 0;
#if defined(__SSE2__)
  const Floats steps = splat(step);
  const Floats scales = splat(scale);
  Ints positions = lane_indices(first);
  // Two vectors a pass; the products in the scalar order.
  for (; count - k >= 2 * kLanes; k += 2 * kLanes) {
    const Ints next = add(positions, static_cast<int32_t>(kLanes));
    store(samples + k, mul(mul(to_float(positions), steps), scales));
    store(samples + k + kLanes, mul(mul(to_float(next), steps), scales));
    positions = add(positions, static_cast<int32_t>(2 * kLanes));
  }
#endif
  for (; k < count; ++k) samples[k] = (static_cast<float>(first + static_cast<int32_t>(k)) * step) * scale;
}

inline void fill(float* samples, uint64_t count, float value) {
  uint64_t k = 0;
#if defined(__SSE2__)
  const Floats values = splat(value);
  for (; count - k >= 2 * kLanes; k += 2 * kLanes) {
    store(samples + k, values);
    store(samples + k + kLanes, values);
  }
  if (count - k >= kLanes) {
    store(samples + k, values);
    k += kLanes;
  }
#endif
  for (; k < count; ++k) samples[k] = value;
}

template <bool kMax>
uint64_t quiet_vectors(float* samples, uint64_t begin, uint64_t end, float bound, float& extreme) {
  uint64_t i = begin;
#if defined(__SSE2__)
  const Floats limit = splat(bound);
  const auto crosses = [limit](Floats x) { return kMax ? below_mask(x, limit) : above_mask(x, limit); };
  // max(x, acc) gives acc when x is NaN, so the accumulators never hold one
  // and the largest of them does not depend on how the samples were grouped.
  // Two of them halve the chain of dependent max operations.
  const auto take = [](Floats x, Floats acc) { return kMax ? max(x, acc) : min(x, acc); };
  Floats first = splat(extreme);
  Floats second = first;
  // The lanes before the first that may cross, at `lane`, go like whole
  // vectors; the others are stored back as they were.
  const auto take_before = [&](uint64_t at, Floats x, unsigned lane) {
    const Floats before = lanes_below(lane);
    first = take(select(before, x, first), first);
    store(samples + at, select(before, zeros(), x));
    return at + lane;
  };
  for (; end - i >= 2 * kLanes; i += 2 * kLanes) {
    const Floats low = load(samples + i);
    const Floats high = load(samples + i + kLanes);
    const unsigned low_mask = crosses(low);
    const unsigned high_mask = crosses(high);
    if ((low_mask | high_mask) != 0) {
      if (low_mask != 0) {
        i = take_before(i, low, static_cast<unsigned>(__builtin_ctz(low_mask)));
      } else {
        first = take(low, first);
        store(samples + i, zeros());
        i = take_before(i + kLanes, high, static_cast<unsigned>(__builtin_ctz(high_mask)));
      }
      extreme = reduce<kMax>(first, second);
      return i;
    }
    first = take(low, first);
    second = take(high, second);
    store(samples + i, zeros());
    store(samples + i + kLanes, zeros());
  }
  if (end - i >= kLanes) {
    const Floats x = load(samples + i);
    const unsigned mask = crosses(x);
    if (mask == 0) {
      first = take(x, first);
      store(samples + i, zeros());
      i += kLanes;
    } else {
      i = take_before(i, x, static_cast<unsigned>(__builtin_ctz(mask)));
    }
  }
  extreme = reduce<kMax>(first, second);
#endif
  return i;
}

constexpr Loops kLoops = {next_nonzero, fill_ramp, fill, quiet_vectors<true>, quiet_vectors<false>};

}  // namespace
}  // namespace orvo::dsp::loops_impl
