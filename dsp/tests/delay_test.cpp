/*
 * Checks the delay kernel sample by sample against outputs known in advance. The short tests feed
 * literal blocks to one kernel whose pending samples carry over, so the order of their calls
 * matters. The parameterised test sends a counting signal through a fresh kernel and compares each
 * output with the input one line length earlier.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kernel_test_support.h"

namespace orvo::dsp::test {
namespace {

// Takes the samples by value because delay_process overwrites its buffer in place.
std::vector<float> delay(Delay* d, std::vector<float> samples) {
  delay_process(d, samples.data(), samples.size());
  return samples;
}

TEST(DelayLine, DelaysAcrossCalls) {
  // After the first call 3, 4 and 5 are still pending, so the second call returns 3 and 4 while it
  // stores 6 and 7.
  auto d = make_delay(3);
  EXPECT_EQ(delay(d.get(), {1, 2, 3, 4, 5}), (std::vector<float>{0, 0, 0, 1, 2}));
  EXPECT_EQ(delay(d.get(), {6, 7}), (std::vector<float>{3, 4}));
  EXPECT_EQ(delay(d.get(), {8}), (std::vector<float>{5}));
  EXPECT_EQ(delay(d.get(), {9, 10, 11, 12}), (std::vector<float>{6, 7, 8, 9}));
}

TEST(DelayLine, LengthZeroIsTheIdentity) {
  auto d = make_delay(0);
  const std::vector<float> first = {1.5f, -2.0f, 0.25f};
  EXPECT_EQ(delay(d.get(), first), first);
  const std::vector<float> second(100, 7.0f);
  EXPECT_EQ(delay(d.get(), second), second);
  EXPECT_EQ(delay(d.get(), {3.0f}), (std::vector<float>{3.0f}));
}

struct LongBlockCase {
  uint64_t length;
  std::vector<std::size_t> block_sizes;
};

class DelayLongBlocks : public ::testing::TestWithParam<LongBlockCase> {};

// Blocks longer than the line make its queue grow mid-call; the delay must
// stay exact through and after the growth.
TEST_P(DelayLongBlocks, KeepsTheExactDelay) {
  const LongBlockCase c = GetParam();
  std::vector<float> input(20000);
  // Counting from 1 keeps every sample distinct and nonzero, so a delay off by one cannot pass.
  for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<float>(i + 1);

  const std::vector<float> out = run_blocks(processor(make_delay(c.length), delay_process), input, c.block_sizes);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float expected = i < c.length ? 0.0f : input[i - c.length];
    ASSERT_EQ(out[i], expected) << "sample " << i << " length " << c.length;
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, DelayLongBlocks,
                         ::testing::Values(LongBlockCase{1, {2}}, LongBlockCase{1, {5, 1, 9}},
                                           LongBlockCase{3, {4, 100, 1, 7}}, LongBlockCase{7, {1000}},
                                           LongBlockCase{64, {65, 129, 300}}, LongBlockCase{1024, {1025, 3, 5000}},
                                           LongBlockCase{1024, {512}}, LongBlockCase{100, {0, 20000}}));

}  // namespace
}  // namespace orvo::dsp::test
