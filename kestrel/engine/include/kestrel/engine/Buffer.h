#pragma once

#include <cstdint>

#include <boost/circular_buffer.hpp>

namespace corvx::kestrel::engine {

enum class ResampleMode : int32_t {
  // 1.0 where any sample of the window is above 0, else 0.0.
  AnyPositive = 0,
  // The window's first sample: plain decimation.
  FirstSample = 1,
};

// A block of samples that either owns its storage or views the caller's.
// Buffers are not copied as objects; their samples are, with copyFrom.
class Buffer {
 public:
  // Views the caller's samples, which outlive the buffer.
  Buffer(float* data, uint64_t size);
  // Owns size samples of undefined content.
  explicit Buffer(uint64_t size);
  // Owns size samples, each set to value.
  Buffer(uint64_t size, float value);
  ~Buffer();

  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  Buffer(Buffer&& other) noexcept;
  Buffer& operator=(Buffer&&) = delete;

  uint64_t size() const { return size_; }
  float* data() { return data_; }
  const float* data() const { return data_; }

  float& at(uint64_t index);
  const float& at(uint64_t index) const;

  void clear();
  void copyFrom(const Buffer& source);
  void copyFromAt(uint64_t offset, const Buffer& source);
  void multiply(const Buffer& other);
  Buffer resample(uint64_t newSize, uint64_t toSample, ResampleMode mode) const;
  // resample without allocating: target.size() is the new size.
  void resampleInto(Buffer& target, uint64_t toSample, ResampleMode mode) const;

 private:
  float* data_;
  uint64_t size_;
  bool owns_;
};

// The engine's sample FIFOs; capacity fixed at construction, never overwritten.
using SampleFifo = boost::circular_buffer<float>;

// Appends all of buffer; fails with out_of_range "insufficient capacity"
// (and changes nothing) when it does not fit.
void pushSamples(SampleFifo& fifo, const Buffer& buffer);
// Moves buffer.size() of the oldest samples into buffer; fails with
// out_of_range "insufficient data" (and changes nothing) when too few are held.
void popSamples(SampleFifo& fifo, Buffer& buffer);

}  // namespace corvx::kestrel::engine
