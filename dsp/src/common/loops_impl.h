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
inline void store_aligned(float* p, Floats x) { _mm256_store_ps(p, x); }
inline Floats zeros() { return _mm256_setzero_ps(); }
inline Floats splat(float x) { return _mm256_set1_ps(x); }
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
inline void store_aligned(float* p, Floats x) { _mm_store_ps(p, x); }
inline Floats zeros() { return _mm_setzero_ps(); }
inline Floats splat(float x) { return _mm_set1_ps(x); }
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

#if defined(__SSE2__)
// Bit b of the result is set when p[b] is not 0 (kPositive false) or is
// above 0 (kPositive true), for 64 samples: the comparisons narrowed to
// bytes in sample order, without a branch.
template <bool kPositive>
uint64_t mask_word(const float* p) {
  uint64_t word = 0;
#if defined(__AVX2__)
  for (unsigned half = 0; half < 2; ++half) {
    const float* q = p + 32 * half;
    const auto ones = [q](unsigned v) {
      const __m256 x = load(q + 8 * v);
      return _mm256_castps_si256(kPositive ? _mm256_cmp_ps(x, _mm256_setzero_ps(), _CMP_GT_OQ)
                                           : _mm256_cmp_ps(x, _mm256_setzero_ps(), _CMP_NEQ_UQ));
    };
    // Packing works within each 128-bit half; the permutation puts the
    // four-byte groups back in sample order.
    const __m256i bytes =
        _mm256_packs_epi16(_mm256_packs_epi32(ones(0), ones(1)), _mm256_packs_epi32(ones(2), ones(3)));
    const __m256i ordered = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    word |= static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(ordered))) << (32 * half);
  }
#else
  for (unsigned quarter = 0; quarter < 4; ++quarter) {
    const float* q = p + 16 * quarter;
    const auto ones = [q](unsigned v) {
      const __m128 x = load(q + 4 * v);
      return _mm_castps_si128(kPositive ? _mm_cmpgt_ps(x, _mm_setzero_ps()) : _mm_cmpneq_ps(x, _mm_setzero_ps()));
    };
    const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(ones(0), ones(1)), _mm_packs_epi32(ones(2), ones(3)));
    word |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(bytes))) << (16 * quarter);
  }
#endif
  return word;
}
#endif

template <bool kPositive>
void mask_bits(const float* samples, uint64_t count, uint64_t* words) {
  uint64_t k = 0;
#if defined(__SSE2__)
  for (; count - k >= 64; k += 64) words[k / 64] = mask_word<kPositive>(samples + k);
#endif
  for (; k < count; k += 64) {
    uint64_t word = 0;
    const uint64_t bits = count - k < 64 ? count - k : 64;
    for (uint64_t b = 0; b < bits; ++b) {
      const float x = samples[k + b];
      word |= static_cast<uint64_t>(kPositive ? x > 0.0f : x != 0.0f) << b;
    }
    words[k / 64] = word;
  }
}

#if defined(__SSE2__)
// The first sample of each of the kLanes pairs (fours) of samples at p.
inline Floats take_of_two(const float* p) {
#if defined(__AVX2__)
  // The shuffle works within each 128-bit half, giving the 64-bit groups in
  // the order 0, 2, 1, 3.
  const __m256 halves = _mm256_shuffle_ps(load(p), load(p + 8), _MM_SHUFFLE(2, 0, 2, 0));
  return _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(halves), _MM_SHUFFLE(3, 1, 2, 0)));
#else
  return _mm_shuffle_ps(load(p), load(p + 4), _MM_SHUFFLE(2, 0, 2, 0));
#endif
}

inline Floats take_of_four(const float* p) {
#if defined(__AVX2__)
  const __m256 low = _mm256_shuffle_ps(load(p), load(p + 8), _MM_SHUFFLE(2, 0, 2, 0));
  const __m256 high = _mm256_shuffle_ps(load(p + 16), load(p + 24), _MM_SHUFFLE(2, 0, 2, 0));
  // Samples 0, 8, 16, 24 in the low half, 4, 12, 20, 28 in the high one.
  const __m256 firsts = _mm256_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0));
  return _mm256_permutevar8x32_ps(firsts, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
#else
  const __m128 low = _mm_shuffle_ps(load(p), load(p + 4), _MM_SHUFFLE(2, 0, 2, 0));
  const __m128 high = _mm_shuffle_ps(load(p + 8), load(p + 12), _MM_SHUFFLE(2, 0, 2, 0));
  return _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0));
