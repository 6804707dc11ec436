/*
 * Checks that the block adapter and the bypass delay line turn host blocks of varying length into
 * an output delayed by a fixed number of samples. Both parameterised tests push a numbered ramp
 * through feed, which cuts it up by a repeating pattern, then compare the whole stream with values
 * computed from the sample index alone. The remaining tests drive the objects directly to pin down
 * when the chain callback runs, that processing allocates nothing, and what is thrown for an empty
 * callback or a block size of zero.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "orvo/testing/AllocationCounter.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "kestrel/engine/Buffer.h"
#include "kestrel/engine/Stages.h"

namespace corvx::kestrel::engine {
namespace {

using ::testing::ElementsAreArray;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Input sample k of every stream is k + 1, so no input sample is zero.
float inputAt(uint64_t k) { return static_cast<float>(k + 1); }

// Feeds total samples through process in host blocks whose lengths follow
// pattern (repeated; the last block is cut short) and returns the output.
std::vector<float> feed(const std::function<void(Buffer&)>& process, const std::vector<uint64_t>& pattern,
                        uint64_t total) {
  // One vector is both input and output: process overwrites each slice in place, and later slices
  // still hold untouched input when their turn comes.
  std::vector<float> stream(total);
  for (uint64_t k = 0; k < total; ++k) stream[k] = inputAt(k);
  // The call counter advances even when a pattern entry is 0 and the offset stands still, so empty
  // host blocks are passed on and the loop moves to the next entry. The pattern therefore needs at
  // least one non-zero entry, or the loop would never end.
  for (uint64_t offset = 0, call = 0; offset < total; ++call) {
    // With pattern {48} and a total of 2000, 41 full blocks cover 1968 samples and the last is cut
    // to 32.
    const uint64_t length = std::min(pattern[call % pattern.size()], total - offset);
    Buffer block(stream.data() + offset, length);
    process(block);
    offset += length;
  }
  return stream;
}

constexpr uint64_t blockSize = 64;

// A chain whose output also tells which of its blocks a sample went through:
// a chain fed misaligned or repeated blocks gives other values.
class BlockAdapterTest : public ::testing::Test {
 protected:
  void chain(const Buffer& input, Buffer& block) {
    // Recorded before the loop below, so size() - 1 is the zero-based index of the current block.
    // Sample 64, the first of block 1, becomes 2 x 65 + 1 = 131.
    blockSizes.push_back(block.size());
    for (uint64_t i = 0; i < block.size(); ++i)
      block.at(i) = 2.0f * input.at(i) + static_cast<float>(blockSizes.size() - 1);
  }

  // What the chain makes of input sample k.
  static float chainOutputFor(uint64_t k) { return 2.0f * inputAt(k) + static_cast<float>(k / blockSize); }

  std::vector<uint64_t> blockSizes;
  BlockAdapter adapter{blockSize, [this](const Buffer& input, Buffer& block) { chain(input, block); }};
};

class BlockAdapterHostBlocks : public BlockAdapterTest, public ::testing::WithParamInterface<std::vector<uint64_t>> {};

TEST_P(BlockAdapterHostBlocks, OutputIsTheChainOutputOneBlockLater) {
  // Deliberately no multiple of 64: 31 blocks take 1984 samples, and the last 16 must not reach
  // the chain.
  const uint64_t total = 2000;
  const std::vector<float> output = feed([this](Buffer& b) { adapter.process(b); }, GetParam(), total);

  std::vector<float> expected(total, 0.0f);
  // Output 64 is the chain's result for sample 0, which is 2. The values are small whole numbers
  // that float holds exactly, so exact comparison is sound.
  for (uint64_t k = blockSize; k < total; ++k) expected[k] = chainOutputFor(k - blockSize);
  EXPECT_THAT(output, ElementsAreArray(expected));
  // Every complete block of input has gone through the chain, whole.
  EXPECT_THAT(blockSizes, ElementsAreArray(std::vector<uint64_t>(total / blockSize, blockSize)));
}

INSTANTIATE_TEST_SUITE_P(ShorterEqualAndLonger, BlockAdapterHostBlocks,
                         ::testing::Values(std::vector<uint64_t>{48}, std::vector<uint64_t>{1},
                                           std::vector<uint64_t>{63}, std::vector<uint64_t>{64},
                                           std::vector<uint64_t>{65}, std::vector<uint64_t>{128},
                                           std::vector<uint64_t>{200},
                                           std::vector<uint64_t>{48, 200, 0, 1, 64, 130, 17},
                                           // Whole blocks between partial ones, in and out of step.
                                           std::vector<uint64_t>{64, 64, 32, 32, 64, 10, 54, 64},
                                           std::vector<uint64_t>{64, 48, 64, 16, 64, 64, 1}));

TEST(BlockAdapter, ChainRunsOnTheCallsThatCompleteABlock) {
  // At 48 samples a call, call 1 leaves 48 waiting and call 2 reaches 96, completing a block. Call
  // 4 ends exactly on 192, so call 5 only reaches 240, short of 256, and runs nothing; the cycle
  // repeats every four calls.
  const std::vector<std::pair<uint64_t, std::vector<uint64_t>>> cases{
      {48, {2, 3, 4, 6, 7, 8, 10, 11, 12}},
      {64, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
  };
  for (const auto& [hostBlock, expectedCalls] : cases) {
    uint64_t runs = 0;
    BlockAdapter adapter(blockSize, [&runs](const Buffer&, Buffer&) { ++runs; });
    std::vector<float> samples(hostBlock, 1.0f);
    std::vector<uint64_t> callsWithChain;
    for (uint64_t call = 1; call <= 12; ++call) {
      const uint64_t before = runs;
      Buffer block(samples.data(), samples.size());
      adapter.process(block);
      // Holds because neither host block is longer than a chain block.
      EXPECT_LE(runs - before, 1u);
      if (runs > before) callsWithChain.push_back(call);
    }
    EXPECT_THAT(callsWithChain, ElementsAreArray(expectedCalls)) << hostBlock;
  }
}

TEST(BlockAdapter, ProcessAllocatesNothingWhateverTheHostBlock) {
  BlockAdapter adapter(blockSize, [](const Buffer& input, Buffer& block) { block.at(0) = -input.at(0); });
  std::vector<float> samples(200, 0.5f);
  // Read after the adapter and the samples exist, so only process and the callback are counted.
  // The 200-sample call alone completes three blocks.
  const uint64_t before = orvo::testing::allocationCount();
  for (uint64_t length : {48, 64, 200, 1, 130}) {
    Buffer block(samples.data(), length);
    adapter.process(block);
  }
  EXPECT_EQ(orvo::testing::allocationCount() - before, 0u);
}

TEST(BlockAdapter, EmptyChainFailsOnTheFirstCompleteBlock) {
  BlockAdapter adapter(blockSize, nullptr);
  // One sample short of a block, so the empty callback is not invoked until the single sample that
  // follows.
  std::vector<float> samples(blockSize - 1, 1.0f);
  Buffer shortBlock(samples.data(), samples.size());
  EXPECT_NO_THROW(adapter.process(shortBlock));
  Buffer oneMore(samples.data(), 1);
  EXPECT_THROW(adapter.process(oneMore), std::bad_function_call);
}

TEST(BlockAdapter, WithoutABlockSizeRefusesSamplesInsteadOfLooping) {
  BlockAdapter adapter(0, [](const Buffer&, Buffer&) {});
  std::vector<float> samples(8, 1.0f);
  Buffer empty(samples.data(), 0);
  EXPECT_NO_THROW(adapter.process(empty));
  Buffer block(samples.data(), samples.size());
  EXPECT_THAT([&] { adapter.process(block); }, ThrowsMessage<std::out_of_range>(StrEq("insufficient capacity")));
}

class BypassDelayLineHostBlocks : public ::testing::TestWithParam<std::vector<uint64_t>> {};

// 64 + 2 x 2048: the latency at block size 64 and 48 kHz.
constexpr uint64_t bypassDelay = 4160;

TEST_P(BypassDelayLineHostBlocks, DelaysByExactlyTheLatency) {
  BypassDelayLine line(bypassDelay, blockSize);
  const uint64_t total = bypassDelay + 1500;
  const std::vector<float> output = feed([&line](Buffer& b) { line.process(b); }, GetParam(), total);

  std::vector<float> expected(total, 0.0f);
  // Output 4160 is input sample 0, value 1. The 4161 pattern puts it at the end of the first host
  // block, behind all the leading zeros.
  for (uint64_t k = bypassDelay; k < total; ++k) expected[k] = inputAt(k - bypassDelay);
  EXPECT_THAT(output, ElementsAreArray(expected));
}

INSTANTIATE_TEST_SUITE_P(ShorterEqualAndLonger, BypassDelayLineHostBlocks,
                         ::testing::Values(std::vector<uint64_t>{48}, std::vector<uint64_t>{1},
                                           std::vector<uint64_t>{64}, std::vector<uint64_t>{200},
                                           std::vector<uint64_t>{4161},
                                           std::vector<uint64_t>{48, 200, 0, 1, 64, 130, 17},
                                           // Whole blocks between partial ones, in and out of step.
                                           std::vector<uint64_t>{64, 64, 32, 32, 64, 10, 54, 64},
                                           std::vector<uint64_t>{64, 48, 64, 16, 64, 64, 1}));

TEST(BypassDelayLine, ProcessAllocatesNothingWhateverTheHostBlock) {
  BypassDelayLine line(bypassDelay, blockSize);
  std::vector<float> samples(200, 0.5f);
  // Whatever the constructor allocates falls before this reading.
  const uint64_t before = orvo::testing::allocationCount();
  for (uint64_t length : {48, 64, 200, 1, 130}) {
    Buffer block(samples.data(), length);
    line.process(block);
  }
  EXPECT_EQ(orvo::testing::allocationCount() - before, 0u);
}

}  // namespace
}  // namespace corvx::kestrel::engine
