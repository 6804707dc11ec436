#include <cmath>
#include <cstdint>

#include "common/fatal.h"
#include "common/ring_queue.h"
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
  for (uint64_t i = 0; i < count; ++i) {
    const float x = samples[i];
    if (x != 0.0f) {
      hold->queue.push({hold->since_trigger, x < 0.0f ? 0.0f : x});
      hold->since_trigger = 1;
    } else {
      ++hold->since_trigger;
    }
  }

  // Pass 2: play the finished periods back to back.
  for (uint64_t i = 0; i < count; ++i) {
    if (hold->position < hold->period_length) {
      ++hold->position;
    } else if (hold->queue.empty()) {
      hold->value = 0.0f;
    } else {
      const HoldPeriod period = hold->queue.pop();
      hold->period_length = period.length;
      hold->value = shaped_amplitude(*hold, period.amplitude);
      hold->position = 1;
    }
    samples[i] = hold->value;
  }
}

}  // extern "C"
