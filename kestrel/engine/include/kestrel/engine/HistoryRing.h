#pragma once

#include <cstdint>
#include <memory>

#include "kestrel/engine/Buffer.h"

namespace corvx::kestrel::engine {

// The latest samples of one signal, from which a block is read back at any
// delay up to maxDelay: what a delay line at that length would output, for
// several lengths from one copy of the signal. Before the first push the
// history is silence.
class HistoryRing {
 public:
  // Room for blocks of up to blockSize samples read back at delays up to
  // maxDelay. All storage is allocated here.
  HistoryRing(uint64_t maxDelay, uint64_t blockSize);

  // Appends the block (at most blockSize samples).
  void push(const Buffer& block);
  // The target.size() samples that ended delay samples before the end of
  // the history; delay is at most maxDelay and target no longer than the
  // last block pushed.
  void read(uint64_t delay, Buffer& target) const;
  // The count samples read would give, in place, when they lie in one run of
  // the ring; null when they wrap around its end. Valid until the next push.
  // Blocks of one size that divides the delay never wrap.
  float* view(uint64_t delay, uint64_t count);

 private:
  uint64_t mask_;
  std::unique_ptr<float[]> samples_;
  uint64_t end_ = 0;  // where the next sample goes
};

}  // namespace corvx::kestrel::engine
