#include "cvcl/BiquadProcessor.h"

#include <cstdint>

namespace corvx::cvcl {

BiquadProcessor::BiquadProcessor(const BiquadCoefficients& coefficients) : coefficients_(coefficients) {}

void BiquadProcessor::setCoefficients(const BiquadCoefficients& coefficients) { coefficients_ = coefficients; }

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
