#include "kestrel/engine/Stages.h"

#include <algorithm>
#include <utility>

namespace corvx::kestrel::engine {

namespace {

// Hands process consecutive views of buffer of at most maxPiece samples. A
// maxPiece of 0 still makes pieces of one sample, so a stage that can take no
// samples fails on its FIFO instead of looping for ever.
template <typename Process>
void forEachPiece(Buffer& buffer, uint64_t maxPiece, Process&& process) {
  const uint64_t step = std::max<uint64_t>(maxPiece, 1);
  for (uint64_t offset = 0; offset < buffer.size(); offset += step) {
    Buffer piece(buffer.data() + offset, std::min(step, buffer.size() - offset));
    process(piece);
  }
}

}  // namespace

BlockAdapter::BlockAdapter(uint64_t blockSize, Callback chain)
    : work(blockSize, 0.0f),
      inputFifo(2 * blockSize),
      outputFifo(2 * blockSize),
      callback(std::move(chain)),
      spare(blockSize, 0.0f) {
  // The output starts one block behind the input; these zeros fill the gap.
  pushSamples(outputFifo, work);
}

void BlockAdapter::process(Buffer& buffer) {
  forEachPiece(buffer, work.size(), [this](Buffer& piece) { processPiece(piece); });
}

// Input held plus output held is always blockSize, with fewer than blockSize
// input samples held, so a piece of up to blockSize always fits both FIFOs and
// always finds its output waiting.
void BlockAdapter::processPiece(Buffer& piece) {
  if (piece.size() == work.size() && inputFifo.empty()) {
    swapBlock(piece);
    return;
  }
  if (held != nullptr) {
    pushSamples(outputFifo, *held);
    held = nullptr;
  }
  pushSamples(inputFifo, piece);
  if (inputFifo.size() >= work.size()) {
    popSamples(inputFifo, work);
    callback(work);
    pushSamples(outputFifo, work);
  }
  popSamples(outputFifo, piece);
}

// With the input FIFO empty the output FIFO holds exactly one block, the
// output due next: the same as the FIFOs give for a whole block, in two copies.
void BlockAdapter::swapBlock(Buffer& piece) {
  if (held == nullptr) {
    popSamples(outputFifo, spare);
    held = &spare;
  }
  Buffer& next = held == &work ? spare : work;
  next.copyFrom(piece);
  callback(next);
  piece.copyFrom(*held);
  held = &next;
}

BypassDelayLine::BypassDelayLine(uint64_t delay, uint64_t blockSize) : fifo(delay + blockSize) {
  fifo.insert(fifo.end(), delay, 0.0f);
}

void BypassDelayLine::process(Buffer& buffer) {
  // Between calls the FIFO holds exactly delay samples, so its free room is
  // the block size.
  forEachPiece(buffer, fifo.capacity() - fifo.size(), [this](Buffer& piece) {
    pushSamples(fifo, piece);
    popSamples(fifo, piece);
  });
}

}  // namespace corvx::kestrel::engine
