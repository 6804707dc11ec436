#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "kernel_test_support.h"

namespace orvo::dsp::test {
namespace {

constexpr float kEpsilon = 1e-10f;
constexpr float kInitialPeakMagnitude = 0.00001f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// Long enough that no timeout interferes with a short hand-made signal.
constexpr uint64_t kNoTimeout = uint64_t{1} << 40;

std::vector<float> detect(ZeroX* zerox, std::vector<float> samples) {
  zerox_process(zerox, samples.data(), samples.size());
  return samples;
}

std::vector<std::size_t> indices_of(const std::vector<float>& out, float value) {
  std::vector<std::size_t> result;
  for (std::size_t i = 0; i < out.size(); ++i)
    if (out[i] == value) result.push_back(i);
  return result;
}

// --- Timeout ---------------------------------------------------------------

class ZeroXSilenceTimeout : public ::testing::TestWithParam<uint64_t> {};

TEST_P(ZeroXSilenceTimeout, EmitsMinusOneOnEveryTimeoutthSample) {
  const uint64_t timeout = GetParam();
  auto zerox = make_zerox(timeout);
  const std::vector<float> out = detect(zerox.get(), std::vector<float>(5 * timeout + 3, 0.0f));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float expected = (i + 1) % timeout == 0 ? -1.0f : 0.0f;
    EXPECT_EQ(out[i], expected) << "sample " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Timeouts, ZeroXSilenceTimeout, ::testing::Values(1, 2, 3, 7, 64, 1024));

// With timeout 1 the timeout fires on every sample and wins over any trigger.
TEST(ZeroXTimeout, TimeoutOfOneGivesMinusOneEverywhereEvenOnCrossings) {
  const std::vector<std::vector<float>> signals = {
      {0.5f, -0.5f, 0.5f, -0.5f, 0.25f, -1.0f},
      {0.0f, 0.0f, 0.0f},
      {1.0f, 2.0f, -3.0f, kNaN, kInf, -kInf, 1e-12f},
  };
  for (const auto& signal : signals) {
    auto zerox = make_zerox(1);
    const std::vector<float> out = detect(zerox.get(), signal);
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], -1.0f) << "sample " << i;
  }
}

// A trigger restarts the timeout: the next -1 comes timeout - 1 samples later.
TEST(ZeroXTimeout, TriggerRestartsTheTimeout) {
  struct Case {
    uint64_t timeout;
    std::size_t trigger_at;
  };
  for (const Case c : {Case{10, 3}, Case{10, 0}, Case{2, 0}, Case{64, 62}, Case{5, 7}}) {
    auto zerox = make_zerox(c.timeout);
    std::vector<float> signal(c.trigger_at + 4 * c.timeout, 0.0f);
    signal[c.trigger_at] = 0.5f;  // the first clear positive sample after creation
    const std::vector<float> out = detect(zerox.get(), signal);

    std::vector<std::size_t> expected_timeouts;
    for (std::size_t i = c.timeout - 1; i < c.trigger_at; i += c.timeout) expected_timeouts.push_back(i);
    for (std::size_t i = c.trigger_at + c.timeout - 1; i < out.size(); i += c.timeout) expected_timeouts.push_back(i);

    EXPECT_EQ(indices_of(out, -1.0f), expected_timeouts) << "timeout " << c.timeout << " trigger at " << c.trigger_at;
    EXPECT_EQ(out[c.trigger_at], kInitialPeakMagnitude);
  }
}

// Skipped crossings do not restart the timeout, and the timeout clears any
// skip still pending so that the next counted crossing triggers.
TEST(ZeroXTimeout, SkippedCrossingKeepsTimeoutAndTimeoutClearsPendingSkip) {
  auto zerox = make_zerox(10);
  zerox_set_skip(zerox.get(), 2);
  std::vector<float> signal(24, 0.0f);
  signal[0] = 0.5f;   // skipped (two to skip)
  signal[1] = -0.5f;  // skipped (one to skip)
  signal[2] = 0.5f;   // trigger 0.5; two to skip again, timeout due at 11
  signal[4] = -0.5f;  // skipped, one still pending; the timeout stays due at 11
  signal[12] = 0.5f;  // after the timeout at 11 this triggers despite the pending skip
  const std::vector<float> out = detect(zerox.get(), signal);

  std::vector<float> expected(24, 0.0f);
  expected[2] = 0.5f;
  expected[11] = -1.0f;
  expected[12] = 0.5f;
  expected[21] = -1.0f;  // timeout - 1 after the trigger at 12
  EXPECT_EQ(out, expected);
}

