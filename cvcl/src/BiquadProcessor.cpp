#include "cvcl/BiquadProcessor.h"

#include <cstdint>

namespace corvx::cvcl {

BiquadProcessor::BiquadProcessor(const BiquadCoefficients& coefficients) : coefficients_(coefficients) {}

void BiquadProcessor::setCoefficients(const BiquadCoefficients& coefficients) {
  const BiquadCoefficients& c = coefficients;
  const BiquadCoefficients& old = coefficients_;
  if (c.b0 == old.b0 && c.b1 == old.b1 && c.b2 == old.b2 && c.a1 == old.a1 && c.a2 == old.a2) return;
  coefficients_ = coefficients;
  // z1 is the memory's share of the next output and is kept, so the output
  // stays continuous. z2 only makes sense for the old coefficients: carried
  // over as it is, the mismatch excites the new poles, and a filter retuned to
  // a low corner (poles close to 1) amplifies it hundreds of times. Rebuilt
  // from z1, the memory rings out as z1 · (p1^n + p2^n) / 2 on the new poles
  // p1, p2, never louder than z1 itself for a stable filter. Zero memory
  // stays exactly zero.
  z2_ = z1_ == 0.0f ? 0.0f : 0.5f * c.a1 * z1_;
}

void BiquadProcessor::process(cvtl::ChannelView<float>& channel) {
  float* const x = channel.data;
  const uint64_t n = channel.size;
  const BiquadCoefficients c = coefficients_;
  float z1 = z1_;
  float z2 = z2_;
  const auto tick = [&c, &z1, &z2](float in) {
    const float y = in * c.b0 + z1;
    z1 = (in * c.b1 + z2) - y * c.a1;
    z2 = in * c.b2 - y * c.a2;
    return y;
  };
  uint64_t i = 0;
  for (; n - i >= 4; i += 4) {
    x[i] = tick(x[i]);
    x[i + 1] = tick(x[i + 1]);
    x[i + 2] = tick(x[i + 2]);
    x[i + 3] = tick(x[i + 3]);
  }
  for (; i < n; ++i) x[i] = tick(x[i]);
  z1_ = z1;
  z2_ = z2;
}

BiquadProcessor* createBiquadProcessor(float b0, float b1, float b2, float a1, float a2) {
  return new BiquadProcessor(BiquadCoefficients{b0, b1, b2, a1, a2});
}

void setProcessorCoefficients(IBiquadProcessor& processor, float b0, float b1, float b2, float a1, float a2) {
  processor.setCoefficients(BiquadCoefficients{b0, b1, b2, a1, a2});
}

}  // namespace corvx::cvcl
