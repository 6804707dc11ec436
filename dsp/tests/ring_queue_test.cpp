#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <iterator>
#include <vector>

#include "common/ring_queue.h"
#include "kernel_test_support.h"

namespace orvo::dsp::test {
namespace {

TEST(RingQueue, StartsEmptyWithItsCapacity) {
  RingQueue<uint64_t> queue(8);
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(queue.size(), 0u);
  EXPECT_EQ(queue.capacity(), 8u);
}

class RingQueueCapacity : public ::testing::TestWithParam<uint64_t> {};

// One slot always stays free: capacity c holds c - 1 elements, and the c-th
// push doubles it.
TEST_P(RingQueueCapacity, HoldsOneLessThanItsCapacityBeforeGrowing) {
  const uint64_t capacity = GetParam();
  RingQueue<uint64_t> queue(capacity);
  for (uint64_t i = 0; i + 1 < capacity; ++i) queue.push(i);
  EXPECT_EQ(queue.size(), capacity - 1);
  EXPECT_EQ(queue.capacity(), capacity);

  queue.push(capacity - 1);
  EXPECT_EQ(queue.size(), capacity);
  EXPECT_EQ(queue.capacity(), 2 * capacity);
  for (uint64_t i = 0; i < capacity; ++i) ASSERT_EQ(queue.pop(), i);
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(queue.capacity(), 2 * capacity);  // never shrinks
}

INSTANTIATE_TEST_SUITE_P(Initial, RingQueueCapacity, ::testing::Values(2, 4, 8, 4096));

// Room for n elements is the smallest power of two above n, made in one
// step out of a wrapped ring; a smaller request changes nothing.
TEST(RingQueue, ReserveMakesRoomKeepingElementsAndOrder) {
  RingQueue<uint64_t> queue(8);
  for (uint64_t i = 0; i < 5; ++i) queue.push(i);
  for (uint64_t i = 0; i < 3; ++i) ASSERT_EQ(queue.pop(), i);
  for (uint64_t i = 5; i < 10; ++i) queue.push(i);  // wraps
  queue.reserve(7);
  EXPECT_EQ(queue.capacity(), 8u);
  queue.reserve(16);
  EXPECT_EQ(queue.capacity(), 32u);
  for (uint64_t i = 10; i < 19; ++i) queue.push(i);
  EXPECT_EQ(queue.size(), 16u);
  EXPECT_EQ(queue.capacity(), 32u);
  for (uint64_t i = 3; i < 19; ++i) ASSERT_EQ(queue.pop(), i);
  EXPECT_TRUE(queue.empty());
}

class RingQueueWrapped : public ::testing::TestWithParam<uint64_t> {};

// The read index is moved to every slot before the queue fills, so the
// growth copies out of a wrapped ring for every possible split.
TEST_P(RingQueueWrapped, GrowingKeepsElementsAndOrder) {
  const uint64_t offset = GetParam();
  RingQueue<uint64_t> queue(8);
  for (uint64_t i = 0; i < offset; ++i) queue.push(1000 + i);
  for (uint64_t i = 0; i < offset; ++i) ASSERT_EQ(queue.pop(), 1000 + i);
  ASSERT_TRUE(queue.empty());

  uint64_t next_in = 0;
  uint64_t next_out = 0;
  for (; next_in < 7; ++next_in) queue.push(next_in);
  ASSERT_EQ(queue.capacity(), 8u);
  for (; next_in < 12; ++next_in) queue.push(next_in);
  ASSERT_EQ(queue.capacity(), 16u);
  ASSERT_EQ(queue.size(), 12u);

  // Keep going around the grown ring so that its own wrap is exercised too.
  for (int round = 0; round < 40; ++round) {
    ASSERT_EQ(queue.pop(), next_out++);
    queue.push(next_in++);
    ASSERT_EQ(queue.size(), 12u);
  }
  while (!queue.empty()) ASSERT_EQ(queue.pop(), next_out++);
  EXPECT_EQ(next_out, next_in);
  EXPECT_EQ(queue.capacity(), 16u);
}

INSTANTIATE_TEST_SUITE_P(Offsets, RingQueueWrapped, ::testing::Range<uint64_t>(0, 8));

struct Item {
  uint64_t length;
  float amplitude;
};

// Against a plain deque under a long mix of pushes and pops; the capacity
// doubles exactly when a push meets a full queue and at no other time.
TEST(RingQueueModel, BehavesLikeAFifoThatGrowsOnlyWhenFull) {
  RingQueue<Item> queue(8);
  std::deque<Item> model;
  Lcg random(17);
  uint64_t counter = 0;
  for (int op = 0; op < 20000; ++op) {
    // Push-heavy phases alternate with pop-heavy ones so the size swings.
    const bool push_heavy = (op / 2500) % 2 == 0;
    const bool push = model.empty() || random.next() % 10 < (push_heavy ? 6u : 4u);
    const uint64_t capacity_before = queue.capacity();
    if (push) {
      const Item item{counter, static_cast<float>(counter) * 0.5f};
      ++counter;
      const bool full = queue.size() == capacity_before - 1;
      queue.push(item);
      model.push_back(item);
      ASSERT_EQ(queue.capacity(), full ? 2 * capacity_before : capacity_before);
    } else {
      const Item item = queue.pop();
      ASSERT_EQ(item.length, model.front().length);
      ASSERT_EQ(item.amplitude, model.front().amplitude);
      model.pop_front();
      ASSERT_EQ(queue.capacity(), capacity_before);
    }
    ASSERT_EQ(queue.size(), model.size());
    ASSERT_EQ(queue.empty(), model.empty());
    ASSERT_LT(queue.size(), queue.capacity());
  }
}

// Block pushes and pops are the same as element-wise ones: same order, same
// growth, also when a block wraps around the ring or makes it grow.
TEST(RingQueueBlocks, MatchElementWiseOperations) {
  RingQueue<uint64_t> blocks(8);
  RingQueue<uint64_t> elements(8);
  uint64_t next = 0;
  const uint64_t pushes[] = {5, 3, 9, 1, 20, 0, 7, 33};
  const uint64_t pops[] = {4, 2, 6, 1, 15, 0, 10, 30};
  for (std::size_t step = 0; step < std::size(pushes); ++step) {
    std::vector<uint64_t> block(pushes[step]);
    for (uint64_t& value : block) value = next++;
    blocks.pushBlock(block.data(), block.size());
    for (uint64_t value : block) elements.push(value);
    ASSERT_EQ(blocks.capacity(), elements.capacity()) << "step " << step;
    ASSERT_EQ(blocks.size(), elements.size()) << "step " << step;

    std::vector<uint64_t> popped(pops[step]);
    blocks.popBlock(popped.data(), popped.size());
    for (uint64_t value : popped) ASSERT_EQ(value, elements.pop()) << "step " << step;
  }
}

}  // namespace
}  // namespace orvo::dsp::test
