#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include <juce_audio_processors/juce_audio_processors.h>

#include "kestrel/engine/IEngine.h"

namespace corvx::kestrel {

enum class ParameterKind : int32_t {
  Float = 0,
  Int = 1,
};

// Everything the system knows about one automatable parameter.
struct ParameterDefinition {
  // Key of the host parameter, the saved state and the editor's attachments.
  std::string_view id;
  // Shown by the host; also the label of the float parameters.
  std::string_view name;
  // The unit in which the setter takes its value (documentation only).
  std::string_view unit;
  // hashParameterName(name): the key of a change in the parameter queue.
  uint64_t nameHash;
  ParameterKind kind;
  float min;
  float max;
  float defaultValue;
  float skew;
  // Applies a value in real units to one engine, on the audio thread.
  std::function<void(engine::IEngine&, float)> setter;
};

inline constexpr std::size_t parameterCount = 15;

// The 15 parameters in host order; read-only after static initialisation.
extern const std::array<ParameterDefinition, parameterCount> parameterDefinitions;

// Boost's 64-bit range hash over the characters of text (each character taken
// as a signed 8-bit value), written out so that the keys do not change with
// the Boost release.
constexpr uint64_t hashParameterName(std::string_view text) {
  constexpr uint64_t m = 0xc6a4a7935bd1e995ull;
  uint64_t h = 0;
  for (const char c : text) {
    uint64_t k = static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(c)));
    k *= m;
    k ^= k >> 47;
    k *= m;
    h ^= k;
    h *= m;
    h += 0xe6546b64u;
  }
  return h;
}

// The host parameter of one table row: an AudioParameterInt without label for
// Int rows, an AudioParameterFloat labelled with the display name (step 0.01,
// the row's skew) for Float rows. Any other kind fails with out_of_range
// "no such type".
std::unique_ptr<juce::RangedAudioParameter> createHostParameter(const ParameterDefinition& definition, int versionHint);

// The version hint of every parameter: the version that brought them in
// ("1.1.0"). Hosts match saved automation by it, so it never moves with the
// product's version; a parameter added later gets the hint of its own version.
inline constexpr int parameterVersionHint = 101000;

// The processor's parameters in table order, with parameterVersionHint.
juce::AudioProcessorValueTreeState::ParameterLayout buildHostParameterLayout();

// "major.minor.patch" to major * 100000 + minor * 1000 + patch. Each piece is
// read like std::stoi (leading white space and a sign accepted, trailing
// characters ignored, std::invalid_argument / std::out_of_range on failure)
// but independently of the process locale. Anything other than exactly three
// numbers, or a hint beyond int, fails with std::runtime_error
// "Cannot extract a proper version number".
int versionHintFromString(std::string_view text);

}  // namespace corvx::kestrel
