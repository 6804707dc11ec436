// The process functions run on the audio thread, where allocating is not
// acceptable: only a queue given less room than its stream needs doubles.
// These tests count every global operator new in the test program while a
// kernel processes.
#include <gtest/gtest.h>

#include "orvo/testing/AllocationCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kernel_test_support.h"
#include "orvo/testing/TestSignal.h"

namespace orvo::dsp::test {
namespace {

// Allocations made by `process` over the signal in fixed blocks; the blocks
// themselves are prepared before counting starts.
template <typename K>
uint64_t allocations_while_processing(K* kernel, void (*process)(K*, float*, uint64_t), std::vector<float> signal,
                                      std::size_t block) {
  const uint64_t before = orvo::testing::allocationCount();
  for (std::size_t offset = 0; offset < signal.size(); offset += block)
    process(kernel, signal.data() + offset, std::min(block, signal.size() - offset));
  return orvo::testing::allocationCount() - before;
}

std::vector<float> tone(std::size_t length) {
  return orvo::testing::makeNoisyTone(length, 48000.0, 110.0, 0.5f, 0.01f, 4);
}

std::vector<float> trigger_stream(std::size_t length) {
  std::vector<float> signal = tone(length);
  auto zerox = make_zerox(1024);
  zerox_process(zerox.get(), signal.data(), signal.size());
  return signal;
}

TEST(ProcessAllocation, ZeroXAndAdditiveNeverAllocate) {
  auto zerox = make_zerox(1024);
  zerox_set_skip(zerox.get(), 1);
  EXPECT_EQ(allocations_while_processing(zerox.get(), zerox_process, tone(48000), 512), 0u);

  auto additive = make_additive();
  std::vector<float> phases(48000);
  for (std::size_t i = 0; i < phases.size(); ++i) phases[i] = static_cast<float>(i % 437) / 218.0f;
  EXPECT_EQ(allocations_while_processing(additive.get(), additive_process, phases, 512), 0u);
}

// At 48 kHz a tone leaves at most a few periods pending per block, well
// within the queue's initial room.
TEST(ProcessAllocation, FollowersDoNotAllocateOnATone) {
  const std::vector<float> triggers = trigger_stream(48000);
  auto hold = make_hold();
  EXPECT_EQ(allocations_while_processing(hold.get(), hold_process, triggers, 512), 0u);
  auto phasor = make_phasor();
  phasor_set_duty_cycle(phasor.get(), 0.5f);
  EXPECT_EQ(allocations_while_processing(phasor.get(), phasor_process, triggers, 512), 0u);
}

// Once the queue has grown for a burst of triggers it keeps that room.
TEST(ProcessAllocation, FollowersAllocateForABurstOnlyOnce) {
  std::vector<float> burst(512, 0.0f);
  for (std::size_t i = 1; i <= 100; ++i) burst[i] = 0.5f;

  auto hold = make_hold();
  EXPECT_GT(allocations_while_processing(hold.get(), hold_process, burst, burst.size()), 0u);
  for (int repeat = 0; repeat < 5; ++repeat)
    EXPECT_EQ(allocations_while_processing(hold.get(), hold_process, burst, burst.size()), 0u);

  auto phasor = make_phasor();
  EXPECT_GT(allocations_while_processing(phasor.get(), phasor_process, burst, burst.size()), 0u);
  for (int repeat = 0; repeat < 5; ++repeat)
    EXPECT_EQ(allocations_while_processing(phasor.get(), phasor_process, burst, burst.size()), 0u);
}

// The densest trigger stream a detector with timeout T can give followers
// that run in blocks of n: triggers T apart, the last of them on the first
// sample of a block, then a trigger on every sample. It leaves T + n - 1
// periods pending at the start of a block's output.
std::vector<float> densest_triggers(uint64_t timeout, uint64_t block) {
  const uint64_t burst = (3 * timeout + block - 1) / block * block;
  std::vector<float> triggers(burst + 4 * (timeout + block), 0.0f);
  for (uint64_t t = burst; t > 0; t = t > timeout ? t - timeout : 0) triggers[t] = 0.5f;
  std::fill(triggers.begin() + static_cast<std::ptrdiff_t>(burst), triggers.end(), 0.7f);
  return triggers;
}

struct ReserveCase {
  uint64_t timeout;
  uint64_t block;
};

class FollowerReserve : public ::testing::TestWithParam<ReserveCase> {};

TEST_P(FollowerReserve, RoomForTimeoutPlusBlockPeriodsIsNeverOutgrown) {
  const auto [timeout, block] = GetParam();
  const std::vector<float> triggers = densest_triggers(timeout, block);
  auto hold = make_hold();
  hold_reserve(hold.get(), timeout + block - 1);
  EXPECT_EQ(allocations_while_processing(hold.get(), hold_process, triggers, block), 0u);
  auto phasor = make_phasor();
  phasor_reserve(phasor.get(), timeout + block - 1);
  EXPECT_EQ(allocations_while_processing(phasor.get(), phasor_process, triggers, block), 0u);
}

// The analysis periods and block sizes of the plug-in's configurations, and a
// pair whose bound is a power of two: one period less of room is outgrown.
INSTANTIATE_TEST_SUITE_P(Configurations, FollowerReserve,
                         ::testing::Values(ReserveCase{1024, 2048}, ReserveCase{2048, 512}, ReserveCase{2048, 2048},
                                           ReserveCase{8192, 64}, ReserveCase{8192, 2048}, ReserveCase{64, 65}));

TEST(FollowerReserve, OnePeriodLessIsOutgrownByTheDensestStream) {
  const std::vector<float> triggers = densest_triggers(64, 65);
  auto hold = make_hold();
  hold_reserve(hold.get(), 127);
  EXPECT_GT(allocations_while_processing(hold.get(), hold_process, triggers, 65), 0u);
  auto phasor = make_phasor();
  phasor_reserve(phasor.get(), 127);
  EXPECT_GT(allocations_while_processing(phasor.get(), phasor_process, triggers, 65), 0u);
}

class DelayAllocation : public ::testing::TestWithParam<uint64_t> {};

TEST_P(DelayAllocation, BlocksUpToTheLengthNeverAllocate) {
  const uint64_t length = GetParam();
  auto delay = make_delay(length);
  const std::vector<float> signal = tone(20000);
  for (std::size_t block : {std::size_t{1}, static_cast<std::size_t>(length / 2 + 1), static_cast<std::size_t>(length)})
    EXPECT_EQ(allocations_while_processing(delay.get(), delay_process, signal, block), 0u) << "block " << block;
}

TEST_P(DelayAllocation, LongerBlocksGrowTheQueueOnce) {
  const uint64_t length = GetParam();
  auto delay = make_delay(length);
  const std::vector<float> block(3 * length + 1, 0.25f);
  EXPECT_GT(allocations_while_processing(delay.get(), delay_process, block, block.size()), 0u);
  for (int repeat = 0; repeat < 5; ++repeat)
    EXPECT_EQ(allocations_while_processing(delay.get(), delay_process, block, block.size()), 0u);
}

INSTANTIATE_TEST_SUITE_P(Lengths, DelayAllocation, ::testing::Values(1, 2, 3, 64, 1000, 1024));

}  // namespace
}  // namespace orvo::dsp::test
