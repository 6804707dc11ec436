#include "kestrel/engine/Lockstep.h"

#include <algorithm>

#include "kestrel/engine/Engine.h"
#include "kestrel/engine/SignalProcessors.h"

namespace corvx::kestrel::engine {

LockstepPair::LockstepPair(Engine& first, Equalizer& firstEqualizer, Engine& second, Equalizer& secondEqualizer)
    : first(first), firstEqualizer(firstEqualizer), second(second), secondEqualizer(secondEqualizer) {}

std::unique_ptr<LockstepPair> LockstepPair::create(IEngine& first, IEngine& second) {
  auto* const a = dynamic_cast<Engine*>(&first);
  auto* const b = dynamic_cast<Engine*>(&second);
  if (a == nullptr || b == nullptr || a == b) return nullptr;
  if (a->blockAdapter_.blockSize() != b->blockAdapter_.blockSize()) return nullptr;
  auto* const equalizerA = dynamic_cast<Equalizer*>(a->equalizer_.get());
  auto* const equalizerB = dynamic_cast<Equalizer*>(b->equalizer_.get());
  if (equalizerA == nullptr || equalizerB == nullptr) return nullptr;
  return std::unique_ptr<LockstepPair>(new LockstepPair(*a, *equalizerA, *b, *equalizerB));
}

// Pieces as BlockAdapter::process cuts them. Both adapters see the same
// piece sizes, so they complete their blocks on the same pieces; should one
// complete a block without the other, that chain runs alone.
void LockstepPair::process(float* firstSamples, float* secondSamples, uint64_t count) {
  const uint64_t step = std::max<uint64_t>(first.blockAdapter_.blockSize(), 1);
  for (uint64_t offset = 0; offset < count; offset += step) {
    const uint64_t length = std::min(step, count - offset);
    Buffer pieceA(firstSamples + offset, length);
    Buffer pieceB(secondSamples + offset, length);
    Buffer* const blockA = first.blockAdapter_.beginPiece(pieceA);
    Buffer* const blockB = second.blockAdapter_.beginPiece(pieceB);
    if (blockA != nullptr && blockB != nullptr) {
      first.beforeEqualizer(*blockA);
      second.beforeEqualizer(*blockB);
      Equalizer::processTogether(firstEqualizer, *blockA, secondEqualizer, *blockB);
      first.afterEqualizer(*blockA);
      second.afterEqualizer(*blockB);
    } else if (blockA != nullptr) {
      first.processChain(*blockA);
    } else if (blockB != nullptr) {
      second.processChain(*blockB);
    }
    first.blockAdapter_.endPiece(pieceA, blockA);
    second.blockAdapter_.endPiece(pieceB, blockB);
  }
}

}  // namespace corvx::kestrel::engine
