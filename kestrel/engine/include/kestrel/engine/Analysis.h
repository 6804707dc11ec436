#pragma once

#include <cstdint>

#include "kestrel/engine/Buffer.h"
#include "kestrel/engine/Level.h"
#include "kestrel/engine/VisualizationData.h"

namespace corvx::kestrel::engine {

class ILevelAnalyzer {
 public:
  virtual ~ILevelAnalyzer() = default;
  // Measures a block without changing it.
  virtual Level analyze(Buffer& block) = 0;
};

// Gathers the engine's per-block snapshots into frames of a fixed length.
class IVisualizationCache {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void onVisualizationData(const VisualizationData& frame) = 0;
  };

  virtual ~IVisualizationCache() = default;
  virtual void push(const VisualizationData& snapshot) = 0;
  virtual void addListener(Listener* listener) = 0;
  virtual void removeListener(Listener* listener) = 0;
};

}  // namespace corvx::kestrel::engine
