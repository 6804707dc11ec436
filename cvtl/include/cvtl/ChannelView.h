#pragma once

#include <cstdint>

namespace cvtl {

// One channel of a block: its first sample and its length. Whoever builds a
// view sets data to null when size is 0.
template <typename SampleType>
struct ChannelView {
  SampleType* data = nullptr;
  uint64_t size = 0;
};

}  // namespace cvtl
