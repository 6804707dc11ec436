/*
 * Implements a block of float samples that either owns heap storage or views memory held
 * elsewhere, and its transfers to and from a ring FIFO. Engine::process wraps the host's samples
 * as a view, so the chain's results land directly in host memory. Bad sizes are reported by
 * exceptions; the copies and FIFO transfers check before moving a sample, while multiply checks
 * afterwards.
 */
#include "kestrel/engine/Buffer.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>

namespace corvx::kestrel::engine {

namespace {

float* allocateSamples(uint64_t size) {
  // Tested before the cast, so a count too large for size_t fails instead of being cut down to a
  // small allocation.
  if (size > std::numeric_limits<std::size_t>::max() / sizeof(float)) throw std::bad_alloc();
  return new float[static_cast<std::size_t>(size)];
}

// The window length of one output sample, after the checks that resample and
// resampleInto share (in this order).
uint64_t resampleWindow(uint64_t size, uint64_t newSize, uint64_t toSample) {
  if (toSample > size) throw std::out_of_range("toSample should be equal to or smaller than the size of this buffer");
  // Equal sizes are refused too: the result must have fewer points than the samples it covers.
  if (newSize >= toSample || newSize == 0)
    throw std::out_of_range("newSize must be not zero and smaller than toSample parameter");
  // Whole windows only: 2048 samples into 512 points gives 4 per point, while 2048 into 500 fails.
  if (toSample % newSize != 0) throw std::logic_error("toSample parameter should be a multiply of newSize");
  return toSample / newSize;
}

}  // namespace

Buffer::Buffer(float* data, uint64_t size) : data_(data), size_(size), owns_(false) {}

// The samples start uninitialized; the constructor taking a value fills them.
Buffer::Buffer(uint64_t size) : data_(allocateSamples(size)), size_(size), owns_(true) {}

Buffer::Buffer(uint64_t size, float value) : Buffer(size) { std::fill(data_, data_ + size_, value); }

Buffer::~Buffer() {
  if (owns_) delete[] data_;
}

// The source ends up empty and not owning, so only the new buffer frees the storage.
Buffer::Buffer(Buffer&& other) noexcept : data_(other.data_), size_(other.size_), owns_(other.owns_) {
  other.data_ = nullptr;
  other.size_ = 0;
  other.owns_ = false;
}

float& Buffer::at(uint64_t index) {
  if (index >= size_) throw std::out_of_range("index exceeds the buffer capacity");
  return data_[index];
}

const float& Buffer::at(uint64_t index) const {
  if (index >= size_) throw std::out_of_range("index exceeds the buffer capacity");
  return data_[index];
}

void Buffer::clear() { std::fill(data_, data_ + size_, 0.0f); }

void Buffer::copyFrom(const Buffer& source) {
  if (source.size_ != size_) throw std::out_of_range("trying to copy buffer with different sizes");
  std::copy(source.data_, source.data_ + size_, data_);
}

void Buffer::copyFromAt(uint64_t offset, const Buffer& source) {
  // Testing offset first keeps the subtraction from wrapping below zero; adding offset and source
  // size instead could overflow.
  if (offset > size_ || source.size_ > size_ - offset) throw std::out_of_range("excess the size of this buffer");
  std::copy(source.data_, source.data_ + source.size_, data_ + offset);
}

void Buffer::multiply(const Buffer& other) {
  // Samples before a too-short other's end are multiplied before the failure.
  const uint64_t common = std::min(size_, other.size_);
  for (uint64_t i = 0; i < common; ++i) data_[i] *= other.data_[i];
  if (common < size_) throw std::out_of_range("index exceeds the buffer capacity");
}

Buffer Buffer::resample(uint64_t newSize, uint64_t toSample, ResampleMode mode) const {
  // Checked before allocating, so a bad newSize is reported as such rather
  // than as a failed allocation.
  resampleWindow(size_, newSize, toSample);
  Buffer result(newSize);
  resampleInto(result, toSample, mode);
  return result;
}

void Buffer::resampleInto(Buffer& target, uint64_t toSample, ResampleMode mode) const {
  const uint64_t window = resampleWindow(size_, target.size_, toSample);
  for (uint64_t i = 0; i < target.size_; ++i) {
    const float* first = data_ + i * window;
    if (mode == ResampleMode::FirstSample) {
      target.data_[i] = *first;
    } else {
      // A single trigger anywhere in the window marks the point: 0, 0, 1, 0 gives 1.0, where its
      // first sample alone would lose it.
      const bool anyPositive = std::any_of(first, first + window, [](float x) { return x > 0.0f; });
      target.data_[i] = anyPositive ? 1.0f : 0.0f;
    }
  }
}

void pushSamples(SampleFifo& fifo, const Buffer& buffer) {
  // A full ring would overwrite its oldest samples, so a block that does not fit is refused whole.
  if (fifo.capacity() - fifo.size() < buffer.size()) throw std::out_of_range("insufficient capacity");
  fifo.insert(fifo.end(), buffer.data(), buffer.data() + buffer.size());
}

void popSamples(SampleFifo& fifo, Buffer& buffer) {
  if (fifo.size() < buffer.size()) throw std::out_of_range("insufficient data");
  // The ring's two contiguous halves, copied as blocks.
  const std::size_t count = buffer.size();
  const auto one = fifo.array_one();
  const auto two = fifo.array_two();
  // With 5 samples wanted and 3 in the first half, 3 come from there and 2 from the second.
  const std::size_t first = std::min(count, one.second);
  std::copy(one.first, one.first + first, buffer.data());
  std::copy(two.first, two.first + (count - first), buffer.data() + first);
  fifo.erase_begin(count);
}

}  // namespace corvx::kestrel::engine
