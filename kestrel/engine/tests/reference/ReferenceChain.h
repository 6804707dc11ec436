#pragma once

// One channel of the effect written out plainly, step by step, from the DSP
// kernels' function interface and the common library's free functions alone:
// the yardstick against which the engine, the processor and any faster
// implementation are compared sample for sample and bit for bit. It shares no
// code with the engine, so a step that the engine drops, reorders or taps in
// the wrong place shows up as a difference.
//
// Speed is not a goal here; clarity is. The chain runs on blocks of exactly
// blockSize samples behind a block adapter, like the engine's.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "cvcl/BiquadCoefficientGenerator.h"
#include "cvcl/BiquadProcessor.h"
#include "cvcl/LevelDetectors.h"
#include "cvcl/RampGenerator.h"
#include "dsp/kernels.h"

namespace corvx::kestrel::reference {

// dBFS: RMS of the last completed 75 ms window, peak held for up to 1000 ms.
struct ReferenceLevel {
  float rms = -150.0f;
  float peak = -150.0f;
};

// Four traces of displaySize points each.
struct ReferenceFrame {
  explicit ReferenceFrame(uint64_t points);

  std::vector<float> input;          // the dry input as the mix sees it (delayed by 2 x D)
  std::vector<float> synthesized;    // tone times envelope, before the filters
  std::vector<float> output;         // the dry/wet mix, before the output gain
  std::vector<float> zeroCrossings;  // 1 where a window holds a positive trigger (delayed by D), else 0
};

class ReferenceChain {
 public:
  static constexpr uint64_t displaySize = 512;

  // D = 1024 x int(sampleRate / 22050), the division in double precision.
  static uint64_t analysisPeriodFor(double sampleRate);

  // analysisPeriod (D) must be a non-zero multiple of displaySize and
  // blockSize at most 2 x D, as in every supported configuration; anything
  // else throws std::invalid_argument.
  ReferenceChain(uint64_t analysisPeriod, float sampleRate, uint64_t blockSize);
  ~ReferenceChain();

  ReferenceChain(const ReferenceChain&) = delete;
  ReferenceChain& operator=(const ReferenceChain&) = delete;

  // Replaces count samples (at most blockSize, else std::invalid_argument) in
  // place with the chain's output delayed by blockSize; at most one chain
  // block, and so at most one frame, per call.
  void process(float* samples, uint64_t count);

  // The engine's units, as the engine's processors take them.
  void setSkip(uint64_t count);
  void setMinLength(uint64_t samples);
  void setHarmonic(uint64_t index, float amplitude);
  void setDutyCycle(float fraction);
  void setThreshold(float fraction);
  void setBoost(float fraction);
  void setGate(float fraction);
  void setHighpassFrequency(float hertz);
  void setLowpassFrequency(float hertz);
  void setDryWet(float percent);
  void setOutputLevel(float decibels);

  // A host parameter by identifier ("skip" … "output_level"), in the host's
  // units (count, µs, %, Hz, dB), converted as the parameter table converts
  // it. An unknown identifier, or a negative count or length, throws
  // std::invalid_argument.
  void setParameter(std::string_view id, float value);

  // {-150, -150} until the first chain block.
  ReferenceLevel level() const;
  // All zeros until the first frame.
  const ReferenceFrame& lastFrame() const;
  uint64_t frameCount() const;

 private:
  struct KernelDeleter {
    void operator()(ZeroX* p) const { zerox_free(p); }
    void operator()(Phasor* p) const { phasor_free(p); }
    void operator()(Additive* p) const { additive_free(p); }
    void operator()(Hold* p) const { hold_free(p); }
    void operator()(Delay* p) const { delay_free(p); }
  };
  template <typename Kernel>
  using Owned = std::unique_ptr<Kernel, KernelDeleter>;

  void runChain(std::vector<float>& x);
  void collect();

  const uint64_t analysisPeriod_;
  const float sampleRate_;
  const uint64_t blockSize_;

  Owned<ZeroX> zeroX_;
  Owned<Phasor> phasor_;
  Owned<Additive> additive_;
  Owned<Hold> hold_;
  Owned<Delay> inputDelay_;
  Owned<Delay> dryDelay_;
  Owned<Delay> triggerDelay_;

  std::unique_ptr<cvcl::BiquadCoefficientGenerator> highpassSettings_;
  std::unique_ptr<cvcl::BiquadProcessor> highpass_;
  std::unique_ptr<cvcl::BiquadCoefficientGenerator> lowpassSettings_;
  std::unique_ptr<cvcl::BiquadProcessor> lowpass_;
  std::unique_ptr<cvcl::RampGenerator> crossfadePosition_;
  std::unique_ptr<cvcl::RampGenerator> outputGain_;
  std::unique_ptr<cvcl::RmsDetector> rms_;
  std::unique_ptr<cvcl::PeakDetector> peak_;

  // The block adapter: the input gathered towards the next chain block, and
  // processed samples waiting to go out (blockSize zeros at first).
  std::vector<float> pendingInput_;
  std::vector<float> pendingOutput_;

  // One chain block and its side signals.
  std::vector<float> block_;
  std::vector<float> dry_;
  std::vector<float> envelope_;
  std::vector<float> markers_;
  std::vector<float> positions_;
  std::vector<float> gains_;

  // This block's four taps, then the frame being gathered from them.
  ReferenceFrame snapshot_;
  ReferenceFrame gathered_;
  uint64_t collected_ = 0;
  ReferenceFrame lastFrame_;
  uint64_t frameCount_ = 0;

  ReferenceLevel level_;
};

}  // namespace corvx::kestrel::reference
