#pragma once

#include <cstdint>
#include <functional>

#include "kestrel/engine/Buffer.h"

namespace corvx::kestrel::engine {

// Turns host blocks of any length into blocks of exactly blockSize samples for
// the processing chain, at the cost of blockSize samples of delay.
class BlockAdapter {
 public:
  // The chain reads a block's input and writes its output into block, sample
  // by sample in place: input and block are the same buffer, except when the
  // host delivers whole blocks, where input is the host's block itself and
  // block holds nothing the chain needs.
  using Callback = std::function<void(const Buffer& input, Buffer& block)>;

  BlockAdapter(uint64_t blockSize, Callback chain);
  // It points into itself.
  BlockAdapter(const BlockAdapter&) = delete;
  BlockAdapter& operator=(const BlockAdapter&) = delete;

  // Replaces the block in place with the chain's output delayed by blockSize.
  // A block longer than blockSize is taken in consecutive pieces of at most
  // blockSize, so the output is what a host delivering those pieces would
  // get. Allocates nothing.
  void process(Buffer& buffer);

  // process for one piece of at most blockSize samples, in two halves, for
  // a caller that runs the chain itself: beginPiece takes the piece and
  // returns the block the chain must run on now, pointing input at that
  // block's input (null, input untouched, when no block is complete); once
  // the chain has run on it, endPiece(piece, that block) writes the piece's
  // output.
  Buffer* beginPiece(Buffer& piece, const Buffer*& input);
  void endPiece(Buffer& piece, Buffer* block);
  uint64_t blockSize() const { return work.size(); }

 private:
  void processPiece(Buffer& piece);

  Buffer work;
  SampleFifo inputFifo;
  SampleFifo outputFifo;
  Callback callback;
  // While the host delivers whole blocks the FIFOs stay empty, the chain
  // reads the host's block, and the block the output FIFO would hold waits
  // in *held instead (work or spare), so each block costs one copy instead
  // of four FIFO transfers. Null while the FIFOs are in use.
  Buffer spare;
  Buffer* held = nullptr;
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
