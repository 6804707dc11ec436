/*
 * Measures the RMS and peak level of a block in decibels, with one detector for each that carries
 * its state from block to block. A block has to pass through the RMS detector first, alone or in
 * step with a second channel's, and then through levelAfterRms.
 */
#include "kestrel/engine/LevelAnalyzer.h"

#include "cvcl/SignalFunctions.h"

namespace corvx::kestrel::engine {

LevelAnalyzer::LevelAnalyzer(float sampleRate)
    : rmsDetector(cvcl::createRmsDetector(cvcl::millisecondsToSamples(sampleRate, 75))),
      peakDetector(cvcl::createPeakDetector(cvcl::millisecondsToSamples(sampleRate, 1000))) {}

float LevelAnalyzer::Decibels::operator()(float gain) {
  // Converts only when the gain has changed. A NaN equals nothing, so it is converted on each
  // call.
  if (!(gain == gain_)) {
    gain_ = gain;
    decibels_ = cvcl::gainToDecibels(gain);
  }
  return decibels_;
}

Level LevelAnalyzer::analyze(Buffer& block) {
  cvcl::processChannel(*rmsDetector, block.data(), block.size());
  return levelAfterRms(block);
}

// Expects the RMS detector to have taken this block already; only the peak detector runs here.
Level LevelAnalyzer::levelAfterRms(Buffer& block) {
  Level level;
  level.rms = rmsDecibels(cvcl::getRms(*rmsDetector));
  cvcl::processChannel(*peakDetector, block.data(), block.size());
  level.peak = peakDecibels(cvcl::getPeak(*peakDetector));
  return level;
}

void LevelAnalyzer::analyzeTogether(LevelAnalyzer& a, Buffer& blockA, Level& levelA, LevelAnalyzer& b, Buffer& blockB,
                                    Level& levelB) {
  // The paired pass takes one length for both blocks, so unequal blocks go through one after the
  // other.
  if (blockA.size() != blockB.size()) {
    levelA = a.analyze(blockA);
    levelB = b.analyze(blockB);
    return;
  }
  cvcl::processRmsPair(*a.rmsDetector, blockA.data(), *b.rmsDetector, blockB.data(), blockA.size());
  levelA = a.levelAfterRms(blockA);
  levelB = b.levelAfterRms(blockB);
}

}  // namespace corvx::kestrel::engine
