/*
 * Runs one audio channel through a fixed series of kernels, in place and in whole blocks, behind
 * an adapter that accepts shorter calls. process() queues samples and hands each full block to
 * runChain(), which derives a trigger stream from the delayed input, turns it into a tone with an
 * envelope, filters that and mixes it with a further delayed dry copy. Along the way runChain()
 * copies four taps into snapshot_, which collect() gathers into display frames, and it meters the
 * block after the output gain. The setters act directly on the kernels, filters and ramps, and
 * setParameter() converts host units before calling them.
 */
#include "reference/ReferenceChain.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "cvcl/SignalFunctions.h"

namespace corvx::kestrel::reference {

namespace {

constexpr int kHighpassType = 1;
constexpr int kLowpassType = 2;
constexpr float kFilterQ = 0.8f;
constexpr int64_t kRampMilliseconds = 10;

// Parameter values are truncated to counts; a negative one has no count.
uint64_t toCount(double value) {
  // The negated test refuses NaN as well, which value < 0.0 would let through.
  if (!(value >= 0.0)) throw std::invalid_argument("a count cannot be negative");
  return static_cast<uint64_t>(value);
}

template <typename T>
std::unique_ptr<T> own(T* object) {
  return std::unique_ptr<T>(object);
}

// A filter starts from its settings' coefficients with a clear memory.
std::unique_ptr<cvcl::BiquadProcessor> filterFor(const cvcl::BiquadCoefficientGenerator& settings) {
  const cvcl::BiquadCoefficients c = cvcl::computeCoefficients(settings);
  return own(cvcl::createBiquadProcessor(c.b0, c.b1, c.b2, c.a1, c.a2));
}

// A new frequency keeps the filter's memory.
void retune(cvcl::BiquadCoefficientGenerator& settings, cvcl::BiquadProcessor& filter, float hertz) {
  // The settings object lives as long as the filter, so the type and Q chosen at construction
  // still apply when the coefficients are recomputed.
  cvcl::setFilterFrequency(settings, hertz);
  const cvcl::BiquadCoefficients c = cvcl::computeCoefficients(settings);
  cvcl::setProcessorCoefficients(filter, c.b0, c.b1, c.b2, c.a1, c.a2);
}

// The multiple lets collect() cut D into displaySize whole windows, for example 2048 into 512
// windows of 4 samples. The block limit matches gathered_, which has room for 2 x D samples.
uint64_t checkedAnalysisPeriod(uint64_t analysisPeriod, uint64_t blockSize) {
  if (analysisPeriod == 0 || analysisPeriod % ReferenceChain::displaySize != 0 || blockSize == 0 ||
      blockSize > 2 * analysisPeriod)
    throw std::invalid_argument("no such configuration");
  return analysisPeriod;
}

}  // namespace

ReferenceFrame::ReferenceFrame(uint64_t points)
    : input(points, 0.0f), synthesized(points, 0.0f), output(points, 0.0f), zeroCrossings(points, 0.0f) {}

uint64_t ReferenceChain::analysisPeriodFor(double sampleRate) {
  // The cast drops the fraction before the multiplication: 44100 and 48000 both give 2, hence
  // 2048, and 96000 gives 4, hence 4096. A rate below 22050 gives 0, which the constructor
  // refuses.
  return 1024 * static_cast<uint64_t>(sampleRate / 22050.0);
}

// Members are initialised in the order the class declares them. analysisPeriod_ comes first, so a
// bad configuration throws before any kernel is created, and each filter's settings precede the
// filter built from them. The crossfade starts at 0, the same position as 50 % dry/wet, and the
// output gain at 1.
ReferenceChain::ReferenceChain(uint64_t analysisPeriod, float sampleRate, uint64_t blockSize)
    : analysisPeriod_(checkedAnalysisPeriod(analysisPeriod, blockSize)),
      sampleRate_(sampleRate),
      blockSize_(blockSize),
      zeroX_(zerox_new(analysisPeriod)),
      phasor_(phasor_new()),
      additive_(additive_new()),
      hold_(hold_new()),
      inputDelay_(delay_new(analysisPeriod)),
      dryDelay_(delay_new(analysisPeriod)),
      triggerDelay_(delay_new(analysisPeriod)),
      highpassSettings_(own(cvcl::createBiquadCoefficientGenerator(kHighpassType, sampleRate, 50.0f, 0.0f, kFilterQ))),
      highpass_(filterFor(*highpassSettings_)),
      lowpassSettings_(own(cvcl::createBiquadCoefficientGenerator(kLowpassType, sampleRate, 20000.0f, 0.0f, kFilterQ))),
      lowpass_(filterFor(*lowpassSettings_)),
      crossfadePosition_(own(cvcl::createRampGenerator(kRampMilliseconds, 0.0f, sampleRate))),
      outputGain_(own(cvcl::createRampGenerator(kRampMilliseconds, 1.0f, sampleRate))),
      rms_(own(cvcl::createRmsDetector(cvcl::millisecondsToSamples(sampleRate, 75.0f)))),
      peak_(own(cvcl::createPeakDetector(cvcl::millisecondsToSamples(sampleRate, 1000.0f)))),
      pendingOutput_(blockSize, 0.0f),
      block_(blockSize, 0.0f),
      dry_(blockSize, 0.0f),
      envelope_(blockSize, 0.0f),
      markers_(blockSize, 0.0f),
      positions_(blockSize, 0.0f),
      gains_(blockSize, 0.0f),
      snapshot_(blockSize),
      gathered_(2 * analysisPeriod),
      lastFrame_(displaySize) {}

ReferenceChain::~ReferenceChain() = default;

// Between calls the two queues together hold blockSize_ samples, so there are always count samples
// to hand out. With blocks of 4 and calls of 3, the first call leaves 3 in and 1 out; the second
// runs a block and leaves 2 in and 2 out.
void ReferenceChain::process(float* samples, uint64_t count) {
  if (count > blockSize_) throw std::invalid_argument("a host block longer than the block size");
  pendingInput_.insert(pendingInput_.end(), samples, samples + count);
  // One test is enough: fewer than blockSize_ samples were waiting and at most blockSize_ arrived,
  // so a second full block cannot be there.
  if (pendingInput_.size() >= blockSize_) {
    std::copy(pendingInput_.begin(), pendingInput_.begin() + static_cast<std::ptrdiff_t>(blockSize_), block_.begin());
    pendingInput_.erase(pendingInput_.begin(), pendingInput_.begin() + static_cast<std::ptrdiff_t>(blockSize_));
    runChain(block_);
    pendingOutput_.insert(pendingOutput_.end(), block_.begin(), block_.end());
  }
  std::copy(pendingOutput_.begin(), pendingOutput_.begin() + static_cast<std::ptrdiff_t>(count), samples);
  pendingOutput_.erase(pendingOutput_.begin(), pendingOutput_.begin() + static_cast<std::ptrdiff_t>(count));
}

// Nearly every step overwrites x, so whatever a later step needs is copied out first. No step
// resizes x, which keeps s valid throughout.
void ReferenceChain::runChain(std::vector<float>& x) {
  float* const s = x.data();
  const uint64_t n = x.size();

  delay_process(inputDelay_.get(), s, n);  // the input, D late
  // Taken before the trigger detection overwrites x; the second delay further down works on this
  // copy.
  dry_ = x;
  zerox_process(zeroX_.get(), s, n);  // the trigger stream
  // The trigger stream feeds three paths: the phasor through x, the hold through envelope_ and the
  // display through markers_. Both copies must be made before the phasor replaces the triggers
  // with its ramp.
  envelope_ = x;
  markers_ = x;
  delay_process(triggerDelay_.get(), markers_.data(), n);  // the triggers, D later still
  snapshot_.zeroCrossings = markers_;
  phasor_process(phasor_.get(), s, n);      // the phase ramp
  additive_process(additive_.get(), s, n);  // the tone
  hold_process(hold_.get(), envelope_.data(), n);
  for (uint64_t i = 0; i < n; ++i) x[i] = x[i] * envelope_[i];
  snapshot_.synthesized = x;
  delay_process(dryDelay_.get(), dry_.data(), n);  // the input, 2 x D late
  snapshot_.input = dry_;
  cvcl::processChannel(*highpass_, s, n);
  cvcl::processChannel(*lowpass_, s, n);
  cvcl::processChannel(*crossfadePosition_, positions_.data(), n);
  // The mix lands in s, so the output tap that follows sees wet and dry together.
  cvcl::equalPowerCrossfade(s, dry_.data(), positions_.data(), n);
  snapshot_.output = x;
  // All four taps must be filled by now, and the gain must still be to come, so the output level
  // changes the meters but not the traces.
  collect();
  cvcl::processChannel(*outputGain_, gains_.data(), n);
  for (uint64_t i = 0; i < n; ++i) x[i] = x[i] * gains_[i];
  cvcl::processChannel(*rms_, s, n);
  level_.rms = cvcl::gainToDecibels(cvcl::getRms(*rms_));
  cvcl::processChannel(*peak_, s, n);
  level_.peak = cvcl::gainToDecibels(cvcl::getPeak(*peak_));
}

// Every D samples the first D gathered samples become a frame: each point is
// the first sample of its window, or for the markers whether any trigger in
// the window is positive. Whatever a block brought beyond D is not shown.
void ReferenceChain::collect() {
  // The constructor's limit keeps this from firing. Blocks of up to D are added to fewer than D
  // samples, and a longer block completes a frame by itself, so collected_ is 0 each time one
  // arrives.
  if (collected_ + blockSize_ > gathered_.input.size()) throw std::logic_error("the frame under way overflows");
  const auto at = static_cast<std::ptrdiff_t>(collected_);
  std::copy(snapshot_.input.begin(), snapshot_.input.end(), gathered_.input.begin() + at);
  std::copy(snapshot_.synthesized.begin(), snapshot_.synthesized.end(), gathered_.synthesized.begin() + at);
  std::copy(snapshot_.output.begin(), snapshot_.output.end(), gathered_.output.begin() + at);
  std::copy(snapshot_.zeroCrossings.begin(), snapshot_.zeroCrossings.end(), gathered_.zeroCrossings.begin() + at);
  collected_ += blockSize_;
  if (collected_ < analysisPeriod_) return;

  const uint64_t window = analysisPeriod_ / displaySize;
  for (uint64_t point = 0; point < displaySize; ++point) {
    const uint64_t first = point * window;
    lastFrame_.input[point] = gathered_.input[first];
    lastFrame_.synthesized[point] = gathered_.synthesized[first];
    lastFrame_.output[point] = gathered_.output[first];
    bool positive = false;
    // With D = 2048 a window is 4 samples, so point 1 covers samples 4 to 7. A trigger at sample 6
    // still marks it, though the other traces read sample 4 alone.
    for (uint64_t i = first; i < first + window; ++i) positive = positive || gathered_.zeroCrossings[i] > 0.0f;
    lastFrame_.zeroCrossings[point] = positive ? 1.0f : 0.0f;
  }
  ++frameCount_;
  // The next frame starts with the next block. With D = 1024 and blocks of 768, a frame completes
  // after 1536 samples and the last 512 are dropped.
  collected_ = 0;
}

// As with the other setters, the change also affects samples already waiting in pendingInput_,
// since they only reach the kernels when their block runs.
void ReferenceChain::setSkip(uint64_t count) { zerox_set_skip(zeroX_.get(), count); }

void ReferenceChain::setMinLength(uint64_t samples) { zerox_set_min_length(zeroX_.get(), samples); }

void ReferenceChain::setHarmonic(uint64_t index, float amplitude) {
  additive_set_harmonic(additive_.get(), index, amplitude);
}

void ReferenceChain::setDutyCycle(float fraction) { phasor_set_duty_cycle(phasor_.get(), fraction); }

void ReferenceChain::setThreshold(float fraction) { hold_set_threshold(hold_.get(), fraction); }

void ReferenceChain::setBoost(float fraction) { hold_set_boost(hold_.get(), fraction); }

void ReferenceChain::setGate(float fraction) { hold_set_gate(hold_.get(), fraction); }

void ReferenceChain::setHighpassFrequency(float hertz) { retune(*highpassSettings_, *highpass_, hertz); }

void ReferenceChain::setLowpassFrequency(float hertz) { retune(*lowpassSettings_, *lowpass_, hertz); }

// 0 % is position +1 (dry alone), 50 % is 0, 100 % is -1 (processed alone).
void ReferenceChain::setDryWet(float percent) { cvcl::setTarget(*crossfadePosition_, -(percent - 50.0f) / 50.0f); }

void ReferenceChain::setOutputLevel(float decibels) { cvcl::setTarget(*outputGain_, cvcl::decibelsToGain(decibels)); }

void ReferenceChain::setParameter(std::string_view id, float value) {
  if (id == "skip") return setSkip(toCount(value));
  // Microseconds become samples in double precision and are then truncated: 1000 at 44100 Hz is
  // 44.1, so 44.
  if (id == "min_length")
    return setMinLength(toCount((static_cast<double>(value) * 0.000001) * static_cast<double>(sampleRate_)));
  // The host counts harmonics from 1 and the kernel from 0, so "harmonic1" sets index 0 and
  // "harmonic5" index 4; "harmonic6" matches nothing and ends in the throw below.
  for (uint64_t harmonic = 0; harmonic < 5; ++harmonic)
    if (id == "harmonic" + std::to_string(harmonic + 1)) return setHarmonic(harmonic, value / 100.0f);
  if (id == "duty_cycle") return setDutyCycle(value / 100.0f);
  if (id == "threshold") return setThreshold(value / 100.0f);
  if (id == "boost") return setBoost(value / 100.0f);
  if (id == "gate") return setGate(value / 100.0f);
  if (id == "highpass") return setHighpassFrequency(value);
  if (id == "lowpass") return setLowpassFrequency(value);
  if (id == "dry_wet") return setDryWet(value);
  if (id == "output_level") return setOutputLevel(value);
  throw std::invalid_argument("no such parameter: " + std::string(id));
}

ReferenceLevel ReferenceChain::level() const { return level_; }

// The reference stays bound to the member, so a later process() call that completes a frame
// changes what the caller sees; copy it to keep a frame.
const ReferenceFrame& ReferenceChain::lastFrame() const { return lastFrame_; }

uint64_t ReferenceChain::frameCount() const { return frameCount_; }

}  // namespace corvx::kestrel::reference
