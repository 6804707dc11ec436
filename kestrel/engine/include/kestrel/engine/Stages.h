#pragma once

#include <cstdint>
#include <functional>

#include "kestrel/engine/Buffer.h"

namespace corvx::kestrel::engine {

// Turns host blocks of any length into blocks of exactly blockSize samples for
// the processing chain, at the cost of blockSize samples of delay.
class BlockAdapter {
 public:
  using Callback = std::function<void(Buffer&)>;

  BlockAdapter(uint64_t blockSize, Callback chain);

  // Replaces the block in place with the chain's output delayed by blockSize.
  // A block longer than blockSize is taken in consecutive pieces of at most
  // blockSize, so the output is what a host delivering those pieces would
  // get. Allocates nothing.
  void process(Buffer& buffer);

 private:
  void processPiece(Buffer& piece);

  Buffer work;
  SampleFifo inputFifo;
  SampleFifo outputFifo;
  Callback callback;
};

// Delays its input by exactly delay samples: the bypass path, which must keep
// the latency the host was told.
class BypassDelayLine {
 public:
  BypassDelayLine(uint64_t delay, uint64_t blockSize);

  // In place; a block longer than blockSize is taken in pieces of at most
  // blockSize. Allocates nothing.
  void process(Buffer& buffer);

 private:
  SampleFifo fifo;
};

}  // namespace corvx::kestrel::engine
