/*
 * Runs two engines' chains side by side on equal pieces of their channels. Each piece enters both
 * block adapters, and when both complete a block, the stages before the equalizer run per engine
 * and the rest runs jointly. Levels are published per engine before the adapters write the pieces'
 * output. The pair only refers to the engines, so both must outlive it.
 */
#include "kestrel/engine/Lockstep.h"

#include <algorithm>

#include "kestrel/engine/Engine.h"
#include "kestrel/engine/LevelAnalyzer.h"
#include "kestrel/engine/SignalProcessors.h"

namespace corvx::kestrel::engine {

LockstepPair::LockstepPair(Engine& first, Engine& second) : first(first), second(second) {}

std::unique_ptr<LockstepPair> LockstepPair::create(IEngine& first, IEngine& second) {
  auto* const a = dynamic_cast<Engine*>(&first);
  auto* const b = dynamic_cast<Engine*>(&second);
  // One engine given twice would have its filters and FIFOs advanced by both channels.
  if (a == nullptr || b == nullptr || a == b) return nullptr;
  if (a->blockAdapter_.blockSize() != b->blockAdapter_.blockSize()) return nullptr;
  if (a->ownEqualizer_ == nullptr || b->ownEqualizer_ == nullptr || a->ownAnalyzer_ == nullptr ||
      b->ownAnalyzer_ == nullptr)
    return nullptr;
  return std::unique_ptr<LockstepPair>(new LockstepPair(*a, *b));
}

// Pieces as BlockAdapter::process cuts them. Both adapters see the same
// piece sizes, so they complete their blocks on the same pieces; should one
// complete a block without the other, that chain runs alone.
void LockstepPair::process(float* firstSamples, float* secondSamples, uint64_t count) {
  Engine& a = first;
  Engine& b = second;
  // At least 1, so that the loop advances even with a block size of 0.
  const uint64_t step = std::max<uint64_t>(a.blockAdapter_.blockSize(), 1);
  for (uint64_t offset = 0; offset < count; offset += step) {
    // With a step of 512, a count of 1100 gives pieces of 512, 512 and 76.
    const uint64_t length = std::min(step, count - offset);
    Buffer pieceA(firstSamples + offset, length);
    Buffer pieceB(secondSamples + offset, length);
    const Buffer* inputA = nullptr;
    const Buffer* inputB = nullptr;
    Buffer* const blockA = a.blockAdapter_.beginPiece(pieceA, inputA);
    Buffer* const blockB = b.blockAdapter_.beginPiece(pieceB, inputB);
    if (blockA != nullptr && blockB != nullptr) {
      a.beforeEqualizer(*inputA, *blockA);
      b.beforeEqualizer(*inputB, *blockB);
      Engine* const engines[2] = {&a, &b};
      Buffer* const blocks[2] = {blockA, blockB};
      Level levels[2];
      // This needs the dry signal and markers that beforeEqualizer has just set. On false the
      // blocks are still unfiltered, so the separate passes start from the same samples, with the
      // analysis last because it measures the signal after the gain.
      if (!Engine::equalizeMixAndSumInStep(engines, blocks, levels)) {
        Equalizer::processTogether(*a.ownEqualizer_, *blockA, *b.ownEqualizer_, *blockB);
        a.afterEqualizer(*blockA);
        b.afterEqualizer(*blockB);
        LevelAnalyzer::analyzeTogether(*a.ownAnalyzer_, *blockA, levels[0], *b.ownAnalyzer_, *blockB, levels[1]);
      }
      a.publishLevel(levels[0]);
      b.publishLevel(levels[1]);
    } else if (blockA != nullptr) {
      a.processChain(*inputA, *blockA);
    } else if (blockB != nullptr) {
      b.processChain(*inputB, *blockB);
    }
    // Called even when the block is null, since a piece that completes no block still needs its
    // output.
    a.blockAdapter_.endPiece(pieceA, blockA);
    b.blockAdapter_.endPiece(pieceB, blockB);
  }
}

}  // namespace corvx::kestrel::engine
