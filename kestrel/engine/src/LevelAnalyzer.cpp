#include "kestrel/engine/LevelAnalyzer.h"

#include "cvcl/SignalFunctions.h"

namespace corvx::kestrel::engine {

LevelAnalyzer::LevelAnalyzer(float sampleRate)
    : rmsDetector(cvcl::createRmsDetector(cvcl::millisecondsToSamples(sampleRate, 75))),
      peakDetector(cvcl::createPeakDetector(cvcl::millisecondsToSamples(sampleRate, 1000))) {}

Level LevelAnalyzer::analyze(Buffer& block) {
  Level level;
  cvcl::processChannel(*rmsDetector, block.data(), block.size());
  level.rms = cvcl::gainToDecibels(cvcl::getRms(*rmsDetector));
  cvcl::processChannel(*peakDetector, block.data(), block.size());
  level.peak = cvcl::gainToDecibels(cvcl::getPeak(*peakDetector));
  return level;
}

void LevelAnalyzer::analyzeTogether(LevelAnalyzer& a, Buffer& blockA, Level& levelA, LevelAnalyzer& b,
                                    Buffer& blockB, Level& levelB) {
  if (blockA.size() != blockB.size()) {
    levelA = a.analyze(blockA);
    levelB = b.analyze(blockB);
    return;
  }
  cvcl::processRmsPair(*a.rmsDetector, blockA.data(), *b.rmsDetector, blockB.data(), blockA.size());
  levelA.rms = cvcl::gainToDecibels(cvcl::getRms(*a.rmsDetector));
  levelB.rms = cvcl::gainToDecibels(cvcl::getRms(*b.rmsDetector));
  cvcl::processChannel(*a.peakDetector, blockA.data(), blockA.size());
  levelA.peak = cvcl::gainToDecibels(cvcl::getPeak(*a.peakDetector));
  cvcl::processChannel(*b.peakDetector, blockB.data(), blockB.size());
  levelB.peak = cvcl::gainToDecibels(cvcl::getPeak(*b.peakDetector));
}

}  // namespace corvx::kestrel::engine