#endif
}

// A vector of points while it reads no sample past the last point's, then
// one that overlaps the ones before and ends a point early, so that only
// the last point is taken on its own.
template <uint64_t kStride, typename Take>
void take_vectors(const float* source, float* points, uint64_t count, Take take) {
  if (count <= kLanes) {
    for (uint64_t k = 0; k < count; ++k) points[k] = source[k * kStride];
    return;
  }
  uint64_t k = 0;
  for (; count - k > kLanes; k += kLanes) store(points + k, take(source + k * kStride));
  const uint64_t last = count - 1;
  if (k < last) store(points + last - kLanes, take(source + (last - kLanes) * kStride));
  points[last] = source[last * kStride];
}
#endif

inline void take_every(const float* source, uint64_t stride, float* points, uint64_t count) {
#if defined(__SSE2__)
  if (stride == 2) return take_vectors<2>(source, points, count, take_of_two);
  if (stride == 4) return take_vectors<4>(source, points, count, take_of_four);
#endif
  for (uint64_t k = 0; k < count; ++k) points[k] = source[k * stride];
}

#if defined(__SSE2__)
// The number of samples from p to the next vector-aligned address, in
// [1, kLanes].
inline uint64_t to_aligned(const float* p) {
  const uint64_t misaligned = (reinterpret_cast<uintptr_t>(p) / sizeof(float)) % kLanes;
  return kLanes - misaligned;
}
#endif

// Every sample of the fills is a function of its index alone, so a run of
// at least a vector starts and ends with an unaligned vector that may
// overlap the aligned ones: no loop over single samples, and stores that
// never split a cache line in between.
inline void fill_ramp(float* samples, uint64_t count, int32_t first, float step, float scale) {
#if defined(__SSE2__)
  if (count >= kLanes) {
    const Floats steps = splat(step);
    const Floats scales = splat(scale);
    // The products in the scalar order.
    const auto ramp = [steps, scales](Ints positions) { return mul(mul(to_float(positions), steps), scales); };
    store(samples, ramp(lane_indices(first)));
    uint64_t k = to_aligned(samples);
    Ints positions = lane_indices(first + static_cast<int32_t>(k));
    for (; count - k >= 2 * kLanes; k += 2 * kLanes) {
      store_aligned(samples + k, ramp(positions));
      store_aligned(samples + k + kLanes, ramp(add(positions, static_cast<int32_t>(kLanes))));
      positions = add(positions, static_cast<int32_t>(2 * kLanes));
    }
    if (count - k >= kLanes) {
      store_aligned(samples + k, ramp(positions));
      k += kLanes;
    }
    if (k < count) store(samples + count - kLanes, ramp(lane_indices(first + static_cast<int32_t>(count - kLanes))));
    return;
  }
#endif
  for (uint64_t k = 0; k < count; ++k)
    samples[k] = (static_cast<float>(first + static_cast<int32_t>(k)) * step) * scale;
}

inline void fill(float* samples, uint64_t count, float value) {
#if defined(__SSE2__)
  if (count >= kLanes) {
    const Floats values = splat(value);
    store(samples, values);
    uint64_t k = to_aligned(samples);
    for (; count - k >= 2 * kLanes; k += 2 * kLanes) {
      store_aligned(samples + k, values);
      store_aligned(samples + k + kLanes, values);
    }
    if (count - k >= kLanes) {
      store_aligned(samples + k, values);
      k += kLanes;
    }
    if (k < count) store(samples + count - kLanes, values);
    return;
  }
#endif
  for (uint64_t k = 0; k < count; ++k) samples[k] = value;
}

template <bool kMax>
QuietStop quiet_vectors(float* samples, uint64_t begin, uint64_t end, float bound, float extreme) {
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
      return {i, reduce<kMax>(first, second)};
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
  return {i, reduce<kMax>(first, second)};
#else
  return {i, extreme};
#endif
}

constexpr Loops kLoops = {mask_bits<false>,    mask_bits<true>,     take_every, fill_ramp, fill,
                          quiet_vectors<true>, quiet_vectors<false>};

}  // namespace
}  // namespace orvo::dsp::loops_impl
