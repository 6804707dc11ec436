#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kernel_test_support.h"
#include "orvo/testing/TestSignal.h"

namespace orvo::dsp::test {
namespace {

std::vector<float> ramp(Phasor* p, std::vector<float> samples) {
  phasor_process(p, samples.data(), samples.size());
  return samples;
}

// Sample k of a period of length n, exactly as the ramp computes it: the
// position times the reciprocal, then times the duty-cycle scale.
float ramp_value(std::size_t k, std::size_t n, float scale) {
  const float step = 1.0f / static_cast<float>(n);
  return (static_cast<float>(k) * step) * scale;
}

void append_ramp(std::vector<float>& out, std::size_t n, float scale) {
  for (std::size_t k = 0; k < n; ++k) out.push_back(ramp_value(k, n, scale));
}

// Period lengths read back from a ramp signal with scale 1: each period of
// length n >= 2 is a 0 followed by n - 1 rising positive values. Checks the
// values on the way.
std::vector<std::size_t> period_lengths(const std::vector<float>& out) {
  std::vector<std::size_t> lengths;
  std::size_t i = 0;
  while (i < out.size()) {
    if (out[i] == 0.0f) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < out.size() && out[end] > 0.0f && (end == i || out[end] > out[end - 1])) ++end;
    const std::size_t n = end - i + 1;
    for (std::size_t k = 1; k < n; ++k)
      EXPECT_EQ(out[i + k - 1], ramp_value(k, n, 1.0f)) << "period of " << n << " at " << i - 1;
    lengths.push_back(n);
    i = end;
  }
  return lengths;
}

TEST(PhasorRamp, RisesByOneOverThePeriodLength) {
  auto p = make_phasor();
  EXPECT_EQ(ramp(p.get(), {0, 0, 0.5f, 0, 0, 0, 0.3f, 0, 0, 0}),
            (std::vector<float>{0, 0.5f, 0, 0.25f, 0.5f, 0.75f, 0, 0, 0, 0}));
}

TEST(PhasorRamp, HalfDutyCycleReachesOneHalfwayThroughThePeriod) {
  auto p = make_phasor();
  phasor_set_duty_cycle(p.get(), 0.5f);
  EXPECT_EQ(ramp(p.get(), {0, 0, 0.5f, 0, 0, 0, 0.3f, 0, 0, 0}),
            (std::vector<float>{0, 1.0f, 0, 0.5f, 1.0f, 1.5f, 0, 0, 0, 0}));
}

// Unlike the envelope, the ramp does not care what closed the period.
TEST(PhasorRamp, TimeoutClosesAnOrdinaryPeriod) {
  auto p = make_phasor();
  EXPECT_EQ(ramp(p.get(), {0, 0, -1.0f, 0, 0, 0, -1.0f, 0, 0, 0}),
            (std::vector<float>{0, 0.5f, 0, 0.25f, 0.5f, 0.75f, 0, 0, 0, 0}));
}

// How the period of length 0 is rendered is free, but it must not poison the
// synthesiser with a non-finite phase, nor disturb the periods after it.
TEST(PhasorRamp, ZeroLengthPeriodIsOneFiniteSample) {
  auto p = make_phasor();
  const std::vector<float> out = ramp(p.get(), {0.5f, 0, 0, 0.5f, 0, 0, 0});
  EXPECT_TRUE(std::isfinite(out[0])) << out[0];
  EXPECT_EQ(std::vector<float>(out.begin() + 1, out.end()),
            (std::vector<float>{0, ramp_value(1, 3, 1.0f), ramp_value(2, 3, 1.0f), 0, 0, 0}));
}

// --- Duty cycle ------------------------------------------------------------

struct DutyCase {
  const char* name;
  float duty_cycle;
  float scale;  // 1 / clamped duty cycle, in single precision
};

class PhasorDuty : public ::testing::TestWithParam<DutyCase> {};

TEST_P(PhasorDuty, ScalesTheRampByTheClampedReciprocal) {
  const DutyCase c = GetParam();
  constexpr std::size_t kLength = 7;
  auto p = make_phasor();
  phasor_set_duty_cycle(p.get(), c.duty_cycle);
  std::vector<float> triggers(16, 0.0f);
  triggers[kLength] = 0.25f;

  std::vector<float> expected;
  append_ramp(expected, kLength, c.scale);
  expected.resize(triggers.size(), 0.0f);
  EXPECT_EQ(ramp(p.get(), triggers), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Clamp, PhasorDuty,
    ::testing::Values(DutyCase{"Full", 1.0f, 1.0f}, DutyCase{"AboveOne", 3.0f, 1.0f}, DutyCase{"Half", 0.5f, 2.0f},
                      DutyCase{"Third", 0.3f, 1.0f / 0.3f}, DutyCase{"JustAboveFloor", 0.002f, 1.0f / 0.002f},
                      // The floor gives 1 / 0.001 in single precision, a hair below 1000.
                      DutyCase{"AtFloor", 0.001f, 1.0f / 0.001f}, DutyCase{"BelowFloor", 0.0001f, 1.0f / 0.001f},
                      DutyCase{"Zero", 0.0f, 1.0f / 0.001f}, DutyCase{"Negative", -0.5f, 1.0f / 0.001f}),
    [](const ::testing::TestParamInfo<DutyCase>& info) { return std::string(info.param.name); });

// A period keeps the step and scale it started with; a new duty cycle reaches
// only the periods that start in a later call.
TEST(PhasorDutyChange, ReachesOnlyPeriodsStartingInALaterCall) {
  auto p = make_phasor();
  EXPECT_EQ(ramp(p.get(), {0, 0, 0, 0}), (std::vector<float>{0, 0, 0, 0}));
  // Closes a period of 7 samples that starts now and runs into the next block.
  EXPECT_EQ(ramp(p.get(), {0, 0, 0, 0.5f}),
            (std::vector<float>{0, ramp_value(1, 7, 1.0f), ramp_value(2, 7, 1.0f), ramp_value(3, 7, 1.0f)}));
  phasor_set_duty_cycle(p.get(), 0.5f);
  EXPECT_EQ(ramp(p.get(), {0, 0.5f, 0, 0}),
            (std::vector<float>{ramp_value(4, 7, 1.0f), ramp_value(5, 7, 1.0f), ramp_value(6, 7, 1.0f), 0}));
  EXPECT_EQ(ramp(p.get(), {0, 0, 0.5f, 0}),
            (std::vector<float>{ramp_value(1, 2, 2.0f), 0, ramp_value(1, 5, 2.0f), ramp_value(2, 5, 2.0f)}));
}

// --- Block boundaries ------------------------------------------------------

TEST(PhasorBlocks, TriggerInTheSameBlockLetsItsPeriodStartEarlier) {
  const std::vector<float> triggers = {0, 0, 0.5f, 0, 0, 0, 0.3f, 0, 0, 0, 0, 0};

  EXPECT_EQ(run_whole(processor(make_phasor(), phasor_process), triggers),
            (std::vector<float>{0, 0.5f, 0, 0.25f, 0.5f, 0.75f, 0, 0, 0, 0, 0, 0}));
  // The trigger closing the second period arrives in the second block of 4,
  // so that period can start no earlier than the block does.
  EXPECT_EQ(run_blocks(processor(make_phasor(), phasor_process), triggers, {4}),
            (std::vector<float>{0, 0.5f, 0, 0, 0, 0.25f, 0.5f, 0.75f, 0, 0, 0, 0}));
}

TEST(PhasorBlocks, EveryPeriodIsOutputWholeAndInOrderForAnyBlockSizes) {
  Lcg random(5);
  std::vector<float> triggers(30, 0.0f);
  std::vector<std::size_t> expected;
  std::size_t last = 29;
  for (int k = 0; k < 120; ++k) {
    const std::size_t gap = 2 + random.next() % 29;
    triggers.resize(last + gap + 1, 0.0f);
    triggers[last + gap] = k % 5 == 0 ? -1.0f : 0.5f;
    expected.push_back(k == 0 ? last + gap : gap);
    last += gap;
  }
  triggers.resize(triggers.size() + 600, 0.0f);

  const std::vector<std::vector<std::size_t>> splits = {{1}, {2}, {16}, {64}, {512}, {7, 0, 1, 30, 3, 50}, {100000}};
  for (const auto& sizes : splits) {
    const std::vector<float> out = run_blocks(processor(make_phasor(), phasor_process), triggers, sizes);
    EXPECT_EQ(period_lengths(out), expected) << "first block size " << sizes[0];
  }
}

TEST(PhasorBlocks, FixedBlockSizeIsDeterministic) {
  const std::vector<float> signal = orvo::testing::makeNoisyTone(20000, 48000.0, 110.0, 0.6f, 0.01f, 9);
  const std::vector<float> triggers = run_whole(processor(make_zerox(1024), zerox_process), signal);

  for (std::size_t block : {1u, 64u, 512u, 1000u}) {
    auto first_phasor = make_phasor();
    auto second_phasor = make_phasor();
    phasor_set_duty_cycle(first_phasor.get(), 0.5f);
    phasor_set_duty_cycle(second_phasor.get(), 0.5f);
    const std::vector<float> first = run_blocks(processor(std::move(first_phasor), phasor_process), triggers, {block});
    const std::vector<float> second =
        run_blocks(processor(std::move(second_phasor), phasor_process), triggers, {block});
    EXPECT_EQ(first, second) << "block size " << block;
  }
}

// --- Queue growth ----------------------------------------------------------

TEST(PhasorQueue, ManyTriggersInOneBlockAreAllOutput) {
  std::vector<float> block(1024, 0.0f);
  std::vector<float> expected;
  std::size_t previous = 0;
  for (std::size_t k = 0; k < 200; ++k) {
    const std::size_t at = previous + 2 + k % 3;
    block[at] = 0.5f;
    append_ramp(expected, at - previous, 1.0f);
    previous = at;
  }
  expected.resize(block.size(), 0.0f);

  auto p = make_phasor();
  EXPECT_EQ(ramp(p.get(), block), expected);
}

}  // namespace
}  // namespace orvo::dsp::test