// --- Skip ------------------------------------------------------------------

class ZeroXSkip : public ::testing::TestWithParam<uint64_t> {};

// Every sample alternates sign, so each one is a counted crossing and the
// peak that ends with it is the previous sample.
TEST_P(ZeroXSkip, EmitsEverySkipPlusOnethCountedCrossing) {
  const uint64_t skip = GetParam();
  auto zerox = make_zerox(kNoTimeout);
  zerox_set_skip(zerox.get(), skip);

  std::vector<float> signal(40);
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const float magnitude = 0.1f + 0.02f * static_cast<float>(i);
    signal[i] = i % 2 == 0 ? magnitude : -magnitude;
  }
  const std::vector<float> out = detect(zerox.get(), signal);

  for (std::size_t k = 0; k < out.size(); ++k) {
    const bool emitted = k % (skip + 1) == skip;
    const float peak_magnitude = k == 0 ? kInitialPeakMagnitude : std::fabs(signal[k - 1]);
    EXPECT_EQ(out[k], emitted ? peak_magnitude : 0.0f) << "crossing " << k << " skip " << skip;
  }
}

INSTANTIATE_TEST_SUITE_P(Skips, ZeroXSkip, ::testing::Values(0, 1, 2, 3, 7));

TEST(ZeroXSkipSetter, SettingSkipRestartsTheCountdown) {
  auto zerox = make_zerox(kNoTimeout);
  zerox_set_skip(zerox.get(), 2);
  std::vector<float> first = detect(zerox.get(), {0.5f, -0.5f, 0.5f, -0.5f});
  EXPECT_EQ(first, (std::vector<float>{0.0f, 0.0f, 0.5f, 0.0f}));  // one of the next two already skipped

  zerox_set_skip(zerox.get(), 2);  // two to skip again, from now
  std::vector<float> second = detect(zerox.get(), {0.5f, -0.5f, 0.5f});
  EXPECT_EQ(second, (std::vector<float>{0.0f, 0.0f, 0.5f}));
}

// --- Crossing band and first sample ----------------------------------------

TEST(ZeroXCrossing, FirstClearlyPositiveSampleReportsTheInitialPeak) {
  auto zerox = make_zerox(kNoTimeout);
  const std::vector<float> out =
      detect(zerox.get(), {0.0f, kEpsilon, -kEpsilon, 5e-11f, -0.0f, kNaN, 0.75f, 0.5f, 0.0f});
  EXPECT_EQ(out, (std::vector<float>{0, 0, 0, 0, 0, 0, kInitialPeakMagnitude, 0, 0}));
}

// A negative sample cannot be the first crossing: the initial peak is itself
// negative, so a negative sample only becomes the peak of the same half-wave.
TEST(ZeroXCrossing, InitialNegativeSamplesExtendTheFirstHalfWave) {
  auto zerox = make_zerox(kNoTimeout);
  const std::vector<float> out = detect(zerox.get(), {-0.25f, -0.75f, -0.5f, 0.125f, -0.125f});
  EXPECT_EQ(out, (std::vector<float>{0, 0, 0, 0.75f, 0.125f}));
}

struct BandCase {
  const char* name;
  float sample;
  bool crosses;
};

class ZeroXBand : public ::testing::TestWithParam<BandCase> {};

