#pragma once

#include <cstdint>
#include <memory>

#include "kestrel/engine/IEngine.h"

namespace corvx::kestrel::engine {

class Engine;

// Two channels' engines of one configuration driven together: each block
// goes through each engine exactly as Engine::process(samples, count, false)
// takes it, except that the two equalizers run in one pass with the filters
// of both channels in step, and the two level analyses likewise; while both
// mixes and gains are settled, the mixes, the gains and the RMS sums run in
// the equalizers' loop as well. Every engine keeps its own state and parts,
// so each channel's output, level and frames are the bits its engine alone
// gives.
class LockstepPair {
 public:
  // Null when the two cannot run in step: not two distinct engines of this
  // library with its equalizer and level analyzer, or of different block
  // sizes.
  static std::unique_ptr<LockstepPair> create(IEngine& first, IEngine& second);

  void process(float* firstSamples, float* secondSamples, uint64_t count);

 private:
  LockstepPair(Engine& first, Engine& second);

  Engine& first;
  Engine& second;
};

}  // namespace corvx::kestrel::engine
