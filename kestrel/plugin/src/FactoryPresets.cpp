/*
 * Holds the built-in presets as a constant table in plain parameter units and carries a chosen one
 * into the host's parameters. A preset turns itself into an array in the row order of
 * parameterDefinitions, and the manager pairs that array by index with parameter pointers it
 * looked up once at construction. The current index is kept apart from the values, so it can
 * change without any parameter moving. The parameter tree must outlive the manager, which keeps
 * pointers into it.
 */
#include "kestrel/plugin/FactoryPresets.h"

#include <stdexcept>

namespace corvx::kestrel {

// clang-format off
const std::array<FactoryPreset, factoryPresetCount> factoryPresets = {{
    // name                  skip  min_length  h1      h2      h3      h4      h5      duty    thresh  boost   gate    highpass  lowpass    dry/wet  output
    {"Arp Enhancer",         1,    0.0f,       59.89f, 80.0f,  100.0f, 40.0f,  75.0f,  50.05f, 100.0f, 10.0f,  5.35f,  114.09f,  20000.0f,  10.25f,  0.0f},
    {"Bass Distortion",      3,    0.0f,       0.0f,   87.9f,  0.0f,   40.55f, 0.0f,   89.16f, 100.0f, 10.0f,  19.54f, 20.0f,    20000.0f,  29.79f,  0.0f},
    {"Bass Fuzz",            3,    0.0f,       100.0f, 74.67f, 69.51f, 23.5f,  0.0f,   70.04f, 100.0f, 49.68f, 0.0f,   20.0f,    2598.5f,   50.3f,   0.0f},
    {"Clap Enhancer",        1,    0.0f,       100.0f, 68.25f, 28.07f, 0.0f,   0.0f,   45.72f, 100.0f, 10.0f,  0.0f,   20.0f,    10500.0f,  50.0f,   0.0f},
    {"Haunted Piano",        5,    0.0f,       100.0f, 0.0f,   0.0f,   0.0f,   0.0f,   31.95f, 100.0f, 10.0f,  0.93f,  20.0f,    202.43f,   49.8f,   0.0f},
    {"HiHat Crunch",         3,    0.0f,       100.0f, 73.96f, 0.0f,   39.9f,  0.0f,   52.68f, 100.0f, 10.0f,  2.88f,  1500.0f,  20000.0f,  54.08f,  0.0f},
    {"Resonant Kick",        1,    0.0f,       48.0f,  41.0f,  25.0f,  48.0f,  31.0f,  65.0f,  14.0f,  79.0f,  3.0f,   192.0f,   20000.0f,  50.0f,   0.0f},
    {"Snare Add Bottom",     3,    0.0f,       100.0f, 64.22f, 29.02f, 0.0f,   0.0f,   100.0f, 100.0f, 55.0f,  5.33f,  20.0f,    20000.0f,  25.38f,  0.27f},
    {"Squishy Accents",      0,    0.0f,       100.0f, 0.0f,   0.0f,   0.0f,   0.0f,   100.0f, 100.0f, 10.0f,  19.54f, 20.0f,    12451.04f, 29.87f,  0.0f},
    {"Sub Bass Resonance",   3,    3725.21f,   100.0f, 0.0f,   0.0f,   0.0f,   0.0f,   90.35f, 100.0f, 10.0f,  5.06f,  20.0f,    100.0f,    38.09f,  0.0f},
    {"Sub Kick",             5,    0.0f,       100.0f, 29.77f, 0.0f,   0.0f,   0.0f,   100.0f, 100.0f, 10.0f,  1.17f,  20.0f,    100.07f,   40.3f,   0.0f},
    {"Subtle Texture",       1,    0.0f,       100.0f, 66.72f, 0.0f,   28.76f, 0.0f,   37.41f, 100.0f, 10.0f,  0.0f,   20.0f,    963.88f,   34.69f,  0.0f},
    {"Trap HiHat",           1,    0.0f,       100.0f, 37.68f, 15.68f, 0.0f,   80.09f, 100.0f, 100.0f, 49.68f, 5.2f,   20.0f,    20000.0f,  49.96f,  0.0f},
}};
// clang-format on

std::array<float, parameterCount> FactoryPreset::values() const {
  // This order has to follow the rows of parameterDefinitions, because apply matches the two by
  // position alone: entry 1 goes to min_length, entry 11 to highpass. Two swapped entries would
  // still compile and land on the wrong parameters.
  return {static_cast<float>(skip),
          min_length,
          harmonic1,
          harmonic2,
          harmonic3,
          harmonic4,
          harmonic5,
          duty_cycle,
          threshold,
          boost,
          gate,
          highpass,
          lowpass,
          dry_wet,
          output_level};
}

int getNumFactoryPresets() { return static_cast<int>(factoryPresets.size()); }

const FactoryPreset& getFactoryPreset(int index) {
  // Tested while the index is still signed, since -1 cast to size_t would become a huge position.
  if (index < 0 || index >= getNumFactoryPresets()) throw std::out_of_range("no such factory preset");
  return factoryPresets[static_cast<std::size_t>(index)];
}

PresetManager::PresetManager(juce::AudioProcessorValueTreeState& state) {
  for (std::size_t row = 0; row < parameterDefinitions.size(); ++row) {
    const auto& id = parameterDefinitions[row].id;
    // getParameter returns null for an id the tree lacks, and apply uses the pointer unchecked, so
    // the tree has to be built from the same definitions.
    parameters[row] = state.getParameter(juce::String::fromUTF8(id.data(), static_cast<int>(id.size())));
  }
}

void PresetManager::apply(int index) {
  if (index < 0 || index >= getNumFactoryPresets()) return;
  // Stored before the values, so whoever asks for the current program while being notified of a
  // change already gets the new index.
  currentPreset.store(index);
  const auto values = getFactoryPreset(index).values();
  for (std::size_t row = 0; row < parameterDefinitions.size(); ++row) {
    juce::RangedAudioParameter* parameter = parameters[row];
    const auto& range = parameter->getNormalisableRange();
    // The host takes a position from 0 to 1, so the value is clamped and snapped to its grid
    // first, then normalised: a skip of 3 in the range 0 to 5 is sent as 0.6.
    parameter->setValueNotifyingHost(range.convertTo0to1(range.snapToLegalValue(values[row])));
  }
}

// Records the index without touching the parameters, for values that were restored from elsewhere;
// an index out of range keeps the previous one.
void PresetManager::select(int index) {
  if (index >= 0 && index < getNumFactoryPresets()) currentPreset.store(index);
}

int PresetManager::getCurrentPreset() const { return currentPreset.load(); }

}  // namespace corvx::kestrel
