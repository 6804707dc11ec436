#pragma once

#include <limits>
#include <memory>

#include "cvcl/LevelDetectors.h"
#include "kestrel/engine/Analysis.h"

namespace corvx::kestrel::engine {

// RMS over consecutive 75 ms windows and the peak held for 1000 ms, in dBFS.
class LevelAnalyzer final : public ILevelAnalyzer {
 public:
  explicit LevelAnalyzer(float sampleRate);

  // The RMS is that of the last completed window: -150 until one completes.
  Level analyze(Buffer& block) override;
  // a.analyze(blockA) and b.analyze(blockB) (two channels), the two RMS
  // sums in one pass.
  static void analyzeTogether(LevelAnalyzer& a, Buffer& blockA, Level& levelA, LevelAnalyzer& b, Buffer& blockB,
                              Level& levelB);

 private:
  friend class Engine;
  friend class LockstepPair;

  // The level once the block's samples are in the RMS window.
  Level levelAfterRms(Buffer& block);

  // gainToDecibels, remembering the last conversion: the readings change
  // only now and then, and the logarithm is the costliest part of a short
  // block's analysis.
  class Decibels {
   public:
    float operator()(float gain);

   private:
    // NaN equals nothing: the first call converts.
    float gain_ = std::numeric_limits<float>::quiet_NaN();
    float decibels_ = 0.0f;
  };

  std::unique_ptr<cvcl::RmsDetector> rmsDetector;
  std::unique_ptr<cvcl::PeakDetector> peakDetector;
  Decibels rmsDecibels;
  Decibels peakDecibels;
};

}  // namespace corvx::kestrel::engine
