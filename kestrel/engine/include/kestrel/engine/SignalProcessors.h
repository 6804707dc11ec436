#pragma once

#include <cstdint>
#include <memory>

#include "cvcl/BiquadCascadeLoops.h"
#include "cvcl/BiquadCoefficientGenerator.h"
#include "cvcl/BiquadProcessor.h"
#include "cvcl/RampGenerator.h"
#include "kestrel/engine/Buffer.h"
#include "kestrel/engine/Processors.h"

namespace corvx::kestrel::engine {

// Equal-power mix whose position glides over 10 ms to each new target,
// starting at 0 (both signals at equal power).
class XFaderProcessor final : public IXFaderProcessor {
 public:
  XFaderProcessor(float sampleRate, uint64_t blockSize);

  // wet may hold up to blockSize samples and dry at least as many as wet;
  // anything else fails with std::out_of_range before a sample changes.
  void process(Buffer& wet, const Buffer& dry) override;
  void setPosition(float position) override;

  // The weights of the dry and the processed signal at one position.
  struct Weights {
    float position;
    float dry;
    float wet;
  };

  // While the position is not moving, the weights process mixes every
  // sample with (it would then mix wet[i] = dry * dry[i] + wet * wet[i]);
  // null while it moves.
  const Weights* settledWeights();

 private:
  void mixAt(float position, Buffer& wet, const Buffer& dry);

  Buffer positions_;
  std::unique_ptr<cvcl::RampGenerator> ramp_;
  Weights weights_;
};

// High-pass, then low-pass, both with Q 0.8. Frequency changes keep the
// filters' memory, so a sweep does not click.
class Equalizer final : public IEqualizer {
 public:
  explicit Equalizer(float sampleRate);

  void process(Buffer& buffer) override;
  // The same filtering, handing each output to tail(i, output) in sample
  // order instead of storing it (see cvcl::processCascadeThen).
  template <typename Tail>
  void processThen(Buffer& buffer, Tail&& tail) {
    cvcl::processCascadeThen(*highpassFilter_, *lowpassFilter_, buffer.data(), buffer.size(), tail);
  }
  void setHighpassFrequency(float hz) override;
  void setLowpassFrequency(float hz) override;

  // a.process(blockA) and b.process(blockB) in one pass, for blocks of one
  // size (two channels of one engine configuration).
  static void processTogether(Equalizer& a, Buffer& blockA, Equalizer& b, Buffer& blockB);
  // The same filtering, handing each pair of outputs to tail(i, outputA,
  // outputB) in sample order instead of storing it (see
  // cvcl::processCascadePairThen).
  template <typename Tail>
  static void processTogetherThen(Equalizer& a, Buffer& blockA, Equalizer& b, Buffer& blockB, Tail&& tail) {
    cvcl::processCascadePairThen(*a.highpassFilter_, *a.lowpassFilter_, blockA.data(), *b.highpassFilter_,
                                 *b.lowpassFilter_, blockB.data(), blockA.size(), tail);
  }

 private:
  std::unique_ptr<cvcl::BiquadCoefficientGenerator> highpassGenerator_;
  std::unique_ptr<cvcl::BiquadProcessor> highpassFilter_;
  std::unique_ptr<cvcl::BiquadCoefficientGenerator> lowpassGenerator_;
  std::unique_ptr<cvcl::BiquadProcessor> lowpassFilter_;
};

// Output gain that glides over 10 ms to each new level, starting at unity.
class LevelProcessor final : public ILevelProcessor {
 public:
  LevelProcessor(float sampleRate, uint64_t blockSize);

  // Advances the gain by a whole block; a buffer longer than the block
  // fails with std::out_of_range (Buffer::multiply).
  void process(Buffer& buffer) override;
  void setLevel(float decibels) override;

  // While the gain is not moving, the one process scales every sample of a
  // block of up to blockSize samples by; false while it moves.
  bool settledGain(float& gain) const;

 private:
  std::unique_ptr<cvcl::RampGenerator> ramp_;
  Buffer gains_;
};

}  // namespace corvx::kestrel::engine
