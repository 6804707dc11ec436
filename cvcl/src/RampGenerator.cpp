#include "cvcl/RampGenerator.h"

#include "numbers/CNumbers.h"

namespace corvx::cvcl {

// The ramp time becomes seconds in single precision before it meets the
// sample rate, which is why 10 ms lasts 479 samples at 48 kHz, not 480.
RampGenerator::RampGenerator(int64_t rampTimeMs, float initialValue, double sampleRate)
    : current_(initialValue),
      target_(initialValue),
      rampLength_(
          numbers::saturatingCount(static_cast<double>(static_cast<float>(rampTimeMs) / 1000.0f) * sampleRate)) {}

void RampGenerator::setTarget(float target) {
  target_ = target;
  if (rampLength_ == 0) {
    current_ = target;
    step_ = 0.0f;
    remaining_ = 0;
  } else if (current_ == target) {
    step_ = 0.0f;
    remaining_ = 0;
  } else {
    step_ = (target - current_) / static_cast<float>(rampLength_);
    remaining_ = rampLength_;
  }
}

void RampGenerator::process(cvtl::ChannelView<float>& channel) {
  float* const x = channel.data;
  uint64_t i = 0;
  // Counting down from the target, rather than adding steps up from the
  // start, makes the ramp end on the target without accumulated error.
  for (; i < channel.size && remaining_ != 0; ++i) {
    --remaining_;
    current_ = target_ - static_cast<float>(remaining_) * step_;
    x[i] = current_;
  }
  for (; i < channel.size; ++i) x[i] = current_;
}

RampGenerator* createRampGenerator(int64_t rampTimeMs, float initialValue, double sampleRate) {
  return new RampGenerator(rampTimeMs, initialValue, sampleRate);
}

void setTarget(RampGenerator& ramp, float target) { ramp.setTarget(target); }

}  // namespace corvx::cvcl
