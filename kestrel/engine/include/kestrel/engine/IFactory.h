#pragma once

#include <cstdint>
#include <memory>

#include "kestrel/engine/Analysis.h"
#include "kestrel/engine/IEngine.h"
#include "kestrel/engine/Processors.h"

namespace corvx::kestrel::engine {

// Makes every part of an engine, one operation per product.
class IFactory {
 public:
  virtual ~IFactory() = default;
  virtual std::unique_ptr<IVisualizationCache> createVisualizationCache(uint64_t samplesToCollect,
                                                                        uint64_t displaySize) = 0;
  virtual std::unique_ptr<IEngine> createEngine(uint64_t channel, uint64_t analysisPeriod, float sampleRate,
                                                uint64_t blockSize) = 0;
  virtual std::unique_ptr<IAdditiveProcessor> createAdditiveProcessor() = 0;
  virtual std::unique_ptr<IDelayProcessor> createDelayProcessor(uint64_t length) = 0;
  // pendingPeriods: the most finished periods that may wait at once, all of
  // them with room made at creation.
  virtual std::unique_ptr<IHoldProcessor> createHoldProcessor(uint64_t pendingPeriods) = 0;
  virtual std::unique_ptr<IPhasorProcessor> createPhasorProcessor(uint64_t pendingPeriods) = 0;
  virtual std::unique_ptr<IXFaderProcessor> createXFaderProcessor(float sampleRate, uint64_t blockSize) = 0;
  virtual std::unique_ptr<IZeroXProcessor> createZeroXProcessor(uint64_t timeout) = 0;
  virtual std::unique_ptr<IEqualizer> createEqualizer(float sampleRate) = 0;
  virtual std::unique_ptr<ILevelProcessor> createLevelProcessor(float sampleRate, uint64_t blockSize) = 0;
  virtual std::unique_ptr<ILevelAnalyzer> createLevelAnalyzer(float sampleRate) = 0;
};

}  // namespace corvx::kestrel::engine
