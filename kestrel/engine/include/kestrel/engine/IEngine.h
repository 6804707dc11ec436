/*
 * Defines how a host drives one channel: it passes sample blocks through process, tunes the chain
 * through the parts the getters expose, and receives levels and waveform frames back.
 */
#pragma once

#include <cstdint>

#include "kestrel/engine/Level.h"
#include "kestrel/engine/Processors.h"
#include "kestrel/engine/VisualizationData.h"

namespace corvx::kestrel::engine {

// The effect for one channel.
class IEngine {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    // Called on the audio thread, from inside process.
    virtual void onVisualizationData(uint64_t channel, const VisualizationData& frame) = 0;
  };

  virtual ~IEngine() = default;
  // Overwrites samples in place. Engine delays the bypassed signal by blockSize + 2 x
  // analysisPeriod.
  virtual void process(float* samples, uint64_t count, bool bypass) = 0;
  virtual float getSampleRate() const = 0;
  virtual IZeroXProcessor& getZeroXProcessor() = 0;
  virtual IAdditiveProcessor& getAdditiveProcessor() = 0;
  virtual IPhasorProcessor& getPhasorProcessor() = 0;
  virtual IHoldProcessor& getHoldProcessor() = 0;
  virtual IEqualizer& getEqualizer() = 0;
  // Engine maps 100 to the processed signal alone, 50 to equal power and 0 to dry.
  virtual void setDryWet(float percent) = 0;
  virtual void setOutputLevel(float decibels) = 0;
  // Safe from any thread.
  virtual Level getLevel() const = 0;
  virtual void addListener(Listener* listener) = 0;
  virtual void removeListener(Listener* listener) = 0;
};

}  // namespace corvx::kestrel::engine