// Against a negative peak (fresh detector) for positive samples, and against
// a positive peak of 0.5 for negative samples.
TEST_P(ZeroXBand, OnlySamplesClearlyOutsideTheBandCross) {
  const BandCase c = GetParam();
  auto zerox = make_zerox(kNoTimeout);
  float reported_peak = kInitialPeakMagnitude;
  if (std::signbit(c.sample) || std::isnan(c.sample)) {
    ASSERT_EQ(detect(zerox.get(), {0.5f})[0], kInitialPeakMagnitude);
    reported_peak = 0.5f;
  }
  const std::vector<float> out = detect(zerox.get(), {c.sample});
  EXPECT_EQ(out[0], c.crosses ? reported_peak : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, ZeroXBand,
    ::testing::Values(BandCase{"PlusEpsilon", kEpsilon, false}, BandCase{"MinusEpsilon", -kEpsilon, false},
                      BandCase{"HalfEpsilon", kEpsilon / 2, false}, BandCase{"MinusHalfEpsilon", -kEpsilon / 2, false},
                      BandCase{"MinusZero", -0.0f, false},
                      BandCase{"AboveEpsilon", std::nextafter(kEpsilon, 1.0f), true},
                      BandCase{"BelowMinusEpsilon", std::nextafter(-kEpsilon, -1.0f), true},
                      BandCase{"NaN", kNaN, false}, BandCase{"NegativeNaN", -kNaN, false},
                      BandCase{"PlusInfinity", kInf, true}, BandCase{"MinusInfinity", -kInf, true}),
    [](const ::testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

TEST(ZeroXCrossing, NaNNeitherCrossesNorBecomesThePeak) {
  auto zerox = make_zerox(kNoTimeout);
  const std::vector<float> out = detect(zerox.get(), {0.5f, kNaN, -kNaN, 0.25f, -0.125f, kNaN, 0.25f});
  EXPECT_EQ(out, (std::vector<float>{kInitialPeakMagnitude, 0, 0, 0, 0.5f, 0, 0.125f}));
}

// Samples inside the band never end a half-wave, however many come in a row.
TEST(ZeroXCrossing, BandSamplesDoNotEndAHalfWave) {
  auto zerox = make_zerox(kNoTimeout);
  const std::vector<float> out =
      detect(zerox.get(), {0.5f, 0.0f, -kEpsilon, 0.0f, kEpsilon, -0.5f, kEpsilon, 0.0f, 0.25f});
  EXPECT_EQ(out, (std::vector<float>{kInitialPeakMagnitude, 0, 0, 0, 0, 0.5f, 0, 0, 0.5f}));
}

// --- Half-wave peaks of a sine ---------------------------------------------

struct SineCase {
  float amplitude;
  double frequency;  // cycles per sample
  double phase;
};

class ZeroXSine : public ::testing::TestWithParam<SineCase> {};

TEST_P(ZeroXSine, ReportsEachFinishedHalfWavePeakOnTheFirstSampleAfterTheCrossing) {
  const SineCase c = GetParam();
  std::vector<float> signal(4000);
  for (std::size_t i = 0; i < signal.size(); ++i)
    signal[i] = c.amplitude * static_cast<float>(std::sin(2.0 * kPi * c.frequency * static_cast<double>(i) + c.phase));

  auto zerox = make_zerox(kNoTimeout);
  const std::vector<float> out = detect(zerox.get(), signal);

  // Reference from sign changes alone; every sample must be clear of the band
  // for that to describe the detector.
  for (float x : signal) ASSERT_GT(std::fabs(x), kEpsilon);
  ASSERT_GT(signal[0], 0.0f);
  std::vector<float> expected(signal.size(), 0.0f);
  expected[0] = kInitialPeakMagnitude;
  std::size_t half_wave_start = 0;
  for (std::size_t i = 1; i < signal.size(); ++i) {
    if (std::signbit(signal[i]) == std::signbit(signal[i - 1])) continue;
    float magnitude = 0.0f;
    for (std::size_t j = half_wave_start; j < i; ++j) magnitude = std::max(magnitude, std::fabs(signal[j]));
    expected[i] = magnitude;
    half_wave_start = i;
  }
  EXPECT_EQ(out, expected);

  // The largest sample of a half-wave lies within half a sample of its crest.
  const float tolerance = c.amplitude * static_cast<float>(1.0 - std::cos(kPi * c.frequency)) + 1e-7f;
  std::size_t triggers = 0;
  for (std::size_t i = 1; i < out.size(); ++i) {
    if (out[i] == 0.0f) continue;
    ++triggers;
    EXPECT_NEAR(out[i], c.amplitude, tolerance) << "sample " << i;
  }
  EXPECT_NEAR(static_cast<double>(triggers), 2.0 * c.frequency * static_cast<double>(signal.size()), 2.0);
}

INSTANTIATE_TEST_SUITE_P(Sines, ZeroXSine,
                         ::testing::Values(SineCase{0.8f, 110.0 / 48000.0, 0.1}, SineCase{1.0f, 1.0 / 37.3, 0.3},
                                           SineCase{1e-3f, 1.0 / 200.0, 0.01}, SineCase{0.5f, 0.19, 0.05}));

// --- Minimum length --------------------------------------------------------

struct MinLengthCase {
  uint64_t min_length;
  std::size_t gap;  // samples from the last counted crossing to the next crossing
};

class ZeroXMinLength : public ::testing::TestWithParam<MinLengthCase> {};

TEST_P(ZeroXMinLength, CountsACrossingOnlyMinLengthPlusOneSamplesAfterTheLast) {
  const MinLengthCase c = GetParam();
  auto zerox = make_zerox(kNoTimeout);
  zerox_set_min_length(zerox.get(), c.min_length);

  // The first crossing also waits: min_length samples must pass after creation.
  std::vector<float> signal(c.min_length + c.gap + 1, 0.0f);
  signal[c.min_length] = 0.5f;
  signal[c.min_length + c.gap] = -0.25f;
  const std::vector<float> out = detect(zerox.get(), signal);

  EXPECT_EQ(out[c.min_length], kInitialPeakMagnitude);
  EXPECT_EQ(out[c.min_length + c.gap], c.gap >= c.min_length + 1 ? 0.5f : 0.0f);
}

std::vector<MinLengthCase> min_length_cases() {
  std::vector<MinLengthCase> cases;
  for (uint64_t m : {0, 1, 2, 5, 17})
    for (std::size_t gap = 1; gap <= m + 2; ++gap) cases.push_back({m, gap});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Gaps, ZeroXMinLength, ::testing::ValuesIn(min_length_cases()));

TEST(ZeroXMinLengthPeak, TooSoonCrossingReplacesThePeakOnlyWhenLarger) {
  auto zerox = make_zerox(kNoTimeout);
  zerox_set_min_length(zerox.get(), 3);
  const std::vector<float> out = detect(zerox.get(), {
                                                         0.5f,  // too soon after creation; becomes the peak
                                                         0.0f, 0.0f,
                                                         -0.2f,  // counted: reports 0.5
                                                         0.1f,   // too soon, smaller: ignored
                                                         0.9f,   // too soon, larger: takes over the peak
                                                         -0.4f,  // too soon, smaller than 0.9
                                                         -0.3f,  // counted: reports 0.9
                                                         0.0f, 0.0f, 0.0f,
                                                         0.6f,   // counted: reports 0.3
                                                         -0.6f,  // too soon, equal: the peak keeps its sign
                                                         0.0f, 0.0f,
                                                         -0.1f,  // counted: reports 0.6
                                                     });
  EXPECT_EQ(out, (std::vector<float>{0, 0, 0, 0.5f, 0, 0, 0, 0.9f, 0, 0, 0, 0.3f, 0, 0, 0, 0.6f}));
}

// --- Output alphabet on a noisy signal -------------------------------------

TEST(ZeroXOutput, IsZeroMinusOneOrAPositiveMagnitude) {
  Lcg random(7);
  std::vector<float> signal(20000);
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const float tone = 0.3f * static_cast<float>(std::sin(0.01 * static_cast<double>(i)));
    signal[i] = (i / 3000) % 2 == 0 ? tone + 0.05f * random.bipolar() : 1e-11f * random.bipolar();
  }
  auto zerox = make_zerox(500);
  zerox_set_skip(zerox.get(), 1);
  zerox_set_min_length(zerox.get(), 4);
  const std::vector<float> out = detect(zerox.get(), signal);
  std::size_t triggers = 0;
  for (float y : out) {
    EXPECT_TRUE(y == 0.0f || y == -1.0f || y > 0.0f) << y;
    if (y > 0.0f) ++triggers;
  }
  EXPECT_GT(triggers, 0u);
  EXPECT_FALSE(indices_of(out, -1.0f).empty());
}

// --- The block scan against the per-sample definition ---------------------

// The detector's definition, one sample at a time.
std::vector<float> detect_by_definition(const std::vector<float>& signal, uint64_t skip, uint64_t min_length,
                                        uint64_t timeout) {
  uint64_t countdown = skip, since_crossing = 0, since_trigger = 0;
  float peak = -kInitialPeakMagnitude;
  std::vector<float> out(signal.size());
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const float x = signal[i];
    const bool crossing = (peak < -kEpsilon && x > kEpsilon) || (x < -kEpsilon && peak >= kEpsilon);
    if (crossing && since_crossing >= min_length) {
      if (countdown > 0) {
        --countdown;
      } else {
        out[i] = std::fabs(peak);
        countdown = skip;
        since_trigger = 0;
      }
      peak = x;
      since_crossing = 0;
    } else {
      if (std::fabs(x) > std::fabs(peak)) peak = x;
      ++since_crossing;
    }
    if (++since_trigger >= timeout) {
      out[i] = -1.0f;
      since_trigger = 0;
      countdown = 0;
    }
  }
  return out;
}

struct ScanCase {
  uint64_t skip;
  uint64_t min_length;
  uint64_t timeout;
};

class ZeroXScan : public ::testing::TestWithParam<ScanCase> {};

// Tones, silence, band-level noise, NaNs, infinities and signed zeros, with
// settings that let timeouts, too-soon crossings and skips fall anywhere in a
// vector of samples.
TEST_P(ZeroXScan, GivesTheBitsOfThePerSampleDefinition) {
  const ScanCase c = GetParam();
  Lcg random(11);
  std::vector<float> signal(30000);
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const float tone = 0.4f * static_cast<float>(std::sin(0.013 * static_cast<double>(i)));
    switch ((i / 2500) % 4) {
      case 0:
        signal[i] = tone + 0.05f * random.bipolar();
        break;
      case 1:
        signal[i] = 1e-10f * std::round(random.bipolar() * 2.0f);
        break;
      case 2:
        signal[i] = random.bipolar();
        break;
      default:
        signal[i] = (i % 7 == 0) ? kNaN : (i % 11 == 0 ? -kInf : (i % 13 == 0 ? -0.0f : tone));
        break;
    }
  }
  auto zerox = make_zerox(c.timeout);
  zerox_set_skip(zerox.get(), c.skip);
  zerox_set_min_length(zerox.get(), c.min_length);
  const std::vector<float> out =
      run_blocks(processor(std::move(zerox), zerox_process), signal, {1, 7, 512, 3, 64, 1000});
  const std::vector<float> expected = detect_by_definition(signal, c.skip, c.min_length, c.timeout);
  ASSERT_EQ(out.size(), expected.size());
  for (std::size_t i = 0; i < out.size(); ++i)
    ASSERT_EQ(std::memcmp(&out[i], &expected[i], sizeof(float)), 0)
        << "sample " << i << ": " << out[i] << " vs " << expected[i];
}

INSTANTIATE_TEST_SUITE_P(Settings, ZeroXScan,
                         ::testing::Values(ScanCase{0, 0, 1}, ScanCase{0, 0, 5}, ScanCase{1, 0, 1024},
                                           ScanCase{2, 9, 333}, ScanCase{5, 240, 2048}, ScanCase{0, 3, 100000}));

}  // namespace
}  // namespace orvo::dsp::test
