#include "kestrel/engine/HistoryRing.h"

#include <algorithm>
#include <stdexcept>

namespace corvx::kestrel::engine {

namespace {

// A power of two, so that positions wrap with a mask; a read reaches back at
// most maxDelay + blockSize samples.
uint64_t capacityFor(uint64_t maxDelay, uint64_t blockSize) {
  if (maxDelay > UINT64_MAX / 4 || blockSize > UINT64_MAX / 4) throw std::length_error("history too long");
  uint64_t capacity = 1;
  while (capacity < maxDelay + blockSize) capacity *= 2;
  return capacity;
}

}  // namespace

HistoryRing::HistoryRing(uint64_t maxDelay, uint64_t blockSize)
    : mask_(capacityFor(maxDelay, blockSize) - 1), samples_(new float[mask_ + 1]()) {}

// Both copy in at most two runs, split where the ring wraps.
void HistoryRing::push(const Buffer& block) {
  const uint64_t start = end_ & mask_;
  const uint64_t first = std::min(block.size(), mask_ + 1 - start);
  std::copy_n(block.data(), first, samples_.get() + start);
  std::copy_n(block.data() + first, block.size() - first, samples_.get());
  end_ += block.size();
}

void HistoryRing::read(uint64_t delay, Buffer& target) const {
  const uint64_t start = (end_ - delay - target.size()) & mask_;
  const uint64_t first = std::min(target.size(), mask_ + 1 - start);
  std::copy_n(samples_.get() + start, first, target.data());
  std::copy_n(samples_.get(), target.size() - first, target.data() + first);
}

float* HistoryRing::view(uint64_t delay, uint64_t count) {
  const uint64_t start = (end_ - delay - count) & mask_;
  return count <= mask_ + 1 - start ? samples_.get() + start : nullptr;
}

}  // namespace corvx::kestrel::engine
