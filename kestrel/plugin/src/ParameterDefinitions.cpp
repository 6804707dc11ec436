/*
 * Describes the parameters in one table and builds the host's parameter layout from it. Each row
 * joins what the host shows, such as the range and default, with a setter that converts the plain
 * value into the unit an engine part takes. The row position is a shared key: presets, stored
 * current values and parameter pointers are indexed by it, while queued changes find their row by
 * the hash of its name. A separate parser turns a dotted version text into the single integer that
 * JUCE accepts as a version hint.
 */
#include "kestrel/plugin/ParameterDefinitions.h"

#include <limits>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "numbers/CNumbers.h"

namespace corvx::kestrel {

namespace {

using Setter = std::function<void(engine::IEngine&, float)>;

// The index is captured by value because the setter outlives this call. It counts from zero, so
// harmonic1 passes 0, and 50 percent reaches the processor as 0.5.
Setter harmonicSetter(uint64_t index) {
  return [index](engine::IEngine& engine, float percent) {
    engine.getAdditiveProcessor().setHarmonic(index, percent / 100.0f);
  };
}

ParameterDefinition row(std::string_view id, std::string_view name, std::string_view unit, ParameterKind kind,
                        float min, float max, float defaultValue, float skew, Setter setter) {
  // The hash is taken from the display name, not the id, so rewording a name also changes the key
  // by which a change finds its row.
  return {id, name, unit, hashParameterName(name), kind, min, max, defaultValue, skew, std::move(setter)};
}

// About 1500 Hz at the middle of the 20 Hz to 20 kHz range.
constexpr float frequencySkew = 0.26632f;

}  // namespace

// Inserting or moving a row means changing FactoryPreset::values() to match. Rows with the unit %
// divide by 100 before calling the engine, while dry_wet hands on its 0 to 100 as it is. The
// setters are std::function objects built at start-up, so a static initialiser in another source
// file must not rely on this table being ready.
const std::array<ParameterDefinition, parameterCount> parameterDefinitions = {
    row("skip", "Skip", "", ParameterKind::Int, 0.0f, 5.0f, 1.0f, 1.0f,
        [](engine::IEngine& engine, float count) {
          engine.getZeroXProcessor().setSkip(numbers::saturatingCount(count));
        }),
    row("min_length", "Minimum Length", "us", ParameterKind::Float, 0.0f, 5000.0f, 0.0f, 1.0f,
        [](engine::IEngine& engine, float microseconds) {
          // The rate is read each time the setter runs, so an engine with another rate needs the
          // value applied again. At 48000 Hz, 5000 us becomes 240 samples.
          const double sampleRate = engine.getSampleRate();
          const double samples = (static_cast<double>(microseconds) * 0.000001) * sampleRate;
          engine.getZeroXProcessor().setMinLength(numbers::saturatingCount(samples));
        }),
    row("harmonic1", "1st Harmonic", "%", ParameterKind::Float, 0.0f, 100.0f, 100.0f, 1.0f, harmonicSetter(0)),
    row("harmonic2", "2nd Harmonic", "%", ParameterKind::Float, 0.0f, 100.0f, 0.0f, 1.0f, harmonicSetter(1)),
    row("harmonic3", "3rd Harmonic", "%", ParameterKind::Float, 0.0f, 100.0f, 0.0f, 1.0f, harmonicSetter(2)),
    row("harmonic4", "4th Harmonic", "%", ParameterKind::Float, 0.0f, 100.0f, 0.0f, 1.0f, harmonicSetter(3)),
    row("harmonic5", "5th Harmonic", "%", ParameterKind::Float, 0.0f, 100.0f, 0.0f, 1.0f, harmonicSetter(4)),
    row("duty_cycle", "Duty Cycle", "%", ParameterKind::Float, 5.0f, 100.0f, 100.0f, 1.0f,
        [](engine::IEngine& engine, float percent) { engine.getPhasorProcessor().setDutyCycle(percent / 100.0f); }),
    row("threshold", "Threshold", "%", ParameterKind::Float, 0.0f, 100.0f, 100.0f, 1.0f,
        [](engine::IEngine& engine, float percent) { engine.getHoldProcessor().setThreshold(percent / 100.0f); }),
    row("boost", "Boost", "%", ParameterKind::Float, 0.0f, 100.0f, 10.0f, 1.0f,
        [](engine::IEngine& engine, float percent) { engine.getHoldProcessor().setBoost(percent / 100.0f); }),
    row("gate", "Gate", "%", ParameterKind::Float, 0.0f, 100.0f, 0.0f, 1.0f,
        [](engine::IEngine& engine, float percent) { engine.getHoldProcessor().setGate(percent / 100.0f); }),
    row("highpass", "Highpass Freq", "Hz", ParameterKind::Float, 20.0f, 20000.0f, 20.0f, frequencySkew,
        [](engine::IEngine& engine, float hz) { engine.getEqualizer().setHighpassFrequency(hz); }),
    row("lowpass", "Lowpass Freq", "Hz", ParameterKind::Float, 20.0f, 20000.0f, 20000.0f, frequencySkew,
        [](engine::IEngine& engine, float hz) { engine.getEqualizer().setLowpassFrequency(hz); }),
    row("dry_wet", "Dry / Wet", "", ParameterKind::Float, 0.0f, 100.0f, 50.0f, 1.0f,
        [](engine::IEngine& engine, float percent) { engine.setDryWet(percent); }),
    row("output_level", "Output Level", "", ParameterKind::Float, -96.0f, 12.0f, 0.0f, 1.0f,
        [](engine::IEngine& engine, float decibels) { engine.setOutputLevel(decibels); }),
};

namespace {

juce::String toJuceString(std::string_view text) {
  // The length is passed along because a string_view need not end in a NUL.
  return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

// std::stoi's reading of one piece, without the locale that strtol consults.
int toInt(std::string_view piece) {
  const numbers::SignedMagnitude number = numbers::readSignedDecimal(piece);
  // Text that is no number is sorted out first; what then fails to fit an int raises out_of_range,
  // so callers see the same two exception types as from std::stoi.
  if (number.error == std::errc::invalid_argument) throw std::invalid_argument("stoi");
  const auto value = numbers::asInt32(number);
  if (!value) throw std::out_of_range("stoi");
  return *value;
}

}  // namespace

std::unique_ptr<juce::RangedAudioParameter> createHostParameter(const ParameterDefinition& definition,
                                                                int versionHint) {
  const juce::ParameterID parameterId{toJuceString(definition.id), versionHint};
  const juce::String name = toJuceString(definition.name);
  // There is no default case: a kind outside the enumerators falls through to the throw below the
  // switch.
  switch (definition.kind) {
    case ParameterKind::Int:
      return std::make_unique<juce::AudioParameterInt>(parameterId, name, static_cast<int>(definition.min),
                                                       static_cast<int>(definition.max),
                                                       static_cast<int>(definition.defaultValue));
    case ParameterKind::Float:
      // Each float parameter gets a grid of 0.01 in its own unit, fine enough for preset values
      // such as 3725.21. The final false keeps the skew one-sided, measured from the minimum
      // instead of mirrored around the centre.
      return std::make_unique<juce::AudioParameterFloat>(
          parameterId, name,
          juce::NormalisableRange<float>(definition.min, definition.max, 0.01f, definition.skew, false),
          definition.defaultValue, juce::AudioParameterFloatAttributes().withLabel(name));
  }
  throw std::out_of_range("no such type");
}

juce::AudioProcessorValueTreeState::ParameterLayout buildHostParameterLayout() {
  juce::AudioProcessorValueTreeState::ParameterLayout layout;
  // Parameters are added in table order, all with the same version hint.
  for (const auto& definition : parameterDefinitions) layout.add(createHostParameter(definition, parameterVersionHint));
  return layout;
}

// Reads exactly three numbers parted by dots: "1.2.3" gives 100000 + 2000 + 3 = 102003. Hints rise
// with the version only while the second number stays below 100 and the third below 1000.
int versionHintFromString(std::string_view text) {
  std::vector<int> numbers;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = text.find('.', start);
    // The last piece runs to the end of the text. After a trailing dot start equals the text's
    // size, which substr still accepts, so toInt is handed an empty piece.
    numbers.push_back(toInt(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start)));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // Counted after the loop, so a piece that toInt rejects raises its own exception first, whatever
  // the number of pieces.
  if (numbers.size() != 3) throw std::runtime_error("Cannot extract a proper version number");
  // Summed in 64 bits, where three int values cannot overflow: "30000.0.0" gives 3000000000, which
  // the range test then refuses instead of letting it wrap.
  const int64_t hint = int64_t{numbers[0]} * 100000 + int64_t{numbers[1]} * 1000 + numbers[2];
  if (hint < std::numeric_limits<int>::min() || hint > std::numeric_limits<int>::max())
    throw std::runtime_error("Cannot extract a proper version number");
  return static_cast<int>(hint);
}

}  // namespace corvx::kestrel
