#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kestrel/engine/HistoryRing.h"
#include "kestrel/engine/KernelProcessors.h"

namespace corvx::kestrel::engine {
namespace {

struct HistoryCase {
  uint64_t maxDelay;
  uint64_t blockSize;
  std::vector<uint64_t> delays;  // each at most maxDelay
};

class HistoryRingAgainstDelayLines : public ::testing::TestWithParam<HistoryCase> {};

// Reading back at a delay gives what a delay line of that length outputs,
// silence first, over enough blocks to wrap the ring several times, with
// blocks shorter than the largest too; so does a view wherever the ring
// gives one.
TEST_P(HistoryRingAgainstDelayLines, ReadsWhatEachDelayLineOutputs) {
  const HistoryCase& c = GetParam();
  HistoryRing history(c.maxDelay, c.blockSize);
  std::vector<DelayProcessor> lines;
  lines.reserve(c.delays.size());
  for (const uint64_t delay : c.delays) lines.emplace_back(delay);

  float next = 1.0f;
  for (uint64_t block = 0; block < 40; ++block) {
    const uint64_t size = block % 3 == 2 ? c.blockSize / 2 + 1 : c.blockSize;
    std::vector<float> input(size);
    for (float& sample : input) sample = next++;
    history.push(Buffer(input.data(), size));
    for (std::size_t line = 0; line < lines.size(); ++line) {
      std::vector<float> expected = input;
      Buffer delayed(expected.data(), size);
      lines[line].process(delayed);
      std::vector<float> read(size, -1.0f);
      Buffer target(read.data(), size);
      history.read(c.delays[line], target);
      ASSERT_EQ(read, expected) << "block " << block << ", delay " << c.delays[line];
      if (const float* const view = history.view(c.delays[line], size)) {
        ASSERT_EQ(std::vector<float>(view, view + size), expected) << "view, block " << block;
      }
    }
  }
}

// The engines read their aligned traces in place when the delays are whole
// blocks; other delays wrap around the ring's end now and then.
TEST(HistoryRingViews, WholeBlockDelaysAlwaysGiveAViewOtherDelaysSometimesNot) {
  const struct {
    uint64_t maxDelay;
    uint64_t blockSize;
    uint64_t delay;
    bool always;
  } cases[] = {{4096, 512, 4096, true},
               {4096, 512, 2048, true},
               {2048, 64, 1024, true},
               {5, 7, 1, false},
               {2048, 2048, 1024, false}};
  for (const auto& c : cases) {
    HistoryRing history(c.maxDelay, c.blockSize);
    std::vector<float> input(c.blockSize, 1.0f);
    uint64_t views = 0;
    for (uint64_t block = 0; block < 40; ++block) {
      history.push(Buffer(input.data(), input.size()));
      if (history.view(c.delay, c.blockSize) != nullptr) ++views;
    }
    if (c.always) {
      EXPECT_EQ(views, 40u) << c.maxDelay << "/" << c.blockSize << "/" << c.delay;
    } else {
      EXPECT_GT(views, 0u) << c.maxDelay << "/" << c.blockSize << "/" << c.delay;
      EXPECT_LT(views, 40u) << c.maxDelay << "/" << c.blockSize << "/" << c.delay;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, HistoryRingAgainstDelayLines,
                         ::testing::Values(HistoryCase{8, 4, {0, 3, 4, 8}}, HistoryCase{4096, 512, {2048, 4096}},
                                           HistoryCase{2048, 2048, {1024, 2048}}, HistoryCase{5, 7, {5, 1}}));

}  // namespace
}  // namespace corvx::kestrel::engine
