#pragma once

#include <cstdint>
#include <memory>

#include "dsp/kernels.h"
#include "kestrel/engine/Buffer.h"
#include "kestrel/engine/Processors.h"

namespace corvx::kestrel::engine {

// Owns one kernel object through its handle and forwards blocks to the
// kernel's process function. The handle carries the kind's free function,
// which it calls exactly once, on destruction.
template <typename Interface, typename Kernel, void (*Process)(Kernel*, float*, uint64_t), void (*Free)(Kernel*)>
class KernelProcessor : public Interface {
 public:
  void process(Buffer& buffer) override { Process(handle_.get(), buffer.data(), buffer.size()); }

 protected:
  explicit KernelProcessor(Kernel* kernel) : handle_(kernel, Free) {}
  Kernel* kernel() { return handle_.get(); }

 private:
  std::unique_ptr<Kernel, void (*)(Kernel*)> handle_;
};

class ZeroXProcessor final : public KernelProcessor<IZeroXProcessor, ZeroX, zerox_process, zerox_free> {
 public:
  // A timeout of 0 samples is refused with std::invalid_argument.
  explicit ZeroXProcessor(uint64_t timeout);
  void setSkip(uint64_t count) override;
  void setMinLength(uint64_t samples) override;
};

class AdditiveProcessor final : public KernelProcessor<IAdditiveProcessor, Additive, additive_process, additive_free> {
 public:
  AdditiveProcessor();
  // Indices from 5 on are ignored.
  void setHarmonic(uint64_t index, float amplitude) override;
  // process(x), each sample then multiplied by envelope's and kept in copy as
  // well: the bits of the two steps, in one pass. Three blocks of one size,
  // none overlapping another.
  void processEnveloped(Buffer& x, const Buffer& envelope, Buffer& copy);
};

class PhasorProcessor final : public KernelProcessor<IPhasorProcessor, Phasor, phasor_process, phasor_free> {
 public:
  explicit PhasorProcessor(uint64_t pendingPeriods);
  void setDutyCycle(float fraction) override;
};

class HoldProcessor final : public KernelProcessor<IHoldProcessor, Hold, hold_process, hold_free> {
 public:
  explicit HoldProcessor(uint64_t pendingPeriods);
  void setThreshold(float fraction) override;
  void setBoost(float fraction) override;
  void setGate(float fraction) override;
};

class DelayProcessor final : public KernelProcessor<IDelayProcessor, Delay, delay_process, delay_free> {
 public:
  explicit DelayProcessor(uint64_t length);
};

}  // namespace corvx::kestrel::engine
