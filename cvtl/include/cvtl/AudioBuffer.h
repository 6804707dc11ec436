#pragma once

#include <cstdint>
#include <memory>

#include "cvtl/AudioBufferMemory.h"

namespace cvtl {

// An owning multichannel block of zero-initialised samples.
template <typename SampleType>
class AudioBuffer {
 public:
  AudioBuffer(uint64_t numChannels, const BufferSize& size)
      : numChannels_(numChannels),
        size_(size),
        memory_(std::make_unique<InternalAudioBufferMemory<SampleType>>(numChannels, size)) {
    channelPointers_ = memory_->getChannelPointers();
  }

  uint64_t getNumChannels() const { return numChannels_; }
  uint64_t getNumSamples() const { return size_.samples; }

  // Null for an index past the last channel and for a buffer without samples.
  SampleType* getChannel(uint64_t index) const {
    if (index < numChannels_ && size_.samples != 0) return channelPointers_[index];
    return nullptr;
  }

  SampleType** getChannelPointers() const { return channelPointers_; }

  void fill(SampleType value) { memory_->fill(value); }
  void applyGain(SampleType gain) { memory_->applyGain(gain); }

 private:
  uint64_t numChannels_;
  BufferSize size_;
  SampleType** channelPointers_ = nullptr;
  std::unique_ptr<InternalAudioBufferMemory<SampleType>> memory_;
};

}  // namespace cvtl
