#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cvcl/BiquadCoefficientGenerator.h"
#include "cvcl/BiquadProcessor.h"
#include "cvcl/SignalFunctions.h"

namespace corvx::cvcl {
namespace {

std::unique_ptr<BiquadProcessor> makeProcessor(const BiquadCoefficients& c) {
  return std::unique_ptr<BiquadProcessor>(createBiquadProcessor(c.b0, c.b1, c.b2, c.a1, c.a2));
}

std::vector<float> noise(std::size_t length) {
  std::vector<float> signal(length);
  uint64_t state = 99;
  for (float& sample : signal) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    sample = static_cast<float>(state >> 40) / 8388608.0f - 1.0f;
  }
  return signal;
}

// The difference equation itself, in double precision.
std::vector<double> directForm(const BiquadCoefficients& c, const std::vector<float>& x) {
  std::vector<double> y(x.size());
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (std::size_t n = 0; n < x.size(); ++n) {
    y[n] = c.b0 * double(x[n]) + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
    x2 = x1;
    x1 = x[n];
    y2 = y1;
    y1 = y[n];
  }
  return y;
}

BiquadCoefficients generated(int type, float frequency, float gain, float q) {
  return std::unique_ptr<BiquadCoefficientGenerator>(
             createBiquadCoefficientGenerator(type, 48000.0, frequency, gain, q))
      ->getCoefficients();
}

struct FilterCase {
  std::string name;
  BiquadCoefficients coefficients;
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class BiquadFiltering : public ::testing::TestWithParam<FilterCase> {};

// 39 samples: nine passes of four and a remainder of three.
TEST_P(BiquadFiltering, FollowsTheDifferenceEquation) {
  const BiquadCoefficients& c = GetParam().coefficients;
  const std::vector<float> input = noise(39);
  const std::vector<double> expected = directForm(c, input);
  std::vector<float> output = input;
  processChannel(*makeProcessor(c), output.data(), output.size());
  for (std::size_t n = 0; n < input.size(); ++n) {
    EXPECT_NEAR(output[n], expected[n], 1e-5 * (1.0 + std::fabs(expected[n]))) << "sample " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Filters, BiquadFiltering,
                         ::testing::Values(FilterCase{"Identity", {1.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
                                           FilterCase{"OneSampleDelay", {0.0f, 1.0f, 0.0f, 0.0f, 0.0f}},
                                           FilterCase{"TwoSampleDelay", {0.0f, 0.0f, 1.0f, 0.0f, 0.0f}},
                                           FilterCase{"FeedbackOnly", {1.0f, 0.0f, 0.0f, -0.5f, 0.25f}},
                                           FilterCase{"Lowpass", generated(2, 2000.0f, 0.0f, 0.8f)},
                                           FilterCase{"ResonantPeak", generated(0, 500.0f, 12.0f, 8.0f)}),
                         [](const ::testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

TEST(BiquadProcessor, IdentityLeavesTheSignalUntouched) {
  const std::vector<float> input = noise(13);
  std::vector<float> output = input;
  processChannel(*makeProcessor({1.0f, 0.0f, 0.0f, 0.0f, 0.0f}), output.data(), output.size());
  EXPECT_EQ(output, input);
}

// The four-at-a-time loop and the single-sample loop must compute the same
// thing, and the state must carry over between calls.
TEST(BiquadProcessor, BlockSizesDoNotChangeTheResult) {
  const BiquadCoefficients c = generated(0, 800.0f, -9.0f, 2.0f);
  const std::vector<float> input = noise(100);
  std::vector<float> whole = input;
  processChannel(*makeProcessor(c), whole.data(), whole.size());

  const std::vector<std::vector<std::size_t>> splits = {{1}, {3}, {4}, {5, 0, 7}, {8, 1, 2}};
  for (const auto& sizes : splits) {
    auto processor = makeProcessor(c);
    std::vector<float> pieces = input;
    for (std::size_t offset = 0, i = 0; offset < pieces.size(); i = (i + 1) % sizes.size()) {
      const std::size_t count = std::min(sizes[i], pieces.size() - offset);
      processChannel(*processor, pieces.data() + offset, count);
      offset += count;
    }
    EXPECT_EQ(pieces, whole) << "first block size " << sizes[0];
  }
}

// Dyadic coefficients keep every value exact. After an impulse the first
// filter leaves z1 = 0.25 and z2 = -0.125 behind. The next filter (poles
// +-0.5j) outputs z1 at once and rings it out as 0.25 * 0.5^n * cos(n * 90 deg);
// the old z2 would have made its second output -0.125.
TEST(BiquadProcessor, RingsItsMemoryOutOnTheNewPolesAfterACoefficientChange) {
  auto processor = makeProcessor({0.5f, 0.25f, 0.125f, -0.5f, 0.25f});
  std::vector<float> first{1.0f, 0.0f};
  processChannel(*processor, first.data(), first.size());
  EXPECT_EQ(first, (std::vector<float>{0.5f, 0.5f}));

  setProcessorCoefficients(*processor, 1.0f, 0.0f, 0.0f, 0.0f, 0.25f);
  std::vector<float> second(5, 0.0f);
  processChannel(*processor, second.data(), second.size());
  EXPECT_EQ(second, (std::vector<float>{0.25f, 0.0f, -0.0625f, 0.0f, 0.015625f}));
}

// Loading the coefficients in force again, as a re-application of every
// parameter does, must leave the output bit for bit as it was.
TEST(BiquadProcessor, TheSameCoefficientsAgainChangeNothing) {
  const BiquadCoefficients c = generated(2, 300.0f, 0.0f, 0.8f);
  const std::vector<float> input = noise(64);
  std::vector<float> uninterrupted = input;
  processChannel(*makeProcessor(c), uninterrupted.data(), uninterrupted.size());

  auto processor = makeProcessor(c);
  std::vector<float> reloaded = input;
  processChannel(*processor, reloaded.data(), 32);
  processor->setCoefficients(c);
  processChannel(*processor, reloaded.data() + 32, 32);
  EXPECT_EQ(reloaded, uninterrupted);
}

// Full-scale input through a high-pass and a low-pass retuned at random
// between 20 Hz and 20 kHz every 64 samples. Kept as they were, the two state
// values turned a retune to a low corner into peaks of several hundred; held
// steady, these filters peak near 2 on such input.
TEST(BiquadProcessor, RetuningNeverMakesTheFilterRingLouderThanItsInput) {
  for (int type : {1, 2}) {
    std::unique_ptr<BiquadCoefficientGenerator> generator(
        createBiquadCoefficientGenerator(type, 48000.0, 1000.0f, 0.0f, 0.8f));
    auto processor = makeProcessor(generator->getCoefficients());
    std::vector<float> block = noise(64);
    uint64_t state = 5;
    float peak = 0.0f;
    for (int retune = 0; retune < 4000; ++retune) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      generator->setFrequency(20.0f * std::pow(1000.0f, static_cast<float>(state >> 40) / 16777216.0f));
      processor->setCoefficients(generator->getCoefficients());
      for (std::size_t i = 0; i < block.size(); ++i) block[i] = ((state >> (i % 32)) & 1) != 0 ? 1.0f : -1.0f;
      processChannel(*processor, block.data(), block.size());
      for (float sample : block) peak = std::max(peak, std::fabs(sample));
    }
    EXPECT_LT(peak, 3.0f) << "filter type " << type;
  }
}

TEST(BiquadProcessor, AnEmptyBlockChangesNothing) {
  auto processor = makeProcessor({0.5f, 0.25f, 0.125f, -0.5f, 0.25f});
  std::vector<float> impulse{1.0f};
  processChannel(*processor, impulse.data(), 1);
  processChannel(*processor, nullptr, 0);
  std::vector<float> next{0.0f};
  processChannel(*processor, next.data(), 1);
  EXPECT_EQ(next[0], 0.5f);
}

// The cascade's bits are those of the two filters in turn, across blocks of
// any size, and each filter's memory carries on where the cascade left it.
TEST(BiquadCascade, GivesTheBitsOfBothFiltersInTurn) {
  const BiquadCoefficients highpass = generated(1, 50.0f, 0.0f, 0.8f);
  const BiquadCoefficients lowpass = generated(2, 3000.0f, 0.0f, 0.8f);
  const std::vector<float> input = noise(300);
  auto first = makeProcessor(highpass);
  auto second = makeProcessor(lowpass);
  std::vector<float> expected = input;
  processChannel(*first, expected.data(), expected.size());
  processChannel(*second, expected.data(), expected.size());

  for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{64}}) {
    auto cascadeFirst = makeProcessor(highpass);
    auto cascadeSecond = makeProcessor(lowpass);
    std::vector<float> output = input;
    processCascade(*cascadeFirst, *cascadeSecond, output.data(), 0);
    const std::size_t split = output.size() - 10;
    for (std::size_t offset = 0; offset < split; offset += std::min(piece, split - offset))
      processCascade(*cascadeFirst, *cascadeSecond, output.data() + offset, std::min(piece, split - offset));
    processChannel(*cascadeFirst, output.data() + split, 10);
    processChannel(*cascadeSecond, output.data() + split, 10);
    EXPECT_EQ(output, expected) << "blocks of " << piece;
  }
}

// Two channels in step give each channel's cascade bits, with each filter's
// memory carried on; the channels' filters differ, so a lane mixed up shows.
TEST(BiquadCascade, TwoChannelsInStepGiveEachChannelsBits) {
  const BiquadCoefficients highpassA = generated(1, 50.0f, 0.0f, 0.8f);
  const BiquadCoefficients lowpassA = generated(2, 3000.0f, 0.0f, 0.8f);
  const BiquadCoefficients highpassB = generated(1, 700.0f, 0.0f, 0.8f);
  const BiquadCoefficients lowpassB = generated(2, 9000.0f, 0.0f, 2.0f);
  std::vector<float> inputB = noise(300);
  std::reverse(inputB.begin(), inputB.end());
  const std::vector<float> inputA = noise(300);
  auto expect = [](const BiquadCoefficients& hp, const BiquadCoefficients& lp, std::vector<float> x) {
    auto first = makeProcessor(hp);
    auto second = makeProcessor(lp);
    processChannel(*first, x.data(), x.size());
    processChannel(*second, x.data(), x.size());
    return x;
  };
  const std::vector<float> expectedA = expect(highpassA, lowpassA, inputA);
  const std::vector<float> expectedB = expect(highpassB, lowpassB, inputB);

  for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{64}}) {
    auto firstA = makeProcessor(highpassA);
    auto secondA = makeProcessor(lowpassA);
    auto firstB = makeProcessor(highpassB);
    auto secondB = makeProcessor(lowpassB);
    std::vector<float> a = inputA;
    std::vector<float> b = inputB;
    processCascadePair(*firstA, *secondA, a.data(), *firstB, *secondB, b.data(), 0);
    const std::size_t split = a.size() - 10;
    for (std::size_t offset = 0; offset < split; offset += std::min(piece, split - offset)) {
      const std::size_t count = std::min(piece, split - offset);
      processCascadePair(*firstA, *secondA, a.data() + offset, *firstB, *secondB, b.data() + offset, count);
    }
    processCascade(*firstA, *secondA, a.data() + split, 10);
    processCascade(*firstB, *secondB, b.data() + split, 10);
    EXPECT_EQ(a, expectedA) << "blocks of " << piece;
    EXPECT_EQ(b, expectedB) << "blocks of " << piece;
  }
}

}  // namespace
}  // namespace corvx::cvcl
