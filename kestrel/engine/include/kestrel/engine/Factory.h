/*
 * Declares the concrete maker of an engine and its parts, each handed over as an owning pointer to
 * an interface. The Engine constructor takes its parts from the factory it is given, then tests by
 * dynamic_cast whether some are this library's own classes; with others it falls back to separate
 * passes.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "kestrel/engine/IFactory.h"

namespace corvx::kestrel::engine {

// Stateless: safe to create anywhere and to share.
class Factory final : public IFactory {
 public:
  std::unique_ptr<IVisualizationCache> createVisualizationCache(uint64_t samplesToCollect,
                                                                uint64_t displaySize) override;
  // The engine builds all its parts through this factory.
  std::unique_ptr<IEngine> createEngine(uint64_t channel, uint64_t analysisPeriod, float sampleRate,
                                        uint64_t blockSize) override;
  std::unique_ptr<IAdditiveProcessor> createAdditiveProcessor() override;
  std::unique_ptr<IDelayProcessor> createDelayProcessor(uint64_t length) override;
  // The engine passes analysisPeriod + blockSize - 1: a period of 1024 with blocks of 256 gives
  // room for 1279.
  std::unique_ptr<IHoldProcessor> createHoldProcessor(uint64_t pendingPeriods) override;
  std::unique_ptr<IPhasorProcessor> createPhasorProcessor(uint64_t pendingPeriods) override;
  std::unique_ptr<IXFaderProcessor> createXFaderProcessor(float sampleRate, uint64_t blockSize) override;
  std::unique_ptr<IZeroXProcessor> createZeroXProcessor(uint64_t timeout) override;
  std::unique_ptr<IEqualizer> createEqualizer(float sampleRate) override;
  std::unique_ptr<ILevelProcessor> createLevelProcessor(float sampleRate, uint64_t blockSize) override;
  std::unique_ptr<ILevelAnalyzer> createLevelAnalyzer(float sampleRate) override;
};

}  // namespace corvx::kestrel::engine
