#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <juce_audio_processors/juce_audio_processors.h>

#include "kestrel/plugin/ParameterDefinitions.h"

namespace corvx::kestrel {

// A named value for every parameter, in real units; the fields after the name
// follow the parameter table's order.
struct FactoryPreset {
  std::string_view name;
  int32_t skip;
  float min_length;
  float harmonic1;
  float harmonic2;
  float harmonic3;
  float harmonic4;
  float harmonic5;
  float duty_cycle;
  float threshold;
  float boost;
  float gate;
  float highpass;
  float lowpass;
  float dry_wet;
  float output_level;

  // The 15 values in the order of parameterDefinitions.
  std::array<float, parameterCount> values() const;
};

inline constexpr std::size_t factoryPresetCount = 13;

// The host's programs, in program order; constant data shared by every
// instance of the module.
extern const std::array<FactoryPreset, factoryPresetCount> factoryPresets;

int getNumFactoryPresets();
// Throws std::out_of_range for an index outside 0 to 12.
const FactoryPreset& getFactoryPreset(int index);

// Applies factory presets to a processor's parameter state and remembers the
// last one applied (0 until then). Later edits of the parameters leave that
// index alone, and it is not part of the saved state.
class PresetManager {
 public:
  explicit PresetManager(juce::AudioProcessorValueTreeState& state);

  PresetManager(const PresetManager&) = delete;
  PresetManager& operator=(const PresetManager&) = delete;

  // Sets all 15 parameters, in table order, as a user moving each control
  // would: the host is told, and the parameter state's listeners run on the
  // calling thread. An index with no preset changes nothing. Allocates
  // nothing itself, as a host may select programs on its audio thread.
  void apply(int index);
  // Makes index the current preset without touching any parameter, as a
  // restored state whose values may differ from the preset's needs. An index
  // with no preset changes nothing.
  void select(int index);
  // Any thread.
  int getCurrentPreset() const;

 private:
  // Found once, in table order: looking a parameter up by its identifier
  // builds a string.
  std::array<juce::RangedAudioParameter*, parameterCount> parameters;
  std::atomic<int32_t> currentPreset{0};
};

}  // namespace corvx::kestrel
