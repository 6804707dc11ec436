#pragma once

#include <cstdint>

#include "kestrel/engine/Buffer.h"

// The processors of one engine's chain. All work in place on a block of the
// engine's block size, on the audio thread only, and never allocate there.
namespace corvx::kestrel::engine {

class IProcessor {
 public:
  virtual ~IProcessor() = default;
  virtual void process(Buffer& buffer) = 0;
};

class IZeroXProcessor : public IProcessor {
 public:
  virtual void setSkip(uint64_t count) = 0;
  virtual void setMinLength(uint64_t samples) = 0;
};

class IAdditiveProcessor : public IProcessor {
 public:
  virtual void setHarmonic(uint64_t index, float amplitude) = 0;
};

class IPhasorProcessor : public IProcessor {
 public:
  virtual void setDutyCycle(float fraction) = 0;
};

class IHoldProcessor : public IProcessor {
 public:
  virtual void setThreshold(float fraction) = 0;
  virtual void setBoost(float fraction) = 0;
  virtual void setGate(float fraction) = 0;
};

class IDelayProcessor : public IProcessor {};

// Ramped equal-power mix of the processed (wet) and the dry signal.
class IXFaderProcessor {
 public:
  virtual ~IXFaderProcessor() = default;
  virtual void process(Buffer& wet, const Buffer& dry) = 0;
  // -1 keeps the processed signal alone, +1 gives the dry signal.
  virtual void setPosition(float position) = 0;
};

// High-pass, then low-pass.
class IEqualizer : public IProcessor {
 public:
  virtual void setHighpassFrequency(float hz) = 0;
  virtual void setLowpassFrequency(float hz) = 0;
};

// Ramped output gain.
class ILevelProcessor : public IProcessor {
 public:
  virtual void setLevel(float decibels) = 0;
};

}  // namespace corvx::kestrel::engine
