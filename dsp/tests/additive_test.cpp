/*
 * Checks a five-harmonic tone generator in two ways: against a plain sum of sines within a small
 * error bound, and bit for bit between the builds for different instruction sets. Most tests
 * create a handle, set its harmonics and let a block of phases be overwritten in place by samples,
 * which are then compared with the reference formula. The build tests bypass the handle and call
 * the synthesis functions directly, with and without an envelope. Silence and enveloped output are
 * compared by their bits, because a float comparison would accept -0 for 0 and reject equal NaNs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "additive/dispatch.h"
#include "common/cpu.h"
#include "kernel_test_support.h"

namespace orvo::dsp::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using Amplitudes = std::array<float, 5>;

// The tone as defined in single precision, written plainly: one angle per
// harmonic, each a single product of the fundamental's angle, summed from 0 in
// harmonic order.
float reference_tone(float phase, const Amplitudes& amplitudes) {
  // Both limits belong to the cycle, and -0 passes as it is not less than 0. NaN fails both
  // comparisons, so it reaches the sines and comes out as NaN.
  if (phase < 0.0f || phase > 1.0f) return 0.0f;
  // The angle of the fundamental: a phase of 0.25 gives 0.5 times pi, the crest of the sine.
  const float a = (phase + phase) * 3.1415927f;
  float sum = 0.0f;
  for (int k = 0; k < 5; ++k) sum = sum + std::sin(a * static_cast<float>(k + 1)) * amplitudes[k];
  return sum;
}

// The kernel may differ from the plain definition by 1e-6 for amplitudes up
// to 1 (9.5e-7 at worst, with all five harmonics at full strength); the
// difference grows with the largest amplitude. Without its corrections for the
// rounding of a·3 and a·5 it would not stay within this.
constexpr float kBound = 1e-6f;

// The bound never drops below kBound, since the largest amplitude is counted as at least 1. A mix
// whose strongest harmonic is -2 is allowed 2e-6, one that peaks at 0.3 still 1e-6.
float tolerance(const Amplitudes& amplitudes) {
  float largest = 1.0f;
  for (float amplitude : amplitudes) largest = std::max(largest, std::fabs(amplitude));
  return kBound * largest;
}

constexpr Amplitudes kFundamental = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f};

// Writes all five harmonics, zeros included: a new handle already sounds its fundamental, which
// would otherwise leak into mixes that leave it out.
Owned<Additive> make_additive_with(const Amplitudes& amplitudes) {
  auto additive = make_additive();
  for (uint64_t i = 0; i < 5; ++i) additive_set_harmonic(additive.get(), i, amplitudes[i]);
  return additive;
}

// The kernel overwrites its input, so the phases are taken by value: the caller's vector survives
// and can be matched with the output afterwards.
std::vector<float> synthesise(Additive* additive, std::vector<float> phases) {
  additive_process(additive, phases.data(), phases.size());
  return phases;
}

float synthesise_one(Additive* additive, float phase) { return synthesise(additive, {phase})[0]; }

// Stricter than ==: it tells 0 from -0, so a silent sample has to be positive zero.
bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(AdditiveTone, FundamentalAloneByDefault) {
  auto additive = make_additive();
  EXPECT_EQ(synthesise_one(additive.get(), 0.0f), 0.0f);
  EXPECT_NEAR(synthesise_one(additive.get(), 0.25f), 1.0f, kBound);
  EXPECT_NEAR(synthesise_one(additive.get(), 0.75f), -1.0f, kBound);
}

// At phase 0.125 the second harmonic has gone through 2 * 0.125 = 0.25 of its own cycle, its
// crest; at 0.25 it crosses zero and at 0.375 it is at its trough.
TEST(AdditiveTone, SecondHarmonicRunsTwiceAsFast) {
  auto additive = make_additive_with({0, 1, 0, 0, 0});
  EXPECT_NEAR(synthesise_one(additive.get(), 0.125f), 1.0f, kBound);
  EXPECT_NEAR(synthesise_one(additive.get(), 0.25f), 0.0f, kBound);
  EXPECT_NEAR(synthesise_one(additive.get(), 0.375f), -1.0f, kBound);
}

// --- Phase range -----------------------------------------------------------

struct RangeCase {
  const char* name;
  float phase;
  // False means that the output must be exactly +0, not merely close to it.
  bool synthesised;
};

class AdditiveRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(AdditiveRange, PhasesOutsideZeroToOneAreSilent) {
  const RangeCase c = GetParam();
  const Amplitudes amplitudes = {1.0f, 0.5f, 0.25f, 0.125f, 0.0625f};
  auto additive = make_additive_with(amplitudes);
  const float out = synthesise_one(additive.get(), c.phase);
  if (c.synthesised) {
    EXPECT_NEAR(out, reference_tone(c.phase, amplitudes), tolerance(amplitudes));
  } else {
    EXPECT_TRUE(same_bits(out, 0.0f)) << out;
  }
}

// The neighbours of 0 and 1 pin each limit to a single float. The negative denormal must still
// count as below zero, so a comparison that treats denormals as zero would fail that case.
INSTANTIATE_TEST_SUITE_P(
    Phases, AdditiveRange,
    ::testing::Values(RangeCase{"Zero", 0.0f, true}, RangeCase{"MinusZero", -0.0f, true}, RangeCase{"One", 1.0f, true},
                      RangeCase{"JustBelowOne", std::nextafter(1.0f, 0.0f), true},
                      RangeCase{"SmallestPositive", std::numeric_limits<float>::denorm_min(), true},
                      RangeCase{"JustBelowZero", -std::numeric_limits<float>::denorm_min(), false},
                      RangeCase{"MinusTenth", -0.1f, false},
                      RangeCase{"JustAboveOne", std::nextafter(1.0f, 2.0f), false},
                      RangeCase{"OnePointOne", 1.1f, false}, RangeCase{"PlusInfinity", kInf, false},
                      RangeCase{"MinusInfinity", -kInf, false}, RangeCase{"RampOvershoot", 1.5f, false},
                      RangeCase{"Huge", 3e38f, false}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

// The single-precision 2 pi is not a whole cycle, so a phase of 1 gives a tiny
// tone, not the silence of a phase beyond the cycle.
TEST(AdditiveRangeEdge, PhaseOfOneIsSynthesisedNotSilenced) {
  auto additive = make_additive();
  const float out = synthesise_one(additive.get(), 1.0f);
  EXPECT_NE(out, 0.0f);
  // Single-precision 2 pi exceeds the true value by about 1.7e-7, and the sine there is about as
  // large. The usual 1e-6 bound would accept 0 here, hence the tighter one.
  EXPECT_NEAR(out, std::sin(2.0f * 3.1415927f), 1e-8f);
}

// Also when no harmonic is set, and when only the fundamental is.
TEST(AdditiveRangeEdge, NaNPhaseGivesNaN) {
  // With all amplitudes at zero the result must still be NaN, as NaN times 0 is NaN. A shortcut
  // that writes 0 when there are no harmonics would break this.
  for (const Amplitudes& amplitudes :
       {kFundamental, Amplitudes{0, 0, 0, 0, 0}, Amplitudes{0.3f, 0, 0, 0, 0.2f}, Amplitudes{0, 0.5f, 0.5f, 0, 0}}) {
    auto additive = make_additive_with(amplitudes);
    EXPECT_TRUE(std::isnan(synthesise_one(additive.get(), kNaN))) << amplitudes[0] << " " << amplitudes[4];
  }
}

// --- Tone against the plain definition ---------------------------------------

class AdditiveAccuracy : public ::testing::TestWithParam<Amplitudes> {};

TEST_P(AdditiveAccuracy, StaysWithinToleranceOfThePlainSinglePrecisionSum) {
  const Amplitudes amplitudes = GetParam();
  auto additive = make_additive_with(amplitudes);

  std::vector<float> phases;
  constexpr int kSteps = 1 << 17;
  // The step count is a power of two, so these quotients are exact floats, and the inclusive end
  // adds a phase of exactly 1.
  for (int i = 0; i <= kSteps; ++i) phases.push_back(static_cast<float>(i) / static_cast<float>(kSteps));
  // Both ends of the cycle, float by float.
  float low = 0.0f;
  float high = 1.0f;
  for (int i = 0; i < 2000; ++i) {
    low = std::nextafter(low, 1.0f);
    high = std::nextafter(high, 0.0f);
    phases.push_back(low);
    phases.push_back(high);
  }
  Lcg random(21);
  // Draws can leave the cycle: -1 would give -0.1 and 1 would give 1.1. The loop below expects
  // silence for those.
  for (int i = 0; i < 20000; ++i) phases.push_back(0.5f + 0.6f * random.bipolar());

  const std::vector<float> out = synthesise(additive.get(), phases);
  const float allowed = tolerance(amplitudes);
  for (std::size_t i = 0; i < phases.size(); ++i) {
    const float expected = reference_tone(phases[i], amplitudes);
    if (phases[i] < 0.0f || phases[i] > 1.0f) {
      ASSERT_TRUE(same_bits(out[i], 0.0f)) << "phase " << phases[i] << ": " << out[i];
      continue;
    }
    ASSERT_NEAR(out[i], expected, allowed) << "phase " << phases[i];
  }
}

// Each highest non-zero harmonic from 1 to 5 at least once, with all signs.
INSTANTIATE_TEST_SUITE_P(Mixes, AdditiveAccuracy,
                         ::testing::Values(kFundamental, Amplitudes{0.8f, 0.4f, 0.3f, 0.2f, 0.1f},
                                           Amplitudes{1, 1, 1, 1, 1}, Amplitudes{1, -1, 1, -1, 1},
                                           Amplitudes{-1, 1, 1, -1, -1}, Amplitudes{0, 0, 0, 0, 1},
                                           Amplitudes{0, 1, 0, 0, 0}, Amplitudes{0.5f, 0, 1, 0, 0},
                                           Amplitudes{1, 1, 1, 1, 0}, Amplitudes{-0.5f, 1.7f, 0.33f, -2.0f, 0.01f},
                                           Amplitudes{0, 0, 0, 0, 0}));

// --- Harmonic index --------------------------------------------------------

class AdditiveHarmonicIndex : public ::testing::TestWithParam<uint64_t> {};

TEST_P(AdditiveHarmonicIndex, EachIndexBelowFiveSetsItsOwnHarmonic) {
  const uint64_t index = GetParam();
  Amplitudes amplitudes = {0, 0, 0, 0, 0};
  amplitudes[index] = 0.7f;
  auto additive = make_additive_with(amplitudes);
  for (float phase : {0.03f, 0.1f, 0.2f, 0.37f, 0.61f, 0.9f}) {
    const float a = (phase + phase) * 3.1415927f;
    // The expected value holds a single sine, so a value stored under the wrong index shows up.
    // For index 1 at phase 0.1 it is about 0.67, while the fundamental would give about 0.41.
    EXPECT_NEAR(synthesise_one(additive.get(), phase), 0.0f + std::sin(a * static_cast<float>(index + 1)) * 0.7f,
                kBound)
        << "phase " << phase;
  }
}

INSTANTIATE_TEST_SUITE_P(Indices, AdditiveHarmonicIndex, ::testing::Values(0, 1, 2, 3, 4));

TEST(AdditiveHarmonicIndexOutOfRange, IsIgnored) {
  const Amplitudes amplitudes = {0.9f, 0.1f, 0.2f, 0.3f, 0.4f};
  auto additive = make_additive_with(amplitudes);
  // The large indices catch narrowing: 2^32 cut to 32 bits would be 0 and set the fundamental to
  // 100, and UINT64_MAX read as signed would be -1.
  for (uint64_t index : {uint64_t{5}, uint64_t{6}, uint64_t{64}, uint64_t{1} << 32, UINT64_MAX})
    additive_set_harmonic(additive.get(), index, 100.0f);
  for (float phase : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f})
    EXPECT_NEAR(synthesise_one(additive.get(), phase), reference_tone(phase, amplitudes), tolerance(amplitudes))
        << phase;
}

TEST(AdditiveHarmonicIndexInRange, LastValueWins) {
  auto additive = make_additive();
  additive_set_harmonic(additive.get(), 2, 5.0f);
  additive_set_harmonic(additive.get(), 2, 0.25f);
  // Clears the fundamental a new handle starts with, which also shows that a zero is stored like
  // any other value.
  additive_set_harmonic(additive.get(), 0, 0.0f);
  const Amplitudes expected = {0, 0, 0.25f, 0, 0};
  for (float phase : {0.05f, 0.1f, 0.3f})
    EXPECT_NEAR(synthesise_one(additive.get(), phase), reference_tone(phase, expected), kBound) << phase;
}

using Synthesis = void (*)(const float*, int, float*, uint64_t, const Envelope*);

struct Build {
  const char* name;
  // Asked before synthesise is called, because running instructions the processor lacks would end
  // the whole test program.
  bool (*runs)();
  Synthesis synthesise;
};

// GoogleTest finds this by argument type and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const Build& build, std::ostream* out) { *out << build.name; }

class AdditiveBuilds : public ::testing::TestWithParam<Build> {};

// Every instruction set's build gives the baseline's bits, for every harmonic
// count, over phases inside, at and outside [0, 1], NaN included, and over
// block lengths and starts that leave every size of remainder after the
// widest vectors (16 samples) and the narrower ones the compiler adds behind.
// With an envelope, the samples and the copy both hold the baseline's tone
// times the gain, and nothing outside the block changes.
TEST_P(AdditiveBuilds, GiveTheBitsOfTheBaseline) {
  const Build& build = GetParam();
  if (!build.runs()) GTEST_SKIP() << "no " << build.name << " on this processor";
  Lcg random(5);
  // The longest block from the last start ends at 3 + 4093 = 4096, which leaves three elements
  // behind it to reveal a write past the end.
  std::vector<float> phases(4099);
  std::vector<float> gains(phases.size());
  for (std::size_t i = 0; i < phases.size(); ++i) {
    // Ordinary draws from -1 to 1 map to phases from -1 to 1.4, so silent and sounding samples mix
    // within one vector. Index 0 matches both remainders and becomes NaN.
    phases[i] = i % 97 == 0 ? kNaN : (i % 89 == 0 ? kInf : 1.2f * random.bipolar() + 0.2f);
    gains[i] = i % 83 == 0 ? kNaN : 2.0f * random.bipolar();
  }
  phases[1] = 0.0f;
  phases[2] = 1.0f;
  const Amplitudes amplitudes{0.9f, -0.6f, 0.45f, 0.3f, 1.7f};
  // Lengths 0 to 33 cover the empty block and all remainders up to two full vectors of 16 plus
  // one; 4093 is 255 vectors and 13 samples.
  std::vector<std::size_t> lengths(34);
  for (std::size_t n = 0; n < lengths.size(); ++n) lengths[n] = n;
  lengths.insert(lengths.end(), {47, 512, 4093});
  const std::vector<float> untouched(phases.size(), -3.0f);
  for (int harmonics = 1; harmonics <= 5; ++harmonics) {
    for (std::size_t start : {0, 1, 3}) {
      for (std::size_t length : lengths) {
        std::vector<float> baseline = phases;
        synthesise_baseline(amplitudes.data(), harmonics, baseline.data() + start, length, nullptr);
        std::vector<float> shaped = phases;
        std::vector<float> expectedCopy = untouched;
        // Starts from the baseline's plain output, so the enveloped form is checked against a
        // separate multiplication. Elements outside the block keep their phases, and the copy
        // keeps its filler.
        for (std::size_t i = start; i < start + length; ++i) shaped[i] = expectedCopy[i] = baseline[i] * gains[i];

        std::vector<float> plain = phases;
        build.synthesise(amplitudes.data(), harmonics, plain.data() + start, length, nullptr);
        std::vector<float> enveloped = phases;
        std::vector<float> copy = untouched;
        // Both pointers are shifted by the same start as the samples, so that a gain stays paired
        // with its sample.
        const Envelope envelope{gains.data() + start, copy.data() + start};
        build.synthesise(amplitudes.data(), harmonics, enveloped.data() + start, length, &envelope);
        // Whole buffers are compared, not just the block, so a stray write before or after it
        // fails too.
        const std::size_t bytes = phases.size() * sizeof(float);
        EXPECT_EQ(std::memcmp(baseline.data(), plain.data(), bytes), 0)
            << harmonics << " harmonics, " << length << " samples from " << start;
        EXPECT_EQ(std::memcmp(shaped.data(), enveloped.data(), bytes), 0)
            << "enveloped, " << harmonics << " harmonics, " << length << " samples from " << start;
        EXPECT_EQ(std::memcmp(expectedCopy.data(), copy.data(), bytes), 0)
            << "copy, " << harmonics << " harmonics, " << length << " samples from " << start;
      }
    }
  }
}

std::vector<Build> builds() {
  // The baseline is listed as well: its plain run repeats the reference, but its enveloped run is
  // a real check.
  std::vector<Build> found{{"Baseline", [] { return true; }, synthesise_baseline}};
#if defined(ORVO_DSP_AVX2)
  // The macro decides whether this build exists to link against; whether the processor can run it
  // is asked later, in the test.
  found.push_back({"AVX2", avx2_runs, synthesise_avx2});
#endif
#if defined(ORVO_DSP_AVX512)
  found.push_back({"AVX512", avx512_runs, synthesise_avx512});
#endif
  return found;
}

INSTANTIATE_TEST_SUITE_P(InstructionSets, AdditiveBuilds, ::testing::ValuesIn(builds()),
                         [](const ::testing::TestParamInfo<Build>& info) { return std::string(info.param.name); });

// The kernel's enveloped form is its plain form times the envelope.
TEST(AdditiveEnveloped, IsThePlainToneTimesTheEnvelopeInBothBlocks) {
  auto additive = make_additive_with({0.5f, 0.25f, 0.0f, 0.125f, 0.0f});
  const std::vector<float> phases{0.0f, 0.1f, 0.37f, 0.5f, 0.99f, 1.0f, -0.2f, kNaN, 0.25f};
  const std::vector<float> envelope{1.0f, 0.5f, -2.0f, 0.0f, 3.0f, 1.0f, 4.0f, 1.0f, kNaN};
  const std::vector<float> tone = synthesise(additive.get(), phases);
  std::vector<float> samples = phases;
  // The filler shows up any element of the copy that the kernel leaves unwritten.
  std::vector<float> copy(phases.size(), -1.0f);
  additive_process_enveloped(additive.get(), samples.data(), envelope.data(), copy.data(), samples.size());
  for (std::size_t i = 0; i < phases.size(); ++i) {
    const float expected = tone[i] * envelope[i];
    // Two of the products are NaN, one from the phase and one from the gain, and EXPECT_EQ on the
    // floats would fail for them.
    EXPECT_EQ(std::memcmp(&samples[i], &expected, sizeof expected), 0) << i;
    EXPECT_EQ(std::memcmp(&copy[i], &expected, sizeof expected), 0) << i;
  }
}

}  // namespace
}  // namespace orvo::dsp::test
