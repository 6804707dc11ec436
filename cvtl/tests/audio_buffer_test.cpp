/*
 * Checks the viewing and the owning channel memory, and the buffer class built on the owning one.
 * Fill and gain run through the common interface against both kinds, while reshaping, layout and
 * empty or oversized shapes are tested on the concrete classes. Contents are mostly compared as
 * one flat list in channel order, so a misplaced sample shows as well as a wrong value. Each test
 * builds its own memory, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "cvtl/AudioBuffer.h"
#include "cvtl/AudioBufferMemory.h"

namespace cvtl {
namespace {

// Reads through the channel pointers without any bounds check, so the shape passed in must not
// exceed that of the memory.
std::vector<float> samplesOf(IAudioBufferMemory<float>& memory, uint64_t channels, uint64_t perChannel) {
  std::vector<float> all;
  float** pointers = memory.getChannelPointers();
  for (uint64_t c = 0; c < channels; ++c)
    for (uint64_t i = 0; i < perChannel; ++i) all.push_back(pointers[c][i]);
  return all;
}

// Both kinds of memory over two channels of three samples. The external one
// views rows of four samples, so writing past its shape shows in the fourth.
class MemoryKinds : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "External") {
      // The external memory keeps the address of this pointer array, not a copy, so the array is a
      // member that lives through the test and must not be resized meanwhile.
      pointers_ = {storage_[0], storage_[1]};
      memory_ = std::make_unique<ExternalAudioBufferMemory<float>>(2, BufferSize{3}, pointers_.data());
    } else {
      memory_ = std::make_unique<InternalAudioBufferMemory<float>>(2, BufferSize{3});
    }
  }

  // Holds trivially for the internal kind, which never sees these rows.
  void expectRowEndsUntouched() const {
    EXPECT_EQ(storage_[0][3], -9.0f);
    EXPECT_EQ(storage_[1][3], -9.0f);
  }

  // No fill or gain in the test yields -9, and a stray gain of 0.5 would turn it into -4.5, so
  // either kind of overrun is visible.
  float storage_[2][4] = {{-9.0f, -9.0f, -9.0f, -9.0f}, {-9.0f, -9.0f, -9.0f, -9.0f}};
  std::vector<float*> pointers_;
  std::unique_ptr<IAudioBufferMemory<float>> memory_;
};

TEST_P(MemoryKinds, FillAndGainCoverEverySampleOfEveryChannel) {
  memory_->fill(1.5f);
  EXPECT_EQ(samplesOf(*memory_, 2, 3), std::vector<float>(6, 1.5f));
  memory_->applyGain(0.5f);
  EXPECT_EQ(samplesOf(*memory_, 2, 3), std::vector<float>(6, 0.75f));
  memory_->fill(0.0f);
  EXPECT_EQ(samplesOf(*memory_, 2, 3), std::vector<float>(6, 0.0f));
  expectRowEndsUntouched();
}

INSTANTIATE_TEST_SUITE_P(Both, MemoryKinds, ::testing::Values("External", "Internal"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(ExternalAudioBufferMemory, CannotBeReshaped) {
  float left[2] = {1.0f, 2.0f};
  float right[2] = {3.0f, 4.0f};
  float* pointers[2] = {left, right};
  ExternalAudioBufferMemory<float> memory(2, BufferSize{2}, pointers);
  // Caught by hand rather than with EXPECT_THROW so that the message can be compared too.
  try {
    memory.setSize(1, BufferSize{8});
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "setSize can be used only for internally allocated memory");
  }
  EXPECT_EQ(memory.getChannelPointers(), pointers);
  EXPECT_EQ(samplesOf(memory, 2, 2), (std::vector<float>{1.0f, 2.0f, 3.0f, 4.0f}));
}

TEST(InternalAudioBufferMemory, LaysChannelsOutOneAfterTheOther) {
  InternalAudioBufferMemory<float> memory(3, BufferSize{5});
  float** pointers = memory.getChannelPointers();
  ASSERT_NE(pointers, nullptr);
  EXPECT_EQ(pointers[1], pointers[0] + 5);
  EXPECT_EQ(pointers[2], pointers[0] + 10);
  EXPECT_EQ(samplesOf(memory, 3, 5), std::vector<float>(15, 0.0f));
}

TEST(InternalAudioBufferMemory, ReshapingStartsFromZeros) {
  InternalAudioBufferMemory<float> memory(2, BufferSize{3});
  memory.fill(1.5f);
  memory.setSize(3, BufferSize{4});
  // Fetched again because reshaping replaces the pointer array; channel 2 now starts at 2 · 4 = 8.
  float** pointers = memory.getChannelPointers();
  EXPECT_EQ(pointers[2], pointers[0] + 8);
  EXPECT_EQ(samplesOf(memory, 3, 4), std::vector<float>(12, 0.0f));
  memory.setSize(0, BufferSize{4});
  EXPECT_EQ(memory.getChannelPointers(), nullptr);
}

TEST(InternalAudioBufferMemory, WithoutChannelsHasNoPointers) {
  InternalAudioBufferMemory<float> memory(0, BufferSize{16});
  EXPECT_EQ(memory.getChannelPointers(), nullptr);
  // Nothing to compare here: both calls must simply cope with having no samples.
  memory.fill(1.0f);
  memory.applyGain(2.0f);
}

// Two channels of 2^63 samples would wrap to an empty allocation.
TEST(InternalAudioBufferMemory, RefusesAShapeTooLargeToHold) {
  EXPECT_THROW(InternalAudioBufferMemory<float>(2, BufferSize{uint64_t{1} << 63}), std::bad_alloc);
  // With 0 samples the product is 0 and cannot overflow, so only the limit on the channel count
  // refuses this shape.
  EXPECT_THROW(InternalAudioBufferMemory<float>(UINT64_MAX, BufferSize{0}), std::bad_alloc);

  InternalAudioBufferMemory<float> memory(2, BufferSize{3});
  memory.fill(1.0f);
  float** before = memory.getChannelPointers();
  // The size check throws before anything is swapped, so the same pointer array and the ones
  // filled in above must survive.
  EXPECT_THROW(memory.setSize(UINT64_MAX / 2, BufferSize{3}), std::bad_alloc);
  EXPECT_EQ(memory.getChannelPointers(), before);
  EXPECT_EQ(samplesOf(memory, 2, 3), std::vector<float>(6, 1.0f));
}

TEST(AudioBuffer, StartsAsZerosInChannelOrder) {
  AudioBuffer<float> buffer(2, BufferSize{3});
  EXPECT_EQ(buffer.getNumChannels(), 2u);
  EXPECT_EQ(buffer.getNumSamples(), 3u);
  ASSERT_NE(buffer.getChannel(0), nullptr);
  EXPECT_EQ(buffer.getChannel(1), buffer.getChannel(0) + 3);
  EXPECT_EQ(buffer.getChannelPointers()[1], buffer.getChannel(1));
  const float* first = buffer.getChannel(0);
  // Reading six samples from channel 0 runs on into channel 1, which works only because both lie
  // in one array.
  EXPECT_EQ(std::vector<float>(first, first + 6), std::vector<float>(6, 0.0f));
}

TEST(AudioBuffer, HasNoChannelPastTheLastOrWithoutSamples) {
  AudioBuffer<float> buffer(2, BufferSize{3});
  EXPECT_EQ(buffer.getChannel(2), nullptr);
  EXPECT_EQ(buffer.getChannel(UINT64_MAX), nullptr);

  // The pointer array still has two entries here; it is the sample count of 0 that makes
  // getChannel return null.
  AudioBuffer<float> empty(2, BufferSize{0});
  EXPECT_EQ(empty.getChannel(0), nullptr);
  EXPECT_EQ(empty.getChannel(1), nullptr);

  AudioBuffer<float> none(0, BufferSize{3});
  EXPECT_EQ(none.getChannel(0), nullptr);
  EXPECT_EQ(none.getChannelPointers(), nullptr);
}

TEST(AudioBuffer, GainScalesEveryChannel) {
  AudioBuffer<float> buffer(2, BufferSize{3});
  buffer.fill(3.0f);
  // Marks the very last sample, flat index 1 · 3 + 2 = 5, so a gain that stops short would leave 5
  // instead of 2.5.
  buffer.getChannel(1)[2] = 5.0f;
  buffer.applyGain(0.5f);
  const float* first = buffer.getChannel(0);
  EXPECT_EQ(std::vector<float>(first, first + 6), (std::vector<float>{1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 2.5f}));
}

}  // namespace
}  // namespace cvtl
