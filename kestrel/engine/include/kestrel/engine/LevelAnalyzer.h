#pragma once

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
  std::unique_ptr<cvcl::RmsDetector> rmsDetector;
  std::unique_ptr<cvcl::PeakDetector> peakDetector;
};

}  // namespace corvx::kestrel::engine
