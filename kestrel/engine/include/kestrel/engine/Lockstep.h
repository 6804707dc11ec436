#pragma once

#include <cstdint>
#include <memory>

#include "kestrel/engine/Buffer.h"
#include "kestrel/engine/IEngine.h"
#include "kestrel/engine/Level.h"

namespace corvx::kestrel::engine {

class Engine;
class Equalizer;
class LevelAnalyzer;

// Two channels' engines of one configuration driven together: each block
// goes through each engine exactly as Engine::process(samples, count, false)
// takes it, except that the two equalizers run in one pass with the filters
// of both channels in step, and the two level analyses likewise; while both
// mixes and gains are settled, the mixes, the gains and the RMS sums run in
// the equalizers' loop as well. Every engine
// keeps its own state and parts, so each channel's output, level and frames
// are the bits its engine alone gives.
class LockstepPair {
 public:
  // Null when the two cannot run in step: not two distinct engines of this
  // library with its equalizer and level analyzer, or of different block
  // sizes.
  static std::unique_ptr<LockstepPair> create(IEngine& first, IEngine& second);

  void process(float* firstSamples, float* secondSamples, uint64_t count);

 private:
  struct Channel {
    Engine& engine;
    Equalizer& equalizer;
    LevelAnalyzer& levelAnalyzer;
  };

  LockstepPair(Channel first, Channel second);

  // Both chains from the equalizers on, the blocks' levels into levelA and
  // levelB; false, having done nothing, when they cannot share one loop.
  bool equalizeMixAndSumTogether(Buffer& blockA, Level& levelA, Buffer& blockB, Level& levelB);

  Channel first;
  Channel second;
};

}  // namespace corvx::kestrel::engine
