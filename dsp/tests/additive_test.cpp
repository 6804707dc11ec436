#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "kernel_test_support.h"

namespace orvo::dsp::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using Amplitudes = std::array<float, 5>;

// The tone as defined in single precision: one angle per harmonic, each a
// single product of the fundamental's angle, summed from 0 in harmonic order.
float reference_tone(float phase, const Amplitudes& amplitudes) {
  if (phase < 0.0f || phase > 1.0f) return 0.0f;
  const float a = (phase + phase) * 3.1415927f;
  float sum = 0.0f;
  for (int k = 0; k < 5; ++k) sum = sum + std::sin(a * static_cast<float>(k + 1)) * amplitudes[k];
  return sum;
}

Owned<Additive> make_additive_with(const Amplitudes& amplitudes) {
  auto additive = make_additive();
  for (uint64_t i = 0; i < 5; ++i) additive_set_harmonic(additive.get(), i, amplitudes[i]);
  return additive;
}

std::vector<float> synthesise(Additive* additive, std::vector<float> phases) {
  additive_process(additive, phases.data(), phases.size());
  return phases;
}

float synthesise_one(Additive* additive, float phase) { return synthesise(additive, {phase})[0]; }

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(AdditiveTone, FundamentalAloneByDefault) {
  auto additive = make_additive();
  EXPECT_EQ(synthesise_one(additive.get(), 0.0f), 0.0f);
  EXPECT_EQ(synthesise_one(additive.get(), 0.25f), 1.0f);
  EXPECT_EQ(synthesise_one(additive.get(), 0.75f), -1.0f);
}

TEST(AdditiveTone, SecondHarmonicRunsTwiceAsFast) {
  auto additive = make_additive_with({0, 1, 0, 0, 0});
  const float at_quarter = synthesise_one(additive.get(), 0.25f);
  EXPECT_EQ(at_quarter, std::sin(3.1415927f));  // sin(pi) in single precision
  EXPECT_NEAR(at_quarter, 0.0f, 1e-6f);
  EXPECT_EQ(synthesise_one(additive.get(), 0.125f), 1.0f);
}

// --- Phase range -----------------------------------------------------------

struct RangeCase {
  const char* name;
  float phase;
  bool synthesised;
};

class AdditiveRange : public ::testing::TestWithParam<RangeCase> {};

// Every harmonic is present so that a synthesised phase of 1 is told apart
// from silence: the single-precision 2 pi is not a whole cycle.
TEST_P(AdditiveRange, PhasesOutsideZeroToOneAreSilent) {
  const RangeCase c = GetParam();
  const Amplitudes amplitudes = {1.0f, 0.5f, 0.25f, 0.125f, 0.0625f};
  auto additive = make_additive_with(amplitudes);
  const float out = synthesise_one(additive.get(), c.phase);
  if (c.synthesised) {
    EXPECT_TRUE(same_bits(out, reference_tone(c.phase, amplitudes))) << out;
  } else {
    EXPECT_TRUE(same_bits(out, 0.0f)) << out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Phases, AdditiveRange,
    ::testing::Values(RangeCase{"Zero", 0.0f, true}, RangeCase{"MinusZero", -0.0f, true},
                      RangeCase{"One", 1.0f, true}, RangeCase{"JustBelowOne", std::nextafter(1.0f, 0.0f), true},
                      RangeCase{"SmallestPositive", std::numeric_limits<float>::denorm_min(), true},
                      RangeCase{"JustBelowZero", -std::numeric_limits<float>::denorm_min(), false},
                      RangeCase{"MinusTenth", -0.1f, false}, RangeCase{"JustAboveOne", std::nextafter(1.0f, 2.0f), false},
                      RangeCase{"OnePointOne", 1.1f, false}, RangeCase{"PlusInfinity", kInf, false},
                      RangeCase{"MinusInfinity", -kInf, false}, RangeCase{"RampOvershoot", 1.5f, false}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST(AdditiveRangeEdge, PhaseOfOneIsSynthesisedNotSilenced) {
  auto additive = make_additive();
  const float out = synthesise_one(additive.get(), 1.0f);
  EXPECT_NE(out, 0.0f);
  EXPECT_NEAR(out, 0.0f, 1e-6f);
}

TEST(AdditiveRangeEdge, NaNPhaseGivesNaN) {
  auto additive = make_additive();
  EXPECT_TRUE(std::isnan(synthesise_one(additive.get(), kNaN)));
}

// --- Exact tone ------------------------------------------------------------

class AdditiveExact : public ::testing::TestWithParam<Amplitudes> {};

TEST_P(AdditiveExact, MatchesTheSinglePrecisionSumBitForBit) {
  const Amplitudes amplitudes = GetParam();
  auto additive = make_additive_with(amplitudes);

  std::vector<float> phases;
  for (int i = -16; i <= 1040; ++i) phases.push_back(static_cast<float>(i) / 1024.0f);
  Lcg random(21);
  for (int i = 0; i < 2000; ++i) phases.push_back(0.5f + 0.6f * random.bipolar());

  const std::vector<float> out = synthesise(additive.get(), phases);
  for (std::size_t i = 0; i < phases.size(); ++i) {
    const float expected = reference_tone(phases[i], amplitudes);
    EXPECT_TRUE(same_bits(out[i], expected)) << "phase " << phases[i] << ": " << out[i] << " vs " << expected;
  }
}

INSTANTIATE_TEST_SUITE_P(Mixes, AdditiveExact,
                         ::testing::Values(Amplitudes{1, 0, 0, 0, 0}, Amplitudes{0.8f, 0.4f, 0.3f, 0.2f, 0.1f},
                                           Amplitudes{0, 0, 0, 0, 1}, Amplitudes{-0.5f, 1.7f, 0.33f, -2.0f, 0.01f},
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
    EXPECT_EQ(synthesise_one(additive.get(), phase), 0.0f + std::sin(a * static_cast<float>(index + 1)) * 0.7f)
        << "phase " << phase;
  }
}

INSTANTIATE_TEST_SUITE_P(Indices, AdditiveHarmonicIndex, ::testing::Values(0, 1, 2, 3, 4));

TEST(AdditiveHarmonicIndexOutOfRange, IsIgnored) {
  const Amplitudes amplitudes = {0.9f, 0.1f, 0.2f, 0.3f, 0.4f};
  auto additive = make_additive_with(amplitudes);
  for (uint64_t index : {uint64_t{5}, uint64_t{6}, uint64_t{64}, uint64_t{1} << 32, UINT64_MAX})
    additive_set_harmonic(additive.get(), index, 100.0f);
  for (float phase : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f})
    EXPECT_TRUE(same_bits(synthesise_one(additive.get(), phase), reference_tone(phase, amplitudes))) << phase;
}

TEST(AdditiveHarmonicIndexInRange, LastValueWins) {
  auto additive = make_additive();
  additive_set_harmonic(additive.get(), 2, 5.0f);
  additive_set_harmonic(additive.get(), 2, 0.25f);
  additive_set_harmonic(additive.get(), 0, 0.0f);
  const float phase = 0.1f;
  EXPECT_TRUE(same_bits(synthesise_one(additive.get(), phase), reference_tone(phase, {0, 0, 0.25f, 0, 0})));
}

}  // namespace
}  // namespace orvo::dsp::test
