#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/fatal.h"
#include "common/loops.h"
#include "common/ring_queue.h"
#include "common/triggers.h"
#include "dsp/kernels.h"

struct Phasor {
  orvo::dsp::RingQueue<uint64_t> queue{8};
  uint64_t since_trigger = 0;
  uint64_t period_length = 0;
  uint64_t position = 0;
  float step = std::numeric_limits<float>::infinity();
  float scale = 1.0f;
  float duty_cycle = 1.0f;
};

namespace {

// samples[k] = (float(position + k) * step) * scale for k < count. Positions
// below 2^31 convert to the same float from a 32-bit integer, which the
// loop can do a vector at a time.
void fill_ramp(float* samples, uint64_t count, uint64_t position, float step, float scale) {
  if (position + count <= (uint64_t{1} << 31)) {
    orvo::dsp::loops().fill_ramp(samples, count, static_cast<int32_t>(position), step, scale);
    return;
  }
  for (uint64_t k = 0; k < count; ++k) samples[k] = (static_cast<float>(position + k) * step) * scale;
}

}  // namespace

extern "C" {

Phasor* phasor_new(void) { return new Phasor(); }

void phasor_free(Phasor* phasor) {
  if (phasor == nullptr) orvo::dsp::fatal("assertion failed: !phasor.is_null()");
  delete phasor;
}

void phasor_set_duty_cycle(Phasor* phasor, float duty_cycle) { phasor->duty_cycle = duty_cycle; }
void phasor_reserve(Phasor* phasor, uint64_t periods) { phasor->queue.reserve(periods); }

void phasor_process(Phasor* phasor, float* samples, uint64_t count) {
  if (count == 0) return;

  // Pass 1: queue the length of every period the block's triggers close.
  phasor->since_trigger = orvo::dsp::scan_triggers(samples, count, phasor->since_trigger,
                                                   [phasor](uint64_t length, float) { phasor->queue.push(length); });

  // Pass 2: one ramp per period, a whole run of it at a time; a period keeps
  // the scale it started with.
  const float scale = 1.0f / std::min(1.0f, std::max(0.001f, phasor->duty_cycle));
  // The state in locals: the samples are floats like `step` and `scale`.
  uint64_t period_length = phasor->period_length;
  uint64_t position = phasor->position;
  float step = phasor->step;
  float period_scale = phasor->scale;
  uint64_t i = 0;
  while (i < count) {
    if (position < period_length) {
      const uint64_t run = std::min(count - i, period_length - position);
      fill_ramp(samples + i, run, position, step, period_scale);
      position += run;
      i += run;
    } else if (phasor->queue.empty()) {
      // Nothing is queued during this pass: the rest of the block is silent.
      orvo::dsp::loops().fill(samples + i, count - i, 0.0f);
      break;
    } else {
      const uint64_t length = phasor->queue.pop();
      period_length = length;
      step = 1.0f / static_cast<float>(length);
      period_scale = scale;
      // A zero-length period (a trigger on the very first sample) has an
      // infinite step; its single sample starts the ramp at 0 like any other.
      samples[i++] = 0.0f;
      position = 1;
    }
  }
  phasor->period_length = period_length;
  phasor->position = position;
  phasor->step = step;
  phasor->scale = period_scale;
}

}  // extern "C"
