/*
 * Makes the concrete engine parts and returns each behind its interface as a unique_ptr, so the
 * caller owns what it gets and the factory keeps no hold on it. Arguments go to the constructors
 * unchanged and unchecked here. An exception from a constructor therefore reaches the caller: a
 * timeout of 0 for the ZeroXProcessor ends in std::invalid_argument.
 */
#include "kestrel/engine/Factory.h"

#include "kestrel/engine/Engine.h"
#include "kestrel/engine/KernelProcessors.h"
#include "kestrel/engine/LevelAnalyzer.h"
#include "kestrel/engine/SignalProcessors.h"
#include "kestrel/engine/VisualizationCache.h"

namespace corvx::kestrel::engine {

std::unique_ptr<IVisualizationCache> Factory::createVisualizationCache(uint64_t samplesToCollect,
                                                                       uint64_t displaySize) {
  return std::make_unique<VisualizationCache>(samplesToCollect, displaySize);
}

std::unique_ptr<IEngine> Factory::createEngine(uint64_t channel, uint64_t analysisPeriod, float sampleRate,
                                               uint64_t blockSize) {
  // The engine is the one product that also receives this factory, by reference.
  return std::make_unique<Engine>(channel, analysisPeriod, sampleRate, blockSize, *this);
}

std::unique_ptr<IAdditiveProcessor> Factory::createAdditiveProcessor() { return std::make_unique<AdditiveProcessor>(); }

std::unique_ptr<IDelayProcessor> Factory::createDelayProcessor(uint64_t length) {
  return std::make_unique<DelayProcessor>(length);
}

std::unique_ptr<IHoldProcessor> Factory::createHoldProcessor(uint64_t pendingPeriods) {
  return std::make_unique<HoldProcessor>(pendingPeriods);
}

std::unique_ptr<IPhasorProcessor> Factory::createPhasorProcessor(uint64_t pendingPeriods) {
  return std::make_unique<PhasorProcessor>(pendingPeriods);
}

std::unique_ptr<IXFaderProcessor> Factory::createXFaderProcessor(float sampleRate, uint64_t blockSize) {
  return std::make_unique<XFaderProcessor>(sampleRate, blockSize);
}

std::unique_ptr<IZeroXProcessor> Factory::createZeroXProcessor(uint64_t timeout) {
  return std::make_unique<ZeroXProcessor>(timeout);
}

std::unique_ptr<IEqualizer> Factory::createEqualizer(float sampleRate) {
  // LockstepPair::create casts an engine's equalizer to this concrete type and returns nullptr for
  // another one, so such an engine cannot be paired.
  return std::make_unique<Equalizer>(sampleRate);
}

std::unique_ptr<ILevelProcessor> Factory::createLevelProcessor(float sampleRate, uint64_t blockSize) {
  return std::make_unique<LevelProcessor>(sampleRate, blockSize);
}

std::unique_ptr<ILevelAnalyzer> Factory::createLevelAnalyzer(float sampleRate) {
  // The same cast is made on the level analyzer: pairing needs a LevelAnalyzer itself, not just an
  // ILevelAnalyzer.
  return std::make_unique<LevelAnalyzer>(sampleRate);
}

}  // namespace corvx::kestrel::engine
