#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "common/fatal.h"

namespace orvo::dsp {

// A FIFO over a power-of-two ring that doubles when full and never shrinks.
// One slot always stays free, so a queue of capacity c holds c - 1 elements
// before it grows. Growing (or reserving) is the only allocation after
// construction.
template <typename T>
class RingQueue {
 public:
  explicit RingQueue(uint64_t capacity) : capacity_(capacity), storage_(allocate(capacity)) {}

  uint64_t size() const { return (write_ - read_) & (capacity_ - 1); }
  bool empty() const { return read_ == write_; }
  uint64_t capacity() const { return capacity_; }

  void push(const T& value) {
    if (size() == capacity_ - 1) grow();
    storage_[write_] = value;
    write_ = (write_ + 1) & (capacity_ - 1);
  }

  // Makes room for `count` elements, so that no push grows the queue while it
  // holds at most that many; the elements and their order stay.
  void reserve(uint64_t count) {
    uint64_t capacity = capacity_;
    while (capacity - 1 < count) {
      if (capacity > UINT64_MAX / 2) fatal("capacity overflow");
      capacity *= 2;
    }
    if (capacity != capacity_) regrow(capacity);
  }

  // The same as pushing each element in turn (the queue ends at the same
  // capacity), in at most two block copies.
  void pushBlock(const T* values, uint64_t count) {
    while (count > capacity_ - 1 - size()) grow();
    const uint64_t first = std::min(count, capacity_ - write_);
    std::copy(values, values + first, storage_.get() + write_);
    std::copy(values + first, values + count, storage_.get());
    write_ = (write_ + count) & (capacity_ - 1);
  }

  // Only called with count <= size().
  void popBlock(T* values, uint64_t count) {
    const uint64_t first = std::min(count, capacity_ - read_);
    std::copy(storage_.get() + read_, storage_.get() + read_ + first, values);
    std::copy(storage_.get(), storage_.get() + (count - first), values + first);
    read_ = (read_ + count) & (capacity_ - 1);
  }

  // Only called on a queue that is not empty.
  T pop() {
    T value = storage_[read_];
    read_ = (read_ + 1) & (capacity_ - 1);
    return value;
  }

 private:
  static std::unique_ptr<T[]> allocate(uint64_t capacity) {
    std::unique_ptr<T[]> storage(new (std::nothrow) T[capacity]());
    if (!storage) fatal("memory allocation failed");
    return storage;
  }

  void grow() {
    if (capacity_ > UINT64_MAX / 2) fatal("capacity overflow");
    regrow(capacity_ * 2);
  }

  void regrow(uint64_t capacity) {
    const uint64_t count = size();
    std::unique_ptr<T[]> storage = allocate(capacity);
    for (uint64_t i = 0; i < count; ++i) storage[i] = storage_[(read_ + i) & (capacity_ - 1)];
    storage_ = std::move(storage);
    capacity_ = capacity;
    read_ = 0;
    write_ = count;
  }

  uint64_t read_ = 0;
  uint64_t write_ = 0;
  uint64_t capacity_;
  std::unique_ptr<T[]> storage_;
};

}  // namespace orvo::dsp
