#pragma once

// The saved state as a host takes and gives it back.

#include "kestrel/plugin/PluginProcessor.h"

namespace corvx::kestrel::testing {

inline juce::MemoryBlock stateOf(PluginProcessor& processor) {
  juce::MemoryBlock state;
  processor.getStateInformation(state);
  return state;
}

inline void restore(PluginProcessor& processor, const juce::MemoryBlock& state) {
  processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
}

}  // namespace corvx::kestrel::testing
