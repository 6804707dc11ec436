#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "kernel_test_support.h"
#include "orvo/testing/TestSignal.h"

namespace orvo::dsp::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::vector<float> hold(Hold* h, std::vector<float> samples) {
  hold_process(h, samples.data(), samples.size());
  return samples;
}

struct Period {
  std::size_t length;
  float value;
  bool operator==(const Period& other) const { return length == other.length && value == other.value; }
};

std::ostream& operator<<(std::ostream& os, const Period& p) { return os << "{" << p.length << ", " << p.value << "}"; }

// The nonzero runs of an envelope; with distinct nonzero amplitudes each run is
// one period.
std::vector<Period> nonzero_runs(const std::vector<float>& envelope) {
  std::vector<Period> runs;
  for (std::size_t i = 0; i < envelope.size(); ++i) {
    if (envelope[i] == 0.0f) continue;
    if (i > 0 && envelope[i - 1] == envelope[i]) {
      ++runs.back().length;
    } else {
      runs.push_back({1, envelope[i]});
    }
  }
  return runs;
}

TEST(HoldEnvelope, HoldsEachPeriodsClosingAmplitudeBackToBack) {
  auto h = make_hold();
  EXPECT_EQ(hold(h.get(), {0, 0, 0.5f, 0, 0, 0, 0.3f, 0, 0, 0}),
            (std::vector<float>{0.5f, 0.5f, 0.3f, 0.3f, 0.3f, 0.3f, 0, 0, 0, 0}));
}

TEST(HoldEnvelope, TimeoutGivesASilentPeriodAsLongAsItsGap) {
  auto h = make_hold();
  EXPECT_EQ(hold(h.get(), {0, 0, 0.5f, 0, 0, -1.0f, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0, 0}),
            (std::vector<float>{0.5f, 0.5f, 0, 0, 0, 0.25f, 0.25f, 0.25f, 0.25f, 0, 0, 0, 0, 0, 0, 0}));
}

// Only a trigger on the very first sample gives a period of length 0; it
// takes a single sample.
TEST(HoldEnvelope, ZeroLengthPeriodTakesOneSample) {
  auto h = make_hold();
  EXPECT_EQ(hold(h.get(), {0.7f, 0, 0, 0.4f, 0, 0}), (std::vector<float>{0.7f, 0.4f, 0.4f, 0.4f, 0, 0}));
}

// --- Gate, threshold and boost ---------------------------------------------

struct ShapeCase {
  const char* name;
  float gate;
  float threshold;
  float boost;
  float amplitude;
  float expected;
};

class HoldShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(HoldShape, ShapesTheAmplitudeForTheWholePeriod) {
  const ShapeCase c = GetParam();
  auto h = make_hold();
  hold_set_gate(h.get(), c.gate);
  hold_set_threshold(h.get(), c.threshold);
  hold_set_boost(h.get(), c.boost);
  const std::vector<float> out = hold(h.get(), {0, 0, 0, c.amplitude, 0, 0, 0, 0});
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(out[i], c.expected) << "sample " << i;
  for (std::size_t i = 3; i < out.size(); ++i) EXPECT_EQ(out[i], 0.0f) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, HoldShape,
    ::testing::Values(ShapeCase{"BelowThresholdHeld", 0.0f, 1.0f, 0.5f, 0.8f, 0.8f},
                      ShapeCase{"AboveThresholdBoosted", 0.0f, 0.5f, 0.5f, 0.8f, 0.9f},
                      ShapeCase{"AtThresholdBoosted", 0.0f, 0.5f, 0.5f, 0.5f, 0.75f},
                      ShapeCase{"JustBelowThresholdHeld", 0.0f, 0.5f, 0.5f, 0.49f, 0.49f},
                      ShapeCase{"BoostLowersAmplitudeAboveOne", 0.0f, 0.0f, 0.5f, 1.5f, 1.25f},
                      ShapeCase{"FullBoostGivesOne", 0.0f, 0.0f, 1.0f, 0.3f, 1.0f},
                      ShapeCase{"NoBoostKeepsAmplitude", 0.0f, 0.0f, 0.0f, 0.3f, 0.3f},
                      ShapeCase{"BelowGateSilent", 0.2f, 0.0f, 0.0f, 0.1f, 0.0f},
                      ShapeCase{"AtGateHeld", 0.2f, 0.0f, 0.0f, 0.2f, 0.2f},
                      ShapeCase{"BelowGateSilentEvenWhenBoosted", 0.2f, 0.0f, 1.0f, 0.1f, 0.0f},
                      ShapeCase{"GateAboveThresholdHeldWhenPassed", 0.5f, 0.8f, 0.5f, 0.6f, 0.6f},
                      ShapeCase{"TimeoutSilentDespiteBoost", 0.0f, 0.0f, 0.5f, -1.0f, 0.0f},
                      ShapeCase{"TimeoutSilentDespiteNegativeGate", -2.0f, 0.0f, 0.5f, -1.0f, 0.0f},
                      ShapeCase{"NaNSilent", 0.0f, 0.0f, 0.5f, kNaN, 0.0f},
                      ShapeCase{"PlusInfinitySilentWithBoost", 0.0f, 0.0f, 0.5f, kInf, 0.0f},
                      ShapeCase{"PlusInfinitySilentWithoutBoost", 0.0f, 0.0f, 0.0f, kInf, 0.0f},
                      ShapeCase{"MinusInfinitySilent", -kInf, 0.0f, 0.5f, -kInf, 0.0f},
                      ShapeCase{"LargestFiniteHeld", 0.0f, kInf, 0.0f, std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::max()}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// A setting reaches the periods that start after it; a period already being
// output keeps its value.
TEST(HoldSettings, ApplyToPeriodsStartingAfterTheChange) {
  auto h = make_hold();
  EXPECT_EQ(hold(h.get(), {0, 0, 0, 0}), (std::vector<float>{0, 0, 0, 0}));
  // Closes a period of 7 samples that starts now and runs into the next block.
  EXPECT_EQ(hold(h.get(), {0, 0, 0, 0.5f}), (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f}));
  hold_set_gate(h.get(), 0.6f);
  EXPECT_EQ(hold(h.get(), {0, 0.55f, 0, 0}), (std::vector<float>{0.5f, 0.5f, 0.5f, 0.0f}));
  // The gated period still takes its two samples, silently.
  EXPECT_EQ(hold(h.get(), {0, 0, 0.7f, 0}), (std::vector<float>{0, 0.7f, 0.7f, 0.7f}));
}

// --- Block boundaries ------------------------------------------------------

// A period can start only once the trigger that ends it has been seen, and a
// process call sees all triggers of its own block before it outputs anything.
TEST(HoldBlocks, TriggerInTheSameBlockLetsItsPeriodStartEarlier) {
  const std::vector<float> triggers = {0, 0, 0.5f, 0, 0, 0, 0.3f, 0, 0, 0, 0, 0};

  auto whole = make_hold();
  EXPECT_EQ(run_whole(processor(std::move(whole), hold_process), triggers),
            (std::vector<float>{0.5f, 0.5f, 0.3f, 0.3f, 0.3f, 0.3f, 0, 0, 0, 0, 0, 0}));

  // The 0.3 trigger now arrives in the second block, so its period waits for it.
  auto blocked = make_hold();
  EXPECT_EQ(run_blocks(processor(std::move(blocked), hold_process), triggers, {4}),
            (std::vector<float>{0.5f, 0.5f, 0, 0, 0.3f, 0.3f, 0.3f, 0.3f, 0, 0, 0, 0}));
}

// Whatever the block sizes, the periods come out whole and in order; block
// boundaries only move where silence falls between them.
TEST(HoldBlocks, EveryPeriodIsOutputWholeAndInOrderForAnyBlockSizes) {
  Lcg random(11);
  std::vector<float> triggers(40, 0.0f);
  std::vector<Period> expected;
  std::size_t last = 39;
  for (int k = 0; k < 120; ++k) {
    const std::size_t gap = 1 + random.next() % 23;
    const float amplitude = 0.05f + 0.005f * static_cast<float>(k);
    triggers.resize(last + gap + 1, 0.0f);
    triggers[last + gap] = amplitude;
    expected.push_back({k == 0 ? last + gap : gap, amplitude});
    last += gap;
  }
  triggers.resize(triggers.size() + 600, 0.0f);  // room to drain any backlog

  const std::vector<std::vector<std::size_t>> splits = {{1}, {3}, {16}, {64}, {512}, {5, 0, 1, 17, 2, 40}, {100000}};
  for (const auto& sizes : splits) {
    const std::vector<float> out = run_blocks(processor(make_hold(), hold_process), triggers, sizes);
    EXPECT_EQ(nonzero_runs(out), expected) << "first block size " << sizes[0];
  }
}

// The engine calls with one fixed block size; the envelope then depends only
// on the input.
TEST(HoldBlocks, FixedBlockSizeIsDeterministic) {
  const std::vector<float> signal = orvo::testing::makeNoisyTone(20000, 48000.0, 110.0, 0.6f, 0.01f, 3);
  const std::vector<float> triggers = run_whole(processor(make_zerox(1024), zerox_process), signal);

  for (std::size_t block : {1u, 64u, 512u, 1000u}) {
    const std::vector<float> first = run_blocks(processor(make_hold(), hold_process), triggers, {block});
    const std::vector<float> second = run_blocks(processor(make_hold(), hold_process), triggers, {block});
    EXPECT_EQ(first, second) << "block size " << block;
    EXPECT_FALSE(nonzero_runs(first).empty());
  }
}

// --- Queue growth ----------------------------------------------------------

TEST(HoldQueue, ManyTriggersInOneBlockAreAllOutput) {
  std::vector<float> block(512, 0.0f);
  std::vector<Period> expected;
  std::size_t previous = 0;
  // Triggers on consecutive samples first (periods of one sample), then
  // sparser ones, all with distinct amplitudes.
  for (std::size_t k = 0; k < 150; ++k) {
    const std::size_t at = k < 100 ? 1 + k : 100 + 3 * (k - 99);
    const float amplitude = 0.01f + 0.004f * static_cast<float>(k);
    block[at] = amplitude;
    expected.push_back({at - previous, amplitude});
    previous = at;
  }
  auto h = make_hold();
  std::vector<float> out = hold(h.get(), block);
  const std::vector<float> drain = hold(h.get(), std::vector<float>(512, 0.0f));
  out.insert(out.end(), drain.begin(), drain.end());
  EXPECT_EQ(nonzero_runs(out), expected);
}

// --- Non-finite input through the detector ----------------------------------

class HoldAfterZeroX : public ::testing::TestWithParam<float> {};

// An overflowing input sample must not leave a non-finite envelope behind,
// whatever the boost: downstream filters would never recover from it.
TEST_P(HoldAfterZeroX, NonFiniteSampleGivesOnlyFiniteEnvelopeValues) {
  std::vector<float> signal(6000);
  for (std::size_t i = 0; i < signal.size(); ++i)
    signal[i] = 0.5f * static_cast<float>(std::sin(2.0 * kPi * 110.0 / 48000.0 * static_cast<double>(i) + 0.2));
  for (std::size_t at : {700u, 1500u, 1501u, 4001u}) signal[at] = GetParam();

  const std::vector<float> triggers = run_whole(processor(make_zerox(1024), zerox_process), signal);
  bool nonfinite_trigger = false;
  for (float t : triggers) nonfinite_trigger |= !std::isfinite(t);
  ASSERT_TRUE(nonfinite_trigger) << "the detector should pass the overflow on as a trigger";

  for (float boost : {0.0f, 0.5f, 1.0f}) {
    auto h = make_hold();
    hold_set_boost(h.get(), boost);
    const std::vector<float> envelope = run_blocks(processor(std::move(h), hold_process), triggers, {512});
    bool audible = false;
    for (std::size_t i = 0; i < envelope.size(); ++i) {
      ASSERT_TRUE(std::isfinite(envelope[i])) << "sample " << i << " boost " << boost;
      audible |= envelope[i] > 0.4f;
    }
    EXPECT_TRUE(audible) << "the finite periods around the overflow are still held";
  }
}

INSTANTIATE_TEST_SUITE_P(Overflows, HoldAfterZeroX, ::testing::Values(kInf, -kInf));

}  // namespace
}  // namespace orvo::dsp::test
