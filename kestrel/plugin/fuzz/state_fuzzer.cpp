// The bytes as a saved state, restored into a new processor as a host does
// when it loads a session; the processor then plays a few blocks and saves.
// Whatever the state holds, the output stays finite and the save gives a state.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include <juce_events/juce_events.h>

#include "kestrel/plugin/PluginProcessor.h"
#include "orvo/testing/FuzzSupport.h"

using corvx::testing::fuzzCheck;

namespace {

constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;
constexpr int kBlocks = 4;

// Parameter trees and timers need JUCE's message manager; it lives as long as
// the process.
juce::ScopedJuceInitialiser_GUI* juceSession = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Processors read and write the user's preferences.
  corvx::testing::useScratchHome();
  juceSession = new juce::ScopedJuceInitialiser_GUI;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > static_cast<size_t>(INT32_MAX)) return -1;
  corvx::kestrel::PluginProcessor processor;
  processor.setStateInformation(data, static_cast<int>(size));
  processor.prepareToPlay(kSampleRate, kBlockSize);

  juce::AudioBuffer<float> buffer(processor.getTotalNumOutputChannels(), kBlockSize);
  juce::MidiBuffer midi;
  int sample = 0;
  for (int block = 0; block < kBlocks; ++block) {
    for (int c = 0; c < buffer.getNumChannels(); ++c)
      for (int i = 0; i < kBlockSize; ++i)
        buffer.setSample(c, i, 0.5f * static_cast<float>(std::sin(0.05 * (sample + i) * (c + 1))));
    sample += kBlockSize;
    processor.processBlock(buffer, midi);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
      for (int i = 0; i < kBlockSize; ++i) fuzzCheck(std::isfinite(buffer.getSample(c, i)), "the output is finite");
  }

  juce::MemoryBlock saved;
  processor.getStateInformation(saved);
  fuzzCheck(saved.getSize() > 0, "the processor saves a state");
  processor.releaseResources();
  return 0;
}
