#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/fatal.h"
#include "common/ring_queue.h"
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
  for (uint64_t i = 0; i < count; ++i) {
    if (samples[i] != 0.0f) {
      phasor->queue.push(phasor->since_trigger);
      phasor->since_trigger = 1;
    } else {
      ++phasor->since_trigger;
    }
  }

  // Pass 2: one ramp per period; a period keeps the scale it started with.
  const float scale = 1.0f / std::min(1.0f, std::max(0.001f, phasor->duty_cycle));
  for (uint64_t i = 0; i < count; ++i) {
    if (phasor->position < phasor->period_length) {
      samples[i] = (static_cast<float>(phasor->position) * phasor->step) * phasor->scale;
      ++phasor->position;
    } else if (phasor->queue.empty()) {
      samples[i] = 0.0f;
    } else {
      const uint64_t length = phasor->queue.pop();
      phasor->period_length = length;
      phasor->step = 1.0f / static_cast<float>(length);
      phasor->scale = scale;
      // A zero-length period (a trigger on the very first sample) has an
      // infinite step; its single sample starts the ramp at 0 like any other.
      samples[i] = 0.0f;
      phasor->position = 1;
    }
  }
}

}  // extern "C"
