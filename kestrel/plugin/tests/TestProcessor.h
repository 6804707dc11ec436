#pragma once

// The smallest AudioProcessor that can carry the host parameter layout, for
// tests of the parameter state without the plug-in's processor.

#include <juce_audio_processors/juce_audio_processors.h>

#include "kestrel/plugin/ParameterDefinitions.h"

namespace corvx::kestrel::testing {

class TestProcessor : public juce::AudioProcessor {
 public:
  TestProcessor() : parameters(*this, nullptr, "PARAMETERS", buildHostParameterLayout()) {}

  // Sets a parameter in real units, as the host or the editor does.
  void setParameter(std::string_view id, float value) {
    auto* parameter = parameters.getParameter(juce::String(id.data(), id.size()));
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
  }

  float rawValue(std::string_view id) const {
    return parameters.getRawParameterValue(juce::String(id.data(), id.size()))->load();
  }

  const juce::String getName() const override { return "TestProcessor"; }
  void prepareToPlay(double, int) override {}
  void releaseResources() override {}
  void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
  double getTailLengthSeconds() const override { return 0.0; }
  bool acceptsMidi() const override { return false; }
  bool producesMidi() const override { return false; }
  juce::AudioProcessorEditor* createEditor() override { return nullptr; }
  bool hasEditor() const override { return false; }
  int getNumPrograms() override { return 1; }
  int getCurrentProgram() override { return 0; }
  void setCurrentProgram(int) override {}
  const juce::String getProgramName(int) override { return {}; }
  void changeProgramName(int, const juce::String&) override {}
  void getStateInformation(juce::MemoryBlock&) override {}
  void setStateInformation(const void*, int) override {}

  juce::AudioProcessorValueTreeState parameters;
};

}  // namespace corvx::kestrel::testing
