#include "kestrel/engine/LevelAnalyzer.h"

#include "cvcl/SignalFunctions.h"

namespace corvx::kestrel::engine {

LevelAnalyzer::LevelAnalyzer(float sampleRate)
    : rmsDetector(cvcl::createRmsDetector(cvcl::millisecondsToSamples(sampleRate, 75))),
      peakDetector(cvcl::createPeakDetector(cvcl::millisecondsToSamples(sampleRate, 1000))) {}

float LevelAnalyzer::Decibels::operator()(float gain) {
  if (!(gain == gain_)) {
    gain_ = gain;
    decibels_ = cvcl::gainToDecibels(gain);
  }
  return decibels_;
}

Level LevelAnalyzer::analyze(Buffer& block) {
  Level level;
  cvcl::processChannel(*rmsDetector, block.data(), block.size());
  level.rms = rmsDecibels(cvcl::getRms(*rmsDetector));
  cvcl::processChannel(*peakDetector, block.data(), block.size());
  level.peak = peakDecibels(cvcl::getPeak(*peakDetector));
  return level;
}

void LevelAnalyzer::analyzeTogether(LevelAnalyzer& a, Buffer& blockA, Level& levelA, LevelAnalyzer& b, Buffer& blockB,
                                    Level& levelB) {
  if (blockA.size() != blockB.size()) {
    levelA = a.analyze(blockA);
    levelB = b.analyze(blockB);
    return;
  }
  cvcl::processRmsPair(*a.rmsDetector, blockA.data(), *b.rmsDetector, blockB.data(), blockA.size());
  levelA.rms = a.rmsDecibels(cvcl::getRms(*a.rmsDetector));
  levelB.rms = b.rmsDecibels(cvcl::getRms(*b.rmsDetector));
  cvcl::processChannel(*a.peakDetector, blockA.data(), blockA.size());
  levelA.peak = a.peakDecibels(cvcl::getPeak(*a.peakDetector));
  cvcl::processChannel(*b.peakDetector, blockB.data(), blockB.size());
  levelB.peak = b.peakDecibels(cvcl::getPeak(*b.peakDetector));
}

}  // namespace corvx::kestrel::engine
