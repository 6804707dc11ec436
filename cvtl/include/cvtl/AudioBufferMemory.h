#pragma once

#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

namespace cvtl {

// Samples per channel. The second member is kept for layout compatibility
// with callers that pass a two-word size; it is always 0 and never read.
struct BufferSize {
  uint64_t samples = 0;
  uint64_t reserved = 0;
};

// Storage of a multichannel block, seen through one pointer per channel.
template <typename SampleType>
class IAudioBufferMemory {
 public:
  virtual ~IAudioBufferMemory() = default;
  virtual SampleType** getChannelPointers() = 0;
  virtual void fill(SampleType value) = 0;
  virtual void applyGain(SampleType gain) = 0;
  virtual void setSize(uint64_t numChannels, const BufferSize& size) = 0;
};

// Views storage that the caller owns; frees nothing and cannot be reshaped.
template <typename SampleType>
class ExternalAudioBufferMemory final : public IAudioBufferMemory<SampleType> {
 public:
  ExternalAudioBufferMemory(uint64_t numChannels, const BufferSize& size, SampleType** channelPointers)
      : numChannels_(numChannels), size_(size), channelPointers_(channelPointers) {}

  SampleType** getChannelPointers() override { return channelPointers_; }

  void fill(SampleType value) override {
    for (uint64_t c = 0; c < numChannels_; ++c)
      for (uint64_t i = 0; i < size_.samples; ++i) channelPointers_[c][i] = value;
  }

  void applyGain(SampleType gain) override {
    for (uint64_t c = 0; c < numChannels_; ++c)
      for (uint64_t i = 0; i < size_.samples; ++i) channelPointers_[c][i] *= gain;
  }

  void setSize(uint64_t, const BufferSize&) override {
    throw std::runtime_error("setSize can be used only for internally allocated memory");
  }

 private:
  uint64_t numChannels_;
  BufferSize size_;
  SampleType** channelPointers_;
};

// Owns all channels in one array, channel 0 first.
template <typename SampleType>
class InternalAudioBufferMemory final : public IAudioBufferMemory<SampleType> {
 public:
  InternalAudioBufferMemory(uint64_t numChannels, const BufferSize& size) { setSize(numChannels, size); }

  SampleType** getChannelPointers() override { return pointers_.empty() ? nullptr : pointers_.data(); }

  void fill(SampleType value) override {
    for (SampleType& sample : samples_) sample = value;
  }

  void applyGain(SampleType gain) override {
    for (SampleType& sample : samples_) sample *= gain;
  }

  // Drops the old samples: the new shape starts as zeros, and pointers handed
  // out before are no longer valid. A shape too large to hold raises
  // std::bad_alloc and leaves the memory as it was; the product of channels
  // and samples must not wrap around into a small allocation.
  void setSize(uint64_t numChannels, const BufferSize& size) override {
    if (numChannels > pointers_.max_size() || (numChannels != 0 && size.samples > samples_.max_size() / numChannels))
      throw std::bad_alloc();
    std::vector<SampleType> samples(numChannels * size.samples, SampleType{});
    std::vector<SampleType*> pointers(numChannels, nullptr);
    samples_.swap(samples);
    pointers_.swap(pointers);
    if (numChannels == 0) return;
    const uint64_t perChannel = samples_.size() / numChannels;
    for (uint64_t c = 0; c < numChannels; ++c) pointers_[c] = samples_.data() + c * perChannel;
  }

 private:
  std::vector<SampleType> samples_;
  std::vector<SampleType*> pointers_;
};

}  // namespace cvtl
