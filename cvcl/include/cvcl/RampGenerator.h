#pragma once

#include <cstdint>

#include "cvcl/ChannelProcessor.h"

namespace corvx::cvcl {

// Writes a control signal that moves linearly to each new target over a fixed
// number of samples and then stays there. The last sample of a ramp is the
// target exactly.
class RampGenerator final : public IChannelProcessor {
 public:
  // A ramp time of 0 ms or less makes every new target take effect at once.
  RampGenerator(int64_t rampTimeMs, float initialValue, double sampleRate);

  // Overwrites every sample of the channel with the ramp's next values.
  void process(cvtl::ChannelView<float>& channel) override;

  // A new target during a ramp starts a full-length ramp from the value last
  // written.
  void setTarget(float target);

  // True when every sample process writes is the value last written.
  bool isSettled() const { return remaining_ == 0; }
  float getCurrent() const { return current_; }

 private:
  float current_;
  float target_;
  uint64_t rampLength_;
  float step_ = 0.0f;
  uint64_t remaining_ = 0;
};

// The caller owns the result.
RampGenerator* createRampGenerator(int64_t rampTimeMs, float initialValue, double sampleRate);
void setTarget(RampGenerator& ramp, float target);

}  // namespace corvx::cvcl
