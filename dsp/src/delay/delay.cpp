#include <cstdint>

#include "common/fatal.h"
#include "common/ring_queue.h"
#include "dsp/kernels.h"

namespace {

// Room for at least twice the length, so blocks up to the length never grow it.
uint64_t initial_capacity(uint64_t length) {
  if (length > UINT64_MAX / 4) orvo::dsp::fatal("capacity overflow");
  uint64_t capacity = 1;
  while (capacity <= 2 * length) capacity *= 2;
  return capacity < 2 ? 2 : capacity;
}

}  // namespace

struct Delay {
  orvo::dsp::RingQueue<float> queue;

  explicit Delay(uint64_t length) : queue(initial_capacity(length)) {
    for (uint64_t i = 0; i < length; ++i) queue.push(0.0f);
  }
};

extern "C" {

Delay* delay_new(uint64_t length) { return new Delay(length); }

void delay_free(Delay* delay) {
  if (delay == nullptr) orvo::dsp::fatal("assertion failed: !delay.is_null()");
  delete delay;
}

void delay_process(Delay* delay, float* samples, uint64_t count) {
  delay->queue.pushBlock(samples, count);
  delay->queue.popBlock(samples, count);
}

}  // extern "C"
