#include "kestrel/engine/Lockstep.h"

#include <algorithm>

#include "kestrel/engine/Engine.h"
#include "kestrel/engine/LevelAnalyzer.h"
#include "kestrel/engine/SignalProcessors.h"

namespace corvx::kestrel::engine {

LockstepPair::LockstepPair(Channel first, Channel second) : first(first), second(second) {}

std::unique_ptr<LockstepPair> LockstepPair::create(IEngine& first, IEngine& second) {
  auto* const a = dynamic_cast<Engine*>(&first);
  auto* const b = dynamic_cast<Engine*>(&second);
  if (a == nullptr || b == nullptr || a == b) return nullptr;
  if (a->blockAdapter_.blockSize() != b->blockAdapter_.blockSize()) return nullptr;
  auto* const equalizerA = dynamic_cast<Equalizer*>(a->equalizer_.get());
  auto* const equalizerB = dynamic_cast<Equalizer*>(b->equalizer_.get());
  auto* const analyzerA = dynamic_cast<LevelAnalyzer*>(a->levelAnalyzer_.get());
  auto* const analyzerB = dynamic_cast<LevelAnalyzer*>(b->levelAnalyzer_.get());
  if (equalizerA == nullptr || equalizerB == nullptr || analyzerA == nullptr || analyzerB == nullptr) return nullptr;
  return std::unique_ptr<LockstepPair>(new LockstepPair({*a, *equalizerA, *analyzerA}, {*b, *equalizerB, *analyzerB}));
}

// Pieces as BlockAdapter::process cuts them. Both adapters see the same
// piece sizes, so they complete their blocks on the same pieces; should one
// complete a block without the other, that chain runs alone.
void LockstepPair::process(float* firstSamples, float* secondSamples, uint64_t count) {
  Engine& a = first.engine;
  Engine& b = second.engine;
  const uint64_t step = std::max<uint64_t>(a.blockAdapter_.blockSize(), 1);
  for (uint64_t offset = 0; offset < count; offset += step) {
    const uint64_t length = std::min(step, count - offset);
    Buffer pieceA(firstSamples + offset, length);
    Buffer pieceB(secondSamples + offset, length);
    Buffer* const blockA = a.blockAdapter_.beginPiece(pieceA);
    Buffer* const blockB = b.blockAdapter_.beginPiece(pieceB);
    if (blockA != nullptr && blockB != nullptr) {
      a.beforeEqualizer(*blockA);
      b.beforeEqualizer(*blockB);
      Level levelA;
      Level levelB;
      if (!equalizeMixAndSumTogether(*blockA, levelA, *blockB, levelB)) {
        Equalizer::processTogether(first.equalizer, *blockA, second.equalizer, *blockB);
        a.afterEqualizer(*blockA);
        b.afterEqualizer(*blockB);
        LevelAnalyzer::analyzeTogether(first.levelAnalyzer, *blockA, levelA, second.levelAnalyzer, *blockB, levelB);
      }
      a.publishLevel(levelA);
      b.publishLevel(levelB);
    } else if (blockA != nullptr) {
      a.processChain(*blockA);
    } else if (blockB != nullptr) {
      b.processChain(*blockB);
    }
    a.blockAdapter_.endPiece(pieceA, blockA);
    b.blockAdapter_.endPiece(pieceB, blockB);
  }
}

// The recursions of the filters leave most of the loop's issue slots free:
// each output sample gets its mix, its gain and its square added there, by
// the operations and in the order of the separate passes.
bool LockstepPair::equalizeMixAndSumTogether(Buffer& blockA, Level& levelA, Buffer& blockB, Level& levelB) {
  Engine::SettledMix mixA{};
  Engine::SettledMix mixB{};
  cvcl::RmsDetector* const detectors[2] = {first.levelAnalyzer.rmsDetector.get(),
                                           second.levelAnalyzer.rmsDetector.get()};
  if (blockA.size() != blockB.size() || !first.engine.settledMix(blockA, mixA) ||
      !second.engine.settledMix(blockB, mixB) || !cvcl::RmsSumsInStep<2>::inStep(detectors))
    return false;
  {
    // Copies that no other code sees, so that they stay in registers.
    const Engine::SettledMix tailA = mixA;
    const Engine::SettledMix tailB = mixB;
    cvcl::RmsSumsInStep<2> sums(detectors);
    float* const a = blockA.data();
    float* const b = blockB.data();
    Equalizer::processTogetherThen(first.equalizer, blockA, second.equalizer, blockB,
                                   [a, b, tailA, tailB, &sums](uint64_t i, float wetA, float wetB) {
                                     const float outA = tailA(i, wetA);
                                     const float outB = tailB(i, wetB);
                                     a[i] = outA;
                                     b[i] = outB;
                                     sums.add({outA, outB});
                                   });
  }
  first.engine.pushSnapshot();
  second.engine.pushSnapshot();
  levelA = first.levelAnalyzer.levelAfterRms(blockA);
  levelB = second.levelAnalyzer.levelAfterRms(blockB);
  return true;
}

}  // namespace corvx::kestrel::engine
