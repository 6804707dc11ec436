#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/fatal.h"
#include "common/loops.h"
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

// The detector's state for one block, held in locals: the samples are floats
// like `peak`, so through the handle every store to the block would send the
// state back through memory.
struct Scan {
  uint64_t skip;
  uint64_t min_length;
  uint64_t timeout;
  uint64_t skip_countdown;
  uint64_t since_crossing;
  uint64_t since_trigger;
  float peak;

  // One sample of the detector's definition; returns its output.
  float step(float x) {
    float out = 0.0f;
    if (is_crossing(peak, x) && since_crossing >= min_length) {
      if (skip_countdown > 0) {
        --skip_countdown;
      } else {
        out = std::fabs(peak);
        skip_countdown = skip;
        since_trigger = 0;
      }
      peak = x;
      since_crossing = 0;
    } else {
      if (std::fabs(x) > std::fabs(peak)) peak = x;
      ++since_crossing;
    }
    if (++since_trigger >= timeout) {
      out = -1.0f;
      since_trigger = 0;
      skip_countdown = 0;
    }
    return out;
  }
};

// Most samples cannot be a crossing: with a peak of at least +eps only a
// sample below -eps can cross, and with a peak below -eps only one above +eps.
// For the others `step` only outputs 0 and lets a larger sample of the
// peak's own sign take over, so the peak becomes the running maximum (or
// minimum) of the run; a NaN, which never takes over, is ignored by
// max/min with the peak as second operand. Zeroes samples [begin, end) up to
// the first one that may cross and returns its index (end if none). A peak
// within (-eps, +eps) lets any sign cross: nothing is skipped.
uint64_t quiet_run(const orvo::dsp::Loops& loops, float& peak, float* samples, uint64_t begin, uint64_t end) {
  const bool positive = peak >= kEpsilon;
  if (!positive && !(peak < -kEpsilon)) return begin;
  // A vector at a time while none may cross, then one sample at a time.
  const orvo::dsp::QuietStop vectors = positive ? loops.max_below(samples, begin, end, -kEpsilon, peak)
                                                : loops.min_above(samples, begin, end, kEpsilon, peak);
  peak = vectors.extreme;
  uint64_t i = vectors.stop;
  for (; i < end; ++i) {
    const float x = samples[i];
    if (positive ? x < -kEpsilon : x > kEpsilon) break;
    if (positive ? x > peak : x < peak) peak = x;
    samples[i] = 0.0f;
  }
  return i;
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
  const orvo::dsp::Loops& loops = orvo::dsp::loops();
  Scan scan{z->skip, z->min_length, z->timeout, z->skip_countdown, z->since_crossing, z->since_trigger, z->peak};
  // Between samples since_trigger < timeout: the timeout fires on the sample
  // at which it reaches timeout, which the quiet run leaves to `step`.
  for (uint64_t i = 0; i < count;) {
    const uint64_t quiet_end = i + std::min(count - i, scan.timeout - scan.since_trigger - 1);
    const uint64_t next = quiet_run(loops, scan.peak, samples, i, quiet_end);
    scan.since_crossing += next - i;
    scan.since_trigger += next - i;
    i = next;
    if (i < count) {
      samples[i] = scan.step(samples[i]);
      ++i;
    }
  }
  z->skip_countdown = scan.skip_countdown;
  z->since_crossing = scan.since_crossing;
  z->since_trigger = scan.since_trigger;
  z->peak = scan.peak;
}

}  // extern "C"
