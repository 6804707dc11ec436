#include <cmath>
#include <cstdint>

#include "common/fatal.h"
#include "dsp/kernels.h"

struct ZeroX {
  uint64_t skip = 0;
  uint64_t skip_countdown = 0;
  uint64_t min_length = 0;
  uint64_t since_crossing = 0;
  uint64_t timeout;
  uint64_t since_trigger = 0;
  // Starts just below zero so that the first clearly positive sample is a
  // crossing and the detector locks on at once.
  float peak = -0.00001f;

  explicit ZeroX(uint64_t timeout_samples) : timeout(timeout_samples) {}
};

namespace {

constexpr float kEpsilon = 1e-10f;

// Deliberately asymmetric: a rising crossing needs a peak strictly below -eps,
// a falling one a peak of at least +eps. NaN fails every comparison.
bool is_crossing(float peak, float x) {
  return (peak < -kEpsilon && x > kEpsilon) || (x < -kEpsilon && peak >= kEpsilon);
}

}  // namespace

extern "C" {

ZeroX* zerox_new(uint64_t timeout) {
  if (timeout == 0) orvo::dsp::fatal("timeout has to be longer than 0");
  return new ZeroX(timeout);
}

void zerox_free(ZeroX* zerox) {
  if (zerox == nullptr) orvo::dsp::fatal("assertion failed: !zerox.is_null()");
  delete zerox;
}

void zerox_set_skip(ZeroX* zerox, uint64_t skip) {
  zerox->skip = skip;
  zerox->skip_countdown = skip;
}

void zerox_set_min_length(ZeroX* zerox, uint64_t min_length) { zerox->min_length = min_length; }

void zerox_process(ZeroX* z, float* samples, uint64_t count) {
  for (uint64_t i = 0; i < count; ++i) {
    const float x = samples[i];
    float out = 0.0f;
    if (is_crossing(z->peak, x) && z->since_crossing >= z->min_length) {
      if (z->skip_countdown > 0) {
        --z->skip_countdown;
      } else {
        out = std::fabs(z->peak);
        z->skip_countdown = z->skip;
        z->since_trigger = 0;
      }
      z->peak = x;
      z->since_crossing = 0;
    } else {
      if (std::fabs(x) > std::fabs(z->peak)) z->peak = x;
      ++z->since_crossing;
    }
    if (++z->since_trigger >= z->timeout) {
      out = -1.0f;
      z->since_trigger = 0;
      z->skip_countdown = 0;
    }
    samples[i] = out;
  }
}

}  // extern "C"
