// The additive synthesis loop, included by one translation unit per
// instruction set. Everything here has internal linkage on purpose: each
// includer keeps its own instructions, and the linker never merges an AVX2
// instantiation into the SSE2 build or back.
#pragma once

#include <cstdint>
#include <cstring>

namespace {

// The tone is defined as 0 + sin(a)·A1 + sin(a·2)·A2 + … + sin(a·5)·A5 in
// single precision, with a = (x + x)·3.1415927 and each angle a·k rounded to
// float. Five library sines per sample are most of the effect's cost, so the
// kernel computes the sine and cosine of a and of a·4 with a short polynomial
// and derives the other harmonics by the angle-addition formulas, correcting
// for the rounding of a·3 and a·5. Every sample stays within 1e-6 of that
// definition for amplitudes up to 1 (9.5e-7 at worst over every float phase,
// with all five harmonics at full strength; without the corrections the
// difference reaches 1.4e-6); it scales with the amplitudes. The loop has no
// branches, so the compiler can vectorise it, and the scalar remainder
// computes exactly what the vector lanes do.

constexpr float kPi = 3.1415927f;
constexpr float kTwoOverPi = 0.63661977f;
// π/2 split so that j·kHalfPiHigh is exact for every quadrant count j used
// here (kHalfPiHigh has 13 significant bits); the remainder is then accurate
// to about 1e-10, far below a float of the result.
constexpr float kHalfPiHigh = 1.57080078125f;
constexpr float kHalfPiLow = -4.454454938240815e-6f;
// Adding 1.5·2^23 rounds to an integer and leaves it in the low mantissa bits.
constexpr float kRoundingShift = 12582912.0f;

inline uint32_t bitsOf(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline float fromBits(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

struct SinCos {
  float sin;
  float cos;
};

// Within about one unit in the last place for angles from 0 to 8π (the
// largest used is a·4). Not-a-number stays not-a-number.
inline SinCos sinCos(float angle) {
  const float shifted = angle * kTwoOverPi + kRoundingShift;
  const float quadrants = shifted - kRoundingShift;
  const uint32_t quadrant = bitsOf(shifted);
  const float r = (angle - quadrants * kHalfPiHigh) - quadrants * kHalfPiLow;
  const float z = r * r;
  // Minimax polynomials on [-π/4, π/4].
  const float sinR = ((-1.9515295891e-4f * z + 8.3321608736e-3f) * z - 1.6666654611e-1f) * z * r + r;
  const float cosR =
      ((2.443315711809948e-5f * z - 1.388731625493765e-3f) * z + 4.166664568298827e-2f) * z * z - 0.5f * z + 1.0f;
  // Odd quadrants swap sine and cosine; quadrants 2 and 3 negate the sine,
  // 1 and 2 the cosine. Bit masks instead of branches keep the loop vectorisable.
  const uint32_t swap = 0u - (quadrant & 1u);
  const uint32_t sinNegate = (quadrant & 2u) << 30;
  const uint32_t cosNegate = ((quadrant + 1u) & 2u) << 30;
  const uint32_t sinBits = bitsOf(sinR);
  const uint32_t cosBits = bitsOf(cosR);
  return {fromBits(((sinBits & ~swap) | (cosBits & swap)) ^ sinNegate),
          fromBits(((cosBits & ~swap) | (sinBits & swap)) ^ cosNegate)};
}

// Harmonics above the highest non-zero amplitude would only add zeros, so
// they are not computed at all. Enveloped: each tone sample times its gain,
// stored in the samples and the copy (see orvo::dsp::Envelope), so that no
// second pass has to read the tone back.
template <int Harmonics, bool Enveloped>
void synthesise(const float* amplitudes, float* __restrict samples, uint64_t count, const float* __restrict gains,
                float* __restrict copy) {
  float amp[5];
  std::memcpy(amp, amplitudes, sizeof amp);
  for (uint64_t i = 0; i < count; ++i) {
    const float x = samples[i];
    const float a = (x + x) * kPi;
    const SinCos first = sinCos(a);
    float sum = 0.0f + first.sin * amp[0];
    if constexpr (Harmonics >= 2) sum += ((first.sin + first.sin) * first.cos) * amp[1];
    if constexpr (Harmonics >= 3) {
      const float a2 = a + a;
      const float a4 = a2 + a2;
      const SinCos fourth = sinCos(a4);
      const float cc = fourth.cos * first.cos;
      const float ss = fourth.sin * first.sin;
      const float sc = fourth.sin * first.cos;
      const float cs = fourth.cos * first.sin;
      // a·3 in float is a2 + a rounded; its exact rounding error makes the
      // sine of the rounded angle from the sine and cosine of the exact one.
      const float error3 = a - ((a2 + a) - a2);
      sum += ((sc - cs) - error3 * (cc + ss)) * amp[2];
      if constexpr (Harmonics >= 4) sum += fourth.sin * amp[3];
      if constexpr (Harmonics >= 5) {
        const float error5 = a - ((a4 + a) - a4);
        sum += ((sc + cs) - error5 * (cc - ss)) * amp[4];
      }
    }
    // Outside one cycle the tone is silent; NaN fails both tests and stays NaN.
    const uint32_t keep = 0u - static_cast<uint32_t>(!(x < 0.0f) & !(x > 1.0f));
    const float tone = fromBits(bitsOf(sum) & keep);
    if constexpr (Enveloped) {
      const float shaped = tone * gains[i];
      samples[i] = shaped;
      copy[i] = shaped;
    } else {
      samples[i] = tone;
    }
  }
}

template <bool Enveloped>
void synthesise_harmonics(const float* amplitudes, int harmonics, float* samples, uint64_t count, const float* gains,
                          float* copy) {
  switch (harmonics) {
    case 1:
      synthesise<1, Enveloped>(amplitudes, samples, count, gains, copy);
      break;
    case 2:
      synthesise<2, Enveloped>(amplitudes, samples, count, gains, copy);
      break;
    case 3:
      synthesise<3, Enveloped>(amplitudes, samples, count, gains, copy);
      break;
    case 4:
      synthesise<4, Enveloped>(amplitudes, samples, count, gains, copy);
      break;
    default:
      synthesise<5, Enveloped>(amplitudes, samples, count, gains, copy);
      break;
  }
}

// Harmonics is the number of harmonics up to the highest non-zero amplitude
// (1 to 5); envelope may be null.
inline void synthesise_harmonics(const float* amplitudes, int harmonics, float* samples, uint64_t count,
                                 const orvo::dsp::Envelope* envelope) {
  if (envelope != nullptr) {
    synthesise_harmonics<true>(amplitudes, harmonics, samples, count, envelope->gains, envelope->copy);
  } else {
    synthesise_harmonics<false>(amplitudes, harmonics, samples, count, nullptr, nullptr);
  }
}

}  // namespace
