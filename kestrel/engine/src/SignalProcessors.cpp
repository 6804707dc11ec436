/*
 * Holds the dry/wet crossfade, the highpass and lowpass equalizer and the output level of the
 * chain; they work in place on the caller's buffer. Crossfade position and level move to a new
 * target through a ramp. While a ramp moves, a value is computed per sample; once it has settled,
 * one value serves the whole block and the ramp is not run. Callers can ask for that settled value
 * and do the mixing themselves.
 */
#include "kestrel/engine/SignalProcessors.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "cvcl/SignalFunctions.h"

namespace corvx::kestrel::engine {

namespace {

constexpr int64_t kRampTimeMs = 10;
constexpr float kFilterQ = 0.8f;
constexpr float kInitialHighpassHz = 50.0f;
constexpr float kInitialLowpassHz = 20000.0f;

// The caller owns the filter, which starts with the generator's present coefficients.
std::unique_ptr<cvcl::BiquadProcessor> filterFor(const cvcl::IBiquadCoefficientGenerator& generator) {
  const cvcl::BiquadCoefficients c = cvcl::computeCoefficients(generator);
  return std::unique_ptr<cvcl::BiquadProcessor>(cvcl::createBiquadProcessor(c.b0, c.b1, c.b2, c.a1, c.a2));
}

// The frequency has to be set before the coefficients are computed from it. The filter object
// stays and only its coefficients are replaced.
void retune(cvcl::IBiquadCoefficientGenerator& generator, cvcl::IBiquadProcessor& filter, float hz) {
  cvcl::setFilterFrequency(generator, hz);
  const cvcl::BiquadCoefficients c = cvcl::computeCoefficients(generator);
  cvcl::setProcessorCoefficients(filter, c.b0, c.b1, c.b2, c.a1, c.a2);
}

// Once the ramp has settled every sample shares one angle, and its sine and
// cosine are the only costly part of the mix. The weights are computed
// exactly as equalPowerCrossfade computes them per sample, so both give the
// same bits.
XFaderProcessor::Weights weightsAt(float position) {
  constexpr float kHalfPi = 1.5707964f;
  // Maps -1..1 to 0..pi/2, and positions outside to the nearer end. Position 0 gives pi/4, where
  // sine and cosine are both about 0.707, so the squares of the two weights add up to 1.
  const float angle = ((std::clamp(position, -1.0f, 1.0f) + 1.0f) * 0.5f) * kHalfPi;
  return {position, std::sin(angle), std::cos(angle)};
}

}  // namespace

XFaderProcessor::XFaderProcessor(float sampleRate, uint64_t blockSize)
    : positions_(blockSize, 0.0f),
      ramp_(cvcl::createRampGenerator(kRampTimeMs, 0.0f, sampleRate)),
      weights_(weightsAt(0.0f)) {}

void XFaderProcessor::process(Buffer& wet, const Buffer& dry) {
  const uint64_t n = wet.size();
  // positions_ holds one entry per sample of a block, so wet may be shorter than blockSize but not
  // longer. dry may be longer than wet; its surplus is ignored.
  if (n > positions_.size() || dry.size() < n) throw std::out_of_range("index exceeds the buffer capacity");
  // The ramp path reads position[0], which needs at least one sample.
  if (n == 0) return;
  if (const Weights* const weights = settledWeights()) {
    mixAt(weights->position, wet, dry);
    return;
  }

  float* const position = positions_.data();
  cvcl::processChannel(*ramp_, position, n);
  // The last block of a ramp may already hold one position throughout.
  const float first = position[0];
  // Stays 0 only if each later position equals the first. A block of one sample counts as not
  // moving.
  int moving = 0;
  for (uint64_t i = 1; i < n; ++i) moving |= position[i] != first;
  if (moving != 0) {
    cvcl::equalPowerCrossfade(wet.data(), dry.data(), position, n);
  } else {
    mixAt(first, wet, dry);
  }
}

void XFaderProcessor::setPosition(float position) { cvcl::setTarget(*ramp_, position); }

// Returns nullptr while the ramp moves. The result points into weights_, which a later call may
// overwrite.
const XFaderProcessor::Weights* XFaderProcessor::settledWeights() {
  if (!ramp_->isSettled()) return nullptr;
  const float position = ramp_->getCurrent();
  if (!(weights_.position == position)) weights_ = weightsAt(position);
  return &weights_;
}

// A settled position keeps its weights from block to block.
void XFaderProcessor::mixAt(float position, Buffer& wet, const Buffer& dry) {
  if (!(weights_.position == position)) weights_ = weightsAt(position);
  const float dryWeight = weights_.dry;
  const float wetWeight = weights_.wet;
  float* const w = wet.data();
  const float* const d = dry.data();
  for (uint64_t i = 0; i < wet.size(); ++i) w[i] = dryWeight * d[i] + wetWeight * w[i];
}

// Each filter's generator is kept, so that a later change of frequency can work out new
// coefficients from it.
Equalizer::Equalizer(float sampleRate)
    : highpassGenerator_(cvcl::createBiquadCoefficientGenerator(static_cast<int>(cvcl::BiquadFilterType::Highpass),
                                                                sampleRate, kInitialHighpassHz, 0.0f, kFilterQ)),
      highpassFilter_(filterFor(*highpassGenerator_)),
      lowpassGenerator_(cvcl::createBiquadCoefficientGenerator(static_cast<int>(cvcl::BiquadFilterType::Lowpass),
                                                               sampleRate, kInitialLowpassHz, 0.0f, kFilterQ)),
      lowpassFilter_(filterFor(*lowpassGenerator_)) {}

void Equalizer::process(Buffer& buffer) {
  cvcl::processCascade(*highpassFilter_, *lowpassFilter_, buffer.data(), buffer.size());
}

void Equalizer::processTogether(Equalizer& a, Buffer& blockA, Equalizer& b, Buffer& blockB) {
  // One sample count drives both cascades, so the blocks have to be equally long.
  if (blockA.size() != blockB.size()) throw std::out_of_range("trying to copy buffer with different sizes");
  cvcl::processCascadePair(*a.highpassFilter_, *a.lowpassFilter_, blockA.data(), *b.highpassFilter_, *b.lowpassFilter_,
                           blockB.data(), blockA.size());
}

void Equalizer::setHighpassFrequency(float hz) { retune(*highpassGenerator_, *highpassFilter_, hz); }

void Equalizer::setLowpassFrequency(float hz) { retune(*lowpassGenerator_, *lowpassFilter_, hz); }

// The ramp starts at gain 1, so the signal passes unchanged until setLevel is called.
LevelProcessor::LevelProcessor(float sampleRate, uint64_t blockSize)
    : ramp_(cvcl::createRampGenerator(kRampTimeMs, 1.0f, sampleRate)), gains_(blockSize, 1.0f) {}

void LevelProcessor::process(Buffer& buffer) {
  // A settled ramp would fill the gains with one value: the block is scaled
  // by it directly.
  if (ramp_->isSettled() && buffer.size() <= gains_.size()) {
    const float gain = ramp_->getCurrent();
    float* const x = buffer.data();
    for (uint64_t i = 0; i < buffer.size(); ++i) x[i] *= gain;
    return;
  }
  cvcl::processChannel(*ramp_, gains_.data(), gains_.size());
  buffer.multiply(gains_);
}

// On false, gain is left as the caller had it.
bool LevelProcessor::settledGain(float& gain) const {
  if (!ramp_->isSettled()) return false;
  gain = ramp_->getCurrent();
  return true;
}

// The ramp runs on linear gain, not on decibels: 0 dB becomes 1 and -6.02 dB about 0.5.
void LevelProcessor::setLevel(float decibels) { cvcl::setTarget(*ramp_, cvcl::decibelsToGain(decibels)); }

}  // namespace corvx::kestrel::engine
