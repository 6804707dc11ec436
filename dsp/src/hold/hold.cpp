#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/fatal.h"
#include "common/loops.h"
#include "common/ring_queue.h"
#include "common/triggers.h"
#include "dsp/kernels.h"

namespace {

struct HoldPeriod {
  uint64_t length = 0;
  float amplitude = 0.0f;
};

}  // namespace

struct Hold {
  orvo::dsp::RingQueue<HoldPeriod> queue{8};
  uint64_t since_trigger = 0;
  uint64_t period_length = 0;
  uint64_t position = 0;
  float value = 0.0f;
  float gate = 0.0f;
  float threshold = 0.0f;
  float boost = 0.0f;
};

namespace {

float shaped_amplitude(const Hold& hold, float h) {
  // A non-finite amplitude is silence: an infinite sample would otherwise be
  // held (and boosted into NaN) and poison every filter downstream for good.
  if (!(h > 0.0f) || !std::isfinite(h) || hold.gate > h) return 0.0f;
  if (hold.threshold > h) return h;
  return h + (1.0f - h) * hold.boost;
}

}  // namespace

extern "C" {

Hold* hold_new(void) { return new Hold(); }

void hold_free(Hold* hold) {
  if (hold == nullptr) orvo::dsp::fatal("assertion failed: !hold.is_null()");
  delete hold;
}

void hold_set_gate(Hold* hold, float gate) { hold->gate = gate; }
void hold_set_threshold(Hold* hold, float threshold) { hold->threshold = threshold; }
void hold_set_boost(Hold* hold, float boost) { hold->boost = boost; }
void hold_reserve(Hold* hold, uint64_t periods) { hold->queue.reserve(periods); }

void hold_process(Hold* hold, float* samples, uint64_t count) {
  if (count == 0) return;

  // Pass 1: every trigger in the block closes a period. All of them are
  // queued before any output, so a period may start before its closing
  // trigger's sample.
  hold->since_trigger = orvo::dsp::scan_triggers(samples, count, hold->since_trigger, [hold](uint64_t length, float x) {
    hold->queue.push({length, x < 0.0f ? 0.0f : x});
  });

  // Pass 2: play the finished periods back to back, a whole run at a time,
  // with the state in locals: the samples are floats like `value`.
  const orvo::dsp::Loops& loops = orvo::dsp::loops();
  uint64_t period_length = hold->period_length;
  uint64_t position = hold->position;
  float value = hold->value;
  uint64_t i = 0;
  while (i < count) {
    if (position < period_length) {
      const uint64_t run = std::min(count - i, period_length - position);
      loops.fill(samples + i, run, value);
      position += run;
      i += run;
    } else if (hold->queue.empty()) {
      // Nothing is queued during this pass: the rest of the block is silent.
      value = 0.0f;
      loops.fill(samples + i, count - i, 0.0f);
      break;
    } else {
      const HoldPeriod period = hold->queue.pop();
      period_length = period.length;
      value = shaped_amplitude(*hold, period.amplitude);
      position = 1;
      samples[i++] = value;
    }
  }
  hold->period_length = period_length;
  hold->position = position;
  hold->value = value;
}

}  // extern "C"
