#include "cvcl/BiquadCoefficientConverter.h"

#include <cmath>

// All six designs are the bilinear transform of an analog second-order
// section, prewarped to the filter frequency. The arithmetic is single
// precision in a fixed order so that results are reproducible to the bit.
namespace corvx::cvcl {
namespace {

constexpr float kPi = 3.1415927f;

// The z-domain coefficients of one side (numerator or denominator) of a section.
struct Polynomial {
  float c0;
  float c1;
  float c2;
};

// The bilinear transform of the analog α·s² + β·s + γ, given as constant = α,
// linear = β·K and squared = γ·K².
Polynomial section(float constant, float linear, float squared) {
  return {(constant + linear) + squared, 2.0f * (squared - constant), (constant - linear) + squared};
}

BiquadCoefficients divide(const Polynomial& numerator, const Polynomial& denominator) {
  const float norm = 1.0f / denominator.c0;
  return {numerator.c0 * norm, numerator.c1 * norm, numerator.c2 * norm, denominator.c1 * norm, denominator.c2 * norm};
}

// A cut is the exact inverse of the boost of the same size, so the two
// polynomials swap places for negative gains.
BiquadCoefficients boostOrCut(const Polynomial& boosted, const Polynomial& flat, float gainDb) {
  return gainDb >= 0.0f ? divide(boosted, flat) : divide(flat, boosted);
}

float prewarp(float normalisedFrequency) { return std::tan(normalisedFrequency * kPi); }

float linearGain(float gainDb) { return std::pow(10.0f, std::fabs(gainDb) / 20.0f); }

}  // namespace

BiquadCoefficients PeakCoefficientConverter::convert(float normalisedFrequency, float gainDb, float q) const {
  const float k = prewarp(normalisedFrequency);
  const float v = linearGain(gainDb);
  const float kk = k * k;
  return boostOrCut(section(1.0f, (v / q) * k, kk), section(1.0f, (1.0f / q) * k, kk), gainDb);
}

BiquadCoefficients HighpassCoefficientConverter::convert(float normalisedFrequency, float, float q) const {
  const float k = prewarp(normalisedFrequency);
  const float kk = k * k;
  return divide({1.0f, -2.0f, 1.0f}, section(1.0f, k / q, kk));
}

BiquadCoefficients LowpassCoefficientConverter::convert(float normalisedFrequency, float, float q) const {
  const float k = prewarp(normalisedFrequency);
  const float kk = k * k;
  BiquadCoefficients c = divide({kk, 0.0f, kk}, section(1.0f, k / q, kk));
  c.b1 = c.b0 + c.b0;
  return c;
}

BiquadCoefficients BandpassCoefficientConverter::convert(float normalisedFrequency, float, float q) const {
  const float k = prewarp(normalisedFrequency);
  const float kq = k / q;
  BiquadCoefficients c = divide({kq, 0.0f, 0.0f}, section(1.0f, kq, k * k));
  c.b1 = 0.0f;
  c.b2 = -c.b0;
  return c;
}

BiquadCoefficients HighShelfCoefficientConverter::convert(float normalisedFrequency, float gainDb, float) const {
  const float k = prewarp(normalisedFrequency);
  const float v = linearGain(gainDb);
  const float kk = k * k;
  return boostOrCut(section(v, std::sqrt(v + v) * k, kk), section(1.0f, std::sqrt(2.0f) * k, kk), gainDb);
}

BiquadCoefficients LowShelfCoefficientConverter::convert(float normalisedFrequency, float gainDb, float) const {
  const float k = prewarp(normalisedFrequency);
  const float v = linearGain(gainDb);
  return boostOrCut(section(1.0f, std::sqrt(v + v) * k, (v * k) * k), section(1.0f, std::sqrt(2.0f) * k, k * k),
                    gainDb);
}

}  // namespace corvx::cvcl
