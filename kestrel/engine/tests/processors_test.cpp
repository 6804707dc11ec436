/*
 * Checks the engine's in-place audio processors against a second computation of the same result:
 * kernels driven through their C functions, references assembled from cvcl pieces, or a closed
 * formula. Test signals are cut into blocks, so state carried from one block to the next is part
 * of what is compared. Ramps and filters advance with the samples they process, so both sides must
 * get the same samples and must change settings at the same block boundary. Comparisons are exact
 * where both sides do the same arithmetic and use a tolerance where the expected number is a
 * rounded decimal.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "orvo/testing/SameBits.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cvcl/BiquadCoefficientGenerator.h"
#include "cvcl/BiquadProcessor.h"
#include "cvcl/RampGenerator.h"
#include "cvcl/SignalFunctions.h"
#include "dsp/kernels.h"
#include "kestrel/engine/Buffer.h"
#include "kestrel/engine/KernelProcessors.h"
#include "kestrel/engine/SignalProcessors.h"

namespace corvx::kestrel::engine {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

constexpr float kSampleRate = 48000.0f;
// 10 ms in single precision meets the rate as 0.0099999998 s: 479 samples.
constexpr uint64_t kRampSamples = 479;
constexpr double kPi = 3.14159265358979323846;

// A 110 Hz tone with a little deterministic noise, so that kernels and filters
// see something like audio.
std::vector<float> audio(std::size_t length, uint64_t seed = 1) {
  std::vector<float> signal(length);
  uint64_t state = seed;
  for (std::size_t i = 0; i < length; ++i) {
    // Unsigned overflow wraps modulo 2^64, so a seed gives the same noise sequence on each run.
    // The crossfade test uses seeds 3 and 4 to make its wet and dry signals differ.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The shift keeps the top 24 bits, which a float holds exactly. Dividing 0..16777215 by
    // 8388608 and subtracting 1 gives noise from -1 up to just below 1, so the whole signal stays
    // within about 0.55 of zero.
    const float noise = static_cast<float>(state >> 40) / 8388608.0f - 1.0f;
    signal[i] =
        0.5f * static_cast<float>(std::sin(2.0 * kPi * 110.0 / 48000.0 * static_cast<double>(i))) + 0.05f * noise;
  }
  return signal;
}

using orvo::testing::sameBits;

// Runs process over the signal in blocks of blockSize (the last one shorter).
template <typename Process>
std::vector<float> inBlocks(std::vector<float> signal, std::size_t blockSize, Process process) {
  // With 20000 samples and blocks of 512 this makes 39 full blocks and a last one of 32. An empty
  // signal makes no call at all, and a blockSize of 0 would never end the loop.
  for (std::size_t offset = 0; offset < signal.size(); offset += blockSize) {
    // The Buffer points into this function's own copy of the signal, so processing changes what is
    // returned and leaves the caller's vector as it was. It needs a name because the callbacks
    // take a non-const reference.
    Buffer block(signal.data() + offset, std::min(blockSize, signal.size() - offset));
    process(block);
  }
  return signal;
}

// --- Kernel wrappers ---------------------------------------------------------

// A wrapper with its setters applied, and the same settings applied straight
// to a kernel. Distinct values per setter make a setter that reaches the wrong
// kernel function change the output.
struct KernelCase {
  std::string name;
  // Factories instead of finished objects: each test run builds its own processor, kernel and
  // signal, so no state leaks between runs.
  std::function<std::unique_ptr<IProcessor>()> wrapped;
  std::function<std::function<void(float*, uint64_t)>()> direct;
  std::function<std::vector<float>()> signal;
};

// GoogleTest finds this by argument-dependent lookup and prints the name where it would otherwise
// dump the bytes of the struct.
void PrintTo(const KernelCase& c, std::ostream* os) { *os << c.name; }

// Turns a kernel and its two C functions into one callable that owns the kernel. std::function
// needs a copyable target, hence the shared_ptr: copies share one kernel and its state, and
// release runs once, when the last copy goes.
template <typename Kernel>
std::function<void(float*, uint64_t)> owning(Kernel* kernel, void (*process)(Kernel*, float*, uint64_t),
                                             void (*release)(Kernel*)) {
  std::shared_ptr<Kernel> shared(kernel, release);
  return [shared, process](float* samples, uint64_t count) { process(shared.get(), samples, count); };
}

// Input for the kernels that are driven by the output of ZeroXProcessor. The processor sits behind
// a shared_ptr because a lambda's by-value captures are const inside its body, while process must
// advance the state that lasts across all the blocks.
std::vector<float> triggers() {
  return inBlocks(audio(20000), 512,
                  [zerox = std::make_shared<ZeroXProcessor>(1024)](Buffer& b) { zerox->process(b); });
}

// A sawtooth with a period of 300 samples that climbs from -0.1 to 299 / 200 - 0.1 = 1.395, so
// each full period has values below 0 and above 1. As 300 does not divide 512, the jumps fall at
// changing places in the blocks.
std::vector<float> phases() {
  std::vector<float> signal(20000);
  for (std::size_t i = 0; i < signal.size(); ++i) signal[i] = static_cast<float>(i % 300) / 200.0f - 0.1f;
  return signal;
}

// Each entry must keep its two sides in step: a setting changed in the wrapped factory needs the
// same value in the direct one, or the bit comparison fails.
std::vector<KernelCase> kernelCases() {
  return {
      {"ZeroX",
       [] {
         auto p = std::make_unique<ZeroXProcessor>(700);
         p->setSkip(2);
         p->setMinLength(30);
         return p;
       },
       [] {
         ZeroX* k = zerox_new(700);
         zerox_set_skip(k, 2);
         zerox_set_min_length(k, 30);
         return owning(k, zerox_process, zerox_free);
       },
       [] { return audio(20000); }},
      {"Additive",
       [] {
         auto p = std::make_unique<AdditiveProcessor>();
         // Harmonics 0 to 4 get 0.9, 0.75, 0.6, 0.45 and 0.3. Both sides use the same float
         // expression, so the values agree to the last bit.
         for (uint64_t i = 0; i < 5; ++i) p->setHarmonic(i, 0.9f - 0.15f * static_cast<float>(i));
         // Index 5 is set on the wrapper alone. The direct side has no counterpart, so the outputs
         // match only if this call leaves the sound unchanged.
         p->setHarmonic(5, 1.0f);
         return p;
       },
       [] {
         Additive* k = additive_new();
         for (uint64_t i = 0; i < 5; ++i) additive_set_harmonic(k, i, 0.9f - 0.15f * static_cast<float>(i));
         return owning(k, additive_process, additive_free);
       },
       phases},
      {"Phasor",
       [] {
         // The 8 has no counterpart in phasor_new, and the test sends blocks of up to 512 samples,
         // so equality also requires that this argument does not affect the output. The same goes
         // for the Hold entry.
         auto p = std::make_unique<PhasorProcessor>(8);
         p->setDutyCycle(0.35f);
         return p;
       },
       [] {
         Phasor* k = phasor_new();
         phasor_set_duty_cycle(k, 0.35f);
         return owning(k, phasor_process, phasor_free);
       },
       triggers},
      {"Hold",
       [] {
         auto p = std::make_unique<HoldProcessor>(8);
         p->setThreshold(0.45f);
         p->setBoost(0.3f);
         p->setGate(0.1f);
         return p;
       },
       [] {
         Hold* k = hold_new();
         hold_set_threshold(k, 0.45f);
         hold_set_boost(k, 0.3f);
         hold_set_gate(k, 0.1f);
         return owning(k, hold_process, hold_free);
       },
       triggers},
      {"Delay", [] { return std::make_unique<DelayProcessor>(333); },
       [] { return owning(delay_new(333), delay_process, delay_free); }, [] { return audio(5000); }},
  };
}

class KernelProcessorForwarding : public ::testing::TestWithParam<KernelCase> {};

TEST_P(KernelProcessorForwarding, GivesTheKernelsOutputBlockByBlock) {
  const KernelCase& c = GetParam();
  const std::unique_ptr<IProcessor> wrapped = c.wrapped();
  const auto direct = c.direct();
  const std::vector<float> signal = c.signal();
  // inBlocks copies the signal, so the wrapper and the kernel start from identical input even
  // though both write in place. The block division is the same too.
  const std::vector<float> viaWrapper = inBlocks(signal, 512, [&](Buffer& b) { wrapped->process(b); });
  const std::vector<float> viaKernel = inBlocks(signal, 512, [&](Buffer& b) { direct(b.data(), b.size()); });
  EXPECT_TRUE(sameBits(viaWrapper, viaKernel));
}

// The last argument names each test after its case. GoogleTest accepts only unique names made of
// letters, digits and underscores, which a new entry in kernelCases must respect.
INSTANTIATE_TEST_SUITE_P(Kinds, KernelProcessorForwarding, ::testing::ValuesIn(kernelCases()),
                         [](const ::testing::TestParamInfo<KernelCase>& info) { return info.param.name; });

// The kernel itself would stop the program.
TEST(ZeroXProcessorTimeout, ZeroIsRefusedWithAnException) {
  EXPECT_THAT([] { ZeroXProcessor processor(0); },
              ThrowsMessage<std::invalid_argument>(StrEq("timeout has to be longer than 0")));
}

// The envelope's product goes to the block and the copy alike, and blocks of
// unequal length are refused before the kernel could read or write past one.
TEST(AdditiveProcessorEnveloped, IsTheToneTimesTheEnvelopeInBothAndRefusesUnequalBlocks) {
  AdditiveProcessor processor;
  processor.setHarmonic(2, 0.5f);
  std::vector<float> phases(100);
  std::vector<float> gains(100);
  for (std::size_t i = 0; i < phases.size(); ++i) {
    // Phases run from 0 to exactly 1 at i = 99. Gains fall from 1 through 0 at i = 50 to -0.98, so
    // a zero and negative gains are covered as well.
    phases[i] = static_cast<float>(i) / 99.0f;
    gains[i] = 1.0f - static_cast<float>(i) / 50.0f;
  }
  std::vector<float> expected = phases;
  Buffer tone(expected.data(), expected.size());
  // The same processor later runs processEnveloped on the same phases. The expectation therefore
  // relies on the tone depending on the phases and harmonics alone, not on blocks processed
  // before.
  processor.process(tone);
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] *= gains[i];

  std::vector<float> samples = phases;
  // Filled with -1 so that a copy left unwritten shows up in the comparison.
  std::vector<float> copy(phases.size(), -1.0f);
  Buffer block(samples.data(), samples.size());
  const Buffer envelope(gains.data(), gains.size());
  Buffer kept(copy.data(), copy.size());
  processor.processEnveloped(block, envelope, kept);
  EXPECT_TRUE(sameBits(samples, expected));
  EXPECT_TRUE(sameBits(copy, expected));

  // One sample short, 99 against 100, is the smallest mismatch. The envelope and the copy are
  // shortened in turn so that each check is reached on its own.
  const Buffer shortEnvelope(gains.data(), gains.size() - 1);
  Buffer shortCopy(copy.data(), copy.size() - 1);
  std::vector<float> untouched = phases;
  Buffer again(untouched.data(), untouched.size());
  const auto refused =
      ThrowsMessage<std::invalid_argument>(StrEq("the envelope and the copy must be as long as the block"));
  EXPECT_THAT([&] { processor.processEnveloped(again, shortEnvelope, kept); }, refused);
  EXPECT_THAT([&] { processor.processEnveloped(again, envelope, shortCopy); }, refused);
  // Both refusals must come before the first write: a block that was partly processed and then
  // rejected would differ here.
  EXPECT_TRUE(sameBits(untouched, phases));
}

TEST(DelayProcessorLength, DelaysByItsLength) {
  DelayProcessor delay(3);
  // With a delay of 3 the output opens with three zeros, then gives 1 and 2. The samples 3, 4 and
  // 5 would only come out with the next block.
  std::vector<float> block = {1, 2, 3, 4, 5};
  Buffer view(block.data(), block.size());
  delay.process(view);
  EXPECT_EQ(block, (std::vector<float>{0, 0, 0, 1, 2}));
}

// --- Crossfade -----------------------------------------------------------------

// The mix as equalPowerCrossfade defines it, fed by a ramp of its own.
class CrossfadeReference {
 public:
  explicit CrossfadeReference(uint64_t blockSize) : positions_(blockSize), ramp_(10, 0.0f, kSampleRate) {}

  void setPosition(float position) { ramp_.setTarget(position); }

  // Overwrites wet with the mix. The ramp first writes one position per sample, so wet must not be
  // longer than the blockSize given to the constructor, and dry must be at least as long as wet.
  // Each call moves the ramp on by wet.size() samples, so no block may be left out.
  void process(std::vector<float>& wet, const std::vector<float>& dry) {
    cvcl::processChannel(ramp_, positions_.data(), wet.size());
    cvcl::equalPowerCrossfade(wet.data(), dry.data(), positions_.data(), wet.size());
  }

 private:
  std::vector<float> positions_;
  cvcl::RampGenerator ramp_;
};

// Maps position -1..1 to an angle from 0 to a quarter turn: -1 gives wet alone, 0 gives both at
// about 0.7071, and 1 gives dry. Results are compared with EXPECT_EQ, so regrouping these float
// operations could break the tests by a last bit.
float mixAt(float position, float wet, float dry) {
  const float angle = ((position + 1.0f) * 0.5f) * 1.5707964f;
  return std::sin(angle) * dry + std::cos(angle) * wet;
}

// The target takes effect after the step's own blocks, so the first step runs at the starting
// position and the last step's target is set with no block following it.
struct CrossfadeStep {
  uint64_t blocks;  // blocks to run before the next target
  float target;
};

struct CrossfadeCase {
  std::string name;
  uint64_t blockSize;
  std::vector<uint64_t> lengths;  // of the wet blocks, repeated
  std::vector<CrossfadeStep> steps;
};

void PrintTo(const CrossfadeCase& c, std::ostream* os) { *os << c.name; }

class XFaderProcessorMix : public ::testing::TestWithParam<CrossfadeCase> {};

// Settled blocks take a shortcut; moving, settling and settled blocks must all
// give the bits of the per-sample mix.
TEST_P(XFaderProcessorMix, EqualsTheEqualPowerCrossfadeBitForBit) {
  const CrossfadeCase& c = GetParam();
  XFaderProcessor xfader(kSampleRate, c.blockSize);
  CrossfadeReference reference(c.blockSize);
  const std::vector<float> wetSignal = audio(40000, 3);
  const std::vector<float> drySignal = audio(40000, 4);

  std::size_t offset = 0;
  uint64_t call = 0;
  for (const CrossfadeStep& step : c.steps) {
    for (uint64_t b = 0; b < step.blocks; ++b, ++call) {
      // The call counter runs on across steps, so the lengths do not restart with a new target.
      // For {100, 1, 37}, call 5 is the second block of 37.
      const std::size_t n = c.lengths[call % c.lengths.size()];
      // Stops a case that asks for more than the 40000 prepared samples before the iterators below
      // would pass the end.
      ASSERT_LE(offset + n, wetSignal.size());
      std::vector<float> wet(wetSignal.begin() + offset, wetSignal.begin() + offset + n);
      std::vector<float> dry(drySignal.begin() + offset, drySignal.begin() + offset + n);
      std::vector<float> expected = wet;
      reference.process(expected, dry);
      Buffer wetView(wet.data(), wet.size());
      const Buffer dryView(dry.data(), dry.size());
      xfader.process(wetView, dryView);
      ASSERT_TRUE(sameBits(wet, expected)) << "block " << call;
      offset += n;
    }
    // Both sides get the target between the same two blocks, even if it equals the current one.
    // Setting it at different blocks would shift one ramp against the other.
    xfader.setPosition(step.target);
    reference.setPosition(step.target);
  }
}

// In ShortBlocks the target 2.0 is followed by ten blocks with 415 samples in total, fewer than
// the 479 of a ramp, so that case ends while still moving. In RetargetMidRamp the move to 1.0 is
// cut off after 256 samples, and the final move to 0.3 ends in the fourth of its eight blocks.
INSTANTIATE_TEST_SUITE_P(
    Ramps, XFaderProcessorMix,
    ::testing::Values(
        CrossfadeCase{"FreshThenFullyDryThenWet", 512, {512}, {{3, 1.0f}, {3, -1.0f}, {3, 0.25f}, {3, 0.25f}}},
        // The ramp of 479 samples ends inside the second block of 256.
        CrossfadeCase{"RampEndsInsideABlock", 256, {256}, {{1, 1.0f}, {4, -0.5f}, {1, 0.5f}, {4, 0.0f}}},
        CrossfadeCase{"ShortBlocks", 512, {100, 1, 37}, {{5, -1.0f}, {40, 1.0f}, {40, 2.0f}, {10, -3.0f}}},
        // A new target while the ramp still moves.
        CrossfadeCase{"RetargetMidRamp", 128, {128}, {{1, 1.0f}, {2, -1.0f}, {1, 0.3f}, {8, 0.3f}}}),
    [](const ::testing::TestParamInfo<CrossfadeCase>& info) { return info.param.name; });

// No position is set, so this pins the starting position at 0. The exact check ties the result to
// the formula, the loose one to the plain number 0.7071.
TEST(XFaderProcessorPosition, FreshMixesBothSignalsAtEqualPower) {
  XFaderProcessor xfader(kSampleRate, 4);
  std::vector<float> wet = {1.0f, 0.5f, -0.25f, 0.0f};
  std::vector<float> dry = {0.0f, 0.5f, 1.0f, -1.0f};
  const std::vector<float> wetBefore = wet;
  Buffer wetView(wet.data(), wet.size());
  const Buffer dryView(dry.data(), dry.size());
  xfader.process(wetView, dryView);
  for (std::size_t i = 0; i < wet.size(); ++i) {
    EXPECT_EQ(wet[i], mixAt(0.0f, wetBefore[i], dry[i]));
    EXPECT_NEAR(wet[i], 0.70710678f * (wetBefore[i] + dry[i]), 1e-6f);
  }
}

// The weights are rounded decimals for the tolerance check; the exact check uses mixAt.
struct SettledCase {
  float position;
  float dryWeight;  // about
  float wetWeight;  // about
};

class XFaderProcessorSettled : public ::testing::TestWithParam<SettledCase> {};

TEST_P(XFaderProcessorSettled, GivesTheEndWeightsOnce10MsHavePassed) {
  const SettledCase c = GetParam();
  XFaderProcessor xfader(kSampleRate, kRampSamples);
  // This silent block is exactly as long as the ramp and only serves to use it up. One sample
  // fewer and the measured block would start before the end position is reached.
  std::vector<float> wet(kRampSamples, 0.0f);
  std::vector<float> dry(kRampSamples, 0.0f);
  Buffer wetView(wet.data(), wet.size());
  const Buffer dryView(dry.data(), dry.size());
  xfader.setPosition(c.position);
  xfader.process(wetView, dryView);

  wet = {1.0f, 0.0f, 0.5f};
  dry = {0.0f, 1.0f, -0.5f};
  const std::vector<float> wetBefore = wet;
  // The assignments above shrink the vectors from 479 samples to 3, so the earlier buffers no
  // longer describe them and new ones are needed.
  Buffer shortWet(wet.data(), wet.size());
  const Buffer shortDry(dry.data(), dry.size());
  xfader.process(shortWet, shortDry);
  for (std::size_t i = 0; i < wet.size(); ++i) {
    EXPECT_EQ(wet[i], mixAt(c.position, wetBefore[i], dry[i]));
    EXPECT_NEAR(wet[i], c.dryWeight * dry[i] + c.wetWeight * wetBefore[i], 1e-7f);
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, XFaderProcessorSettled,
                         ::testing::Values(SettledCase{1.0f, 1.0f, -4.37e-8f}, SettledCase{-1.0f, 0.0f, 1.0f},
                                           SettledCase{0.0f, 0.70710678f, 0.70710678f}));

TEST(XFaderProcessorPosition, FullyDryKeepsTheProcessedSignalAtMinus4Point4E8) {
  XFaderProcessor xfader(kSampleRate, 512);
  std::vector<float> wet(512, 1.0f);
  std::vector<float> dry(512, 0.0f);
  xfader.setPosition(1.0f);
  // The ramp ends at sample 479 of the first block, so the second runs at the final position
  // throughout. Wet is refilled each time because process overwrites it; with dry at zero, the
  // output is then the wet weight itself.
  for (int block = 0; block < 2; ++block) {
    std::fill(wet.begin(), wet.end(), 1.0f);
    Buffer wetView(wet.data(), wet.size());
    const Buffer dryView(dry.data(), dry.size());
    xfader.process(wetView, dryView);
  }
  // The float 1.5707964 lies about 4.37e-8 above half of pi, so its cosine is a tiny negative
  // number and not zero. A shortcut that simply copied the dry signal would fail here.
  EXPECT_EQ(wet.back(), std::cos(1.5707964f));
  EXPECT_NEAR(wet.back(), -4.371139e-8f, 1e-12f);
}

TEST(XFaderProcessorSizes, RefusesAWetBlockLongerThanItsBlockOrADryBlockShorterThanWet) {
  XFaderProcessor xfader(kSampleRate, 4);
  std::vector<float> wet(5, 0.25f);
  std::vector<float> dry(5, 1.0f);
  // Five samples against a block size of 4, with a dry block that is long enough, so only the wet
  // length can be the cause. The second call has a wet block that fits and a dry block one sample
  // short.
  Buffer longWet(wet.data(), 5);
  const Buffer dryView(dry.data(), 5);
  EXPECT_THROW(xfader.process(longWet, dryView), std::out_of_range);
  Buffer wetView(wet.data(), 4);
  const Buffer shortDry(dry.data(), 3);
  EXPECT_THROW(xfader.process(wetView, shortDry), std::out_of_range);
  // Checked after both calls: a refused block must not have been mixed even in part.
  EXPECT_EQ(wet, std::vector<float>(5, 0.25f));
}

// --- Equalizer -----------------------------------------------------------------

// High-pass then low-pass from the common library's pieces, with filter memory
// kept across coefficient changes.
class EqualizerReference {
 public:
  EqualizerReference()
      : highpassGenerator_(cvcl::createBiquadCoefficientGenerator(1, kSampleRate, 50.0f, 0.0f, 0.8f)),
        lowpassGenerator_(cvcl::createBiquadCoefficientGenerator(2, kSampleRate, 20000.0f, 0.0f, 0.8f)),
        highpass_(highpassGenerator_->getCoefficients()),
        lowpass_(lowpassGenerator_->getCoefficients()) {}

  // Changing the generator does not reach the filter by itself; the new coefficients must be
  // handed over. They go into the existing processor, since building a new one would drop its
  // memory.
  void setHighpassFrequency(float hz) {
    highpassGenerator_->setFrequency(hz);
    highpass_.setCoefficients(highpassGenerator_->getCoefficients());
  }
  void setLowpassFrequency(float hz) {
    lowpassGenerator_->setFrequency(hz);
    lowpass_.setCoefficients(lowpassGenerator_->getCoefficients());
  }
  // The order matters for the bit comparison: float rounding differs if the low-pass runs first.
  void process(Buffer& block) {
    cvcl::processChannel(highpass_, block.data(), block.size());
    cvcl::processChannel(lowpass_, block.data(), block.size());
  }

 private:
  // The generators must stay declared before the processors. Members are initialized in
  // declaration order, and the processors read their first coefficients from the generators.
  std::unique_ptr<cvcl::BiquadCoefficientGenerator> highpassGenerator_;
  std::unique_ptr<cvcl::BiquadCoefficientGenerator> lowpassGenerator_;
  cvcl::BiquadProcessor highpass_;
  cvcl::BiquadProcessor lowpass_;
};

// Retunes the high-pass after four blocks and the low-pass after eight.
template <typename Filters>
std::vector<float> throughRetunedFilters(Filters& filters, const std::vector<float>& signal) {
  std::size_t block = 0;
  // The counter is captured by reference and raised after the checks, so the changes land just
  // before samples 2048 and 4096. With 12 blocks, each of the three settings is heard for four of
  // them.
  return inBlocks(signal, 512, [&](Buffer& b) {
    if (block == 4) filters.setHighpassFrequency(400.0f);
    if (block == 8) filters.setLowpassFrequency(900.0f);
    ++block;
    filters.process(b);
  });
}

TEST(EqualizerFilters, StartAt50HzAnd20kHzAndRetuneWithoutLosingTheirMemory) {
  const std::vector<float> signal = audio(12 * 512, 7);
  Equalizer equalizer(kSampleRate);
  EqualizerReference reference;
  EXPECT_TRUE(sameBits(throughRetunedFilters(equalizer, signal), throughRetunedFilters(reference, signal)));
}

// A reset on retuning would turn silence after a step into silence at once.
TEST(EqualizerFilters, SilenceRightAfterRetuningStillRingsOut) {
  // A fresh equalizer for each pass keeps the two filters apart, so that only one of them is
  // retuned before the silence.
  for (bool highpass : {true, false}) {
    Equalizer equalizer(kSampleRate);
    std::vector<float> step(256, 1.0f);
    Buffer stepView(step.data(), step.size());
    equalizer.process(stepView);
    if (highpass) {
      equalizer.setHighpassFrequency(120.0f);
    } else {
      equalizer.setLowpassFrequency(3000.0f);
    }
    std::vector<float> silence(8, 0.0f);
    Buffer silenceView(silence.data(), silence.size());
    equalizer.process(silenceView);
    // The input is zero, so a nonzero first sample can only come from filter memory that survived
    // the retuning.
    EXPECT_NE(silence[0], 0.0f) << (highpass ? "high-pass" : "low-pass");
  }
}

TEST(EqualizerFilters, HighpassRemovesALowToneThatItLetsThroughWhenLowered) {
  const auto rmsAfter = [](float highpassHz) {
    Equalizer equalizer(kSampleRate);
    equalizer.setHighpassFrequency(highpassHz);
    std::vector<float> tone(48000);
    for (std::size_t i = 0; i < tone.size(); ++i)
      tone[i] = static_cast<float>(std::sin(2.0 * kPi * 40.0 / 48000.0 * static_cast<double>(i)));
    tone = inBlocks(tone, 512, [&](Buffer& b) { equalizer.process(b); });
    double sum = 0.0;
    // Skips the first half second, where the filter is still settling. The other 24000 samples
    // hold exactly 20 periods of the 40 Hz tone, so an unfiltered full-scale sine would give an
    // RMS of 0.7071.
    for (std::size_t i = 24000; i < tone.size(); ++i) sum += static_cast<double>(tone[i]) * tone[i];
    return std::sqrt(sum / 24000.0);
  };
  EXPECT_NEAR(rmsAfter(20.0f), 0.7071, 0.05);
  EXPECT_LT(rmsAfter(1000.0f), 0.01);
}

// --- Output level ---------------------------------------------------------------

TEST(LevelProcessorGain, StartsAtUnity) {
  LevelProcessor level(kSampleRate, 512);
  const std::vector<float> signal = audio(512);
  // No level has been set, so each sample must come back unchanged from the first one on, with no
  // fade-in.
  const std::vector<float> out = inBlocks(signal, 512, [&](Buffer& b) { level.process(b); });
  EXPECT_TRUE(sameBits(out, signal));
}

struct GainCase {
  float decibels;
  float gain;  // about
};

class LevelProcessorTarget : public ::testing::TestWithParam<GainCase> {};

TEST_P(LevelProcessorTarget, GlidesOver10MsToTheDecibelGain) {
  const GainCase c = GetParam();
  LevelProcessor level(kSampleRate, 512);
  level.setLevel(c.decibels);
  // With an input of ones the output is the gain itself, sample by sample. The 1536 samples cover
  // the ramp of 479 and two whole blocks after it.
  std::vector<float> ones(3 * 512, 1.0f);
  ones = inBlocks(ones, 512, [&](Buffer& b) { level.process(b); });

  const float target = cvcl::decibelsToGain(c.decibels);
  EXPECT_NEAR(target, c.gain, c.gain * 1e-3f);
  // The ramp counts its last sample in: index 478, the 479th sample, already has the exact target.
  EXPECT_EQ(ones[kRampSamples - 1], target);
  for (std::size_t i = kRampSamples; i < ones.size(); ++i) ASSERT_EQ(ones[i], target) << i;
  // On the way, between unity and the target, moving by equal steps.
  const float step = ones[1] - ones[0];
  // Without this check an output that never moved would pass the equal-step loop below, as all its
  // differences would be zero.
  EXPECT_NE(step, 0.0f);
  // Stops at index 477 and leaves out the last step, which lands exactly on the target and may
  // differ slightly from the others. At 12 dB a step is about 2.981 / 479 = 0.0062; the added 1e-7
  // allows for float rounding in the subtraction.
  for (std::size_t i = 1; i + 1 < kRampSamples; ++i)
    ASSERT_NEAR(ones[i] - ones[i - 1], step, std::fabs(step) * 1e-2f + 1e-7f) << i;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelProcessorTarget,
                         ::testing::Values(GainCase{-96.0f, 1.585e-5f}, GainCase{12.0f, 3.981f},
                                           GainCase{-6.0f, 0.5012f}));

TEST(LevelProcessorSizes, ABlockLongerThanTheGainsFails) {
  LevelProcessor level(kSampleRate, 4);
  std::vector<float> block(5, 1.0f);
  Buffer view(block.data(), block.size());
  // Five samples against room for four gains must end in an exception, so callers may not pass
  // blocks longer than the size given to the constructor.
  EXPECT_THROW(level.process(view), std::out_of_range);
}

}  // namespace
}  // namespace corvx::kestrel::engine
