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

}  // namespace corvx::kestrel::engine
