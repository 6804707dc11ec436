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

void BlockAdapter::processPiece(Buffer& piece) {
  const Buffer* input = nullptr;
  Buffer* const block = beginPiece(piece, input);
  if (block != nullptr) callback(*input, *block);
  endPiece(piece, block);
}

// Input held plus output held is always blockSize, with fewer than blockSize
// input samples held, so a piece of up to blockSize always fits both FIFOs and
// always finds its output waiting. With the input FIFO empty the output FIFO
// holds exactly one block, the output due next: a whole-block piece then
// takes the swap form, which gives the same in one copy.
Buffer* BlockAdapter::beginPiece(Buffer& piece, const Buffer*& input) {
  if (piece.size() == work.size() && inputFifo.empty()) {
    if (held == nullptr) {
      popSamples(outputFifo, spare);
      held = &spare;
    }
    input = &piece;
    return held == &work ? &spare : &work;
  }
  if (held != nullptr) {
    pushSamples(outputFifo, *held);
    held = nullptr;
  }
  pushSamples(inputFifo, piece);
  if (inputFifo.size() < work.size()) return nullptr;
  popSamples(inputFifo, work);
  input = &work;
  return &work;
}

void BlockAdapter::endPiece(Buffer& piece, Buffer* block) {
  if (held != nullptr) {
    piece.copyFrom(*held);
    held = block;
    return;
  }
  if (block != nullptr) pushSamples(outputFifo, *block);
  popSamples(outputFifo, piece);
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
