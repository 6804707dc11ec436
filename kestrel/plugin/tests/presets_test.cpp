/*
 * Runs the factory programs on a real PluginProcessor and checks the parameter values, what the
 * host is told, and how the chosen program travels in a saved state. Selecting a program writes
 * its values into the parameters, while restoring a state takes the values from the state and only
 * notes which program it names. To tell the two apart, the tests first move parameters away from
 * the values they expect, or edit one after selecting a program.
 */
#include <array>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeEngine.h"
#include "ProcessorState.h"
#include "kestrel/plugin/FactoryPresets.h"
#include "kestrel/plugin/ParameterDefinitions.h"
#include "kestrel/plugin/PluginProcessor.h"

namespace corvx::kestrel {
namespace {

// One program as the user should find it, in real units. It is kept apart from the preset table so
// that a change there has to be repeated here.
struct ProgramCase {
  int index;
  const char* name;
  // In the parameter table's order.
  std::array<float, parameterCount> values;
};

// gtest finds this through the argument's namespace, so it must stay beside the type. A failing
// case then prints as "9 Sub Bass Resonance".
void PrintTo(const ProgramCase& program, std::ostream* out) { *out << program.index << " " << program.name; }

// clang-format off
const ProgramCase programCases[] = {
    {0, "Arp Enhancer",        {1, 0, 59.89f, 80, 100, 40, 75, 50.05f, 100, 10, 5.35f, 114.09f, 20000, 10.25f, 0}},
    {1, "Bass Distortion",     {3, 0, 0, 87.9f, 0, 40.55f, 0, 89.16f, 100, 10, 19.54f, 20, 20000, 29.79f, 0}},
    {2, "Bass Fuzz",           {3, 0, 100, 74.67f, 69.51f, 23.5f, 0, 70.04f, 100, 49.68f, 0, 20, 2598.5f, 50.3f, 0}},
    {3, "Clap Enhancer",       {1, 0, 100, 68.25f, 28.07f, 0, 0, 45.72f, 100, 10, 0, 20, 10500, 50, 0}},
    {4, "Haunted Piano",       {5, 0, 100, 0, 0, 0, 0, 31.95f, 100, 10, 0.93f, 20, 202.43f, 49.8f, 0}},
    {5, "HiHat Crunch",        {3, 0, 100, 73.96f, 0, 39.9f, 0, 52.68f, 100, 10, 2.88f, 1500, 20000, 54.08f, 0}},
    {6, "Resonant Kick",       {1, 0, 48, 41, 25, 48, 31, 65, 14, 79, 3, 192, 20000, 50, 0}},
    {7, "Snare Add Bottom",    {3, 0, 100, 64.22f, 29.02f, 0, 0, 100, 100, 55, 5.33f, 20, 20000, 25.38f, 0.27f}},
    {8, "Squishy Accents",     {0, 0, 100, 0, 0, 0, 0, 100, 100, 10, 19.54f, 20, 12451.04f, 29.87f, 0}},
    {9, "Sub Bass Resonance",  {3, 3725.21f, 100, 0, 0, 0, 0, 90.35f, 100, 10, 5.06f, 20, 100, 38.09f, 0}},
    {10, "Sub Kick",           {5, 0, 100, 29.77f, 0, 0, 0, 100, 100, 10, 1.17f, 20, 100.07f, 40.3f, 0}},
    {11, "Subtle Texture",     {1, 0, 100, 66.72f, 0, 28.76f, 0, 37.41f, 100, 10, 0, 20, 963.88f, 34.69f, 0}},
    {12, "Trap HiHat",         {1, 0, 100, 37.68f, 15.68f, 0, 80.09f, 100, 100, 49.68f, 5.2f, 20, 20000, 49.96f, 0}},
};
// clang-format on

juce::String idOf(const ParameterDefinition& definition) {
  // A string_view need not end in a null, so the length is passed along.
  return juce::String::fromUTF8(definition.id.data(), static_cast<int>(definition.id.size()));
}

float valueOf(PluginProcessor& processor, const juce::String& id) {
  // The value is in real units and follows a change at once. The id must exist, as JUCE returns a
  // null pointer for an unknown one.
  return processor.getParameterState().getRawParameterValue(id)->load();
}

void setValue(PluginProcessor& processor, const char* id, float value) {
  auto* parameter = processor.getParameterState().getParameter(id);
  // Takes real units and converts them, since JUCE expects 0 to 1 here. The parameter may still
  // snap the value to its grid.
  parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

// Moves every parameter away from its default and from every preset's value,
// so that a program which leaves a parameter alone shows.
void scrambleParameters(PluginProcessor& processor) {
  // 0.3137 is a normalised position: gate lands on 31.37, and skip on 2 because 1.57 is rounded.
  // No program uses either value.
  for (const auto& definition : parameterDefinitions)
    processor.getParameterState().getParameter(idOf(definition))->setValueNotifyingHost(0.3137f);
}

// What the host hears of parameter changes.
class ParameterChangeRecorder : public juce::AudioProcessorListener {
 public:
  // Keeps only the index, in order of arrival; the tests read the values from the processor
  // afterwards.
  void audioProcessorParameterChanged(juce::AudioProcessor*, int parameterIndex, float) override {
    indices.push_back(parameterIndex);
  }
  void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

  std::vector<int> indices;
};

TEST(FactoryPresetTableTest, ListsTheThirteenPresetsInProgramOrder) {
  ASSERT_EQ(getNumFactoryPresets(), 13);
  for (const auto& program : programCases) EXPECT_EQ(getFactoryPreset(program.index).name, program.name);
  // The table throws on either side of its range, whereas the processor ignores such an index, as
  // a later test shows.
  EXPECT_THROW(getFactoryPreset(-1), std::out_of_range);
  EXPECT_THROW(getFactoryPreset(13), std::out_of_range);
}

class ProgramTest : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramTest, SetsEveryParameterAndTellsTheHostOfEach) {
  const ProgramCase& program = GetParam();
  PluginProcessor processor;
  // Done before the recorder is added, so that the recorder hears only the program's own changes.
  scrambleParameters(processor);
  ParameterChangeRecorder recorder;
  processor.addListener(&recorder);

  processor.setCurrentProgram(program.index);
  // The recorder is destroyed before the processor, so it must be taken off the processor's list
  // first.
  processor.removeListener(&recorder);

  EXPECT_EQ(processor.getCurrentProgram(), program.index);
  EXPECT_EQ(processor.getProgramName(program.index), program.name);
  for (std::size_t column = 0; column < parameterCount; ++column) {
    // Half a step of the parameters' 0.01 grid: a value snapped to the
    // neighbouring grid point fails.
    const juce::String id = idOf(parameterDefinitions[column]);
    EXPECT_NEAR(valueOf(processor, id), program.values[column], 0.005f) << id;
  }
  // All of them, in table order, each as a host-notified change.
  std::vector<int> tableOrder;
  for (int index = 0; index < static_cast<int>(parameterCount); ++index) tableOrder.push_back(index);
  // The lists must match exactly, 0 to 14, so a parameter announced twice, left out or out of turn
  // fails.
  EXPECT_EQ(recorder.indices, tableOrder);
}

INSTANTIATE_TEST_SUITE_P(FactoryPrograms, ProgramTest, ::testing::ValuesIn(programCases),
                         [](const ::testing::TestParamInfo<ProgramCase>& info) {
                           // Test names may not contain spaces, which the program names do, so the
                           // index is used.
                           return "Program" + std::to_string(info.param.index);
                         });

TEST(ProgramSelectionTest, SubBassResonanceReachesTheDetectorAs164SamplesAt44100Hz) {
  PluginProcessor processor;
  processor.setCurrentProgram(9);

  const auto& minLength = parameterDefinitions[1];
  // Row 1 is taken by position, so this guards against a reordered table.
  ASSERT_EQ(minLength.id, "min_length");
  testing::FakeEngine engine(0, 44100.0f);
  minLength.setter(engine, valueOf(processor, "min_length"));
  ASSERT_EQ(engine.log.size(), 1u);
  EXPECT_EQ(engine.log[0].operation, testing::Operation::SetMinLength);
  // The program stores 3725.21 us, and 3725.21 * 44100 / 1000000 is 164.28, which becomes 164.
  EXPECT_EQ(engine.log[0].count, 164u);
}

TEST(ProgramSelectionTest, CurrentProgramChangesOnlyThroughAValidSelection) {
  PluginProcessor processor;
  EXPECT_EQ(processor.getCurrentProgram(), 0);

  processor.setCurrentProgram(7);
  // Program 7 is the only one with an output level other than 0, so 0.27 shows that its values
  // were applied.
  EXPECT_NEAR(valueOf(processor, "output_level"), 0.27f, 1e-4f);

  // Editing a parameter afterwards keeps the program.
  auto* gate = processor.getParameterState().getParameter("gate");
  gate->setValueNotifyingHost(0.9f);
  EXPECT_EQ(processor.getCurrentProgram(), 7);

  // Indices the host has no program for change nothing.
  for (const int index : {-1, 13, 1000}) {
    processor.setCurrentProgram(index);
    EXPECT_EQ(processor.getCurrentProgram(), 7) << index;
    // Program 7 itself has a gate of 5.33. The edited 90 would be lost if a bad index applied the
    // current program again.
    EXPECT_FLOAT_EQ(valueOf(processor, "gate"), 90.0f) << index;
    EXPECT_EQ(processor.getProgramName(index), "") << index;
  }
}

using testing::restore;
using testing::stateOf;

TEST(ProgramSelectionTest, RestoringAStateSelectsItsProgramWithoutApplyingIt) {
  PluginProcessor source;
  source.setCurrentProgram(4);
  // Program 4 has a gate of 0.93, so from here on the state differs from the program it names.
  setValue(source, "gate", 42.0f);
  const auto state = stateOf(source);
  const auto xml = juce::AudioProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
  ASSERT_NE(xml, nullptr);
  // The program is an attribute of the state's root element, written as a plain decimal index.
  EXPECT_EQ(xml->getStringAttribute("program"), "4");

  PluginProcessor restored;
  // Starts from another program, so both the index and the values have to change for the checks to
  // pass.
  restored.setCurrentProgram(11);
  restore(restored, state);
  EXPECT_EQ(restored.getCurrentProgram(), 4);
  // 42 and not 0.93: the state's value stands, and the named program is not applied over it.
  EXPECT_FLOAT_EQ(valueOf(restored, "gate"), 42.0f);
  EXPECT_FLOAT_EQ(valueOf(restored, "lowpass"), 202.43f);
  // Saving again gives the same bytes, so nothing is lost or added on the way through.
  EXPECT_EQ(stateOf(restored), state);
}

// A state saved before the program was part of it, or one naming no factory
// preset, restores its values and keeps the program the instance had.
TEST(ProgramSelectionTest, StateWithoutAProgramRestoresItsValuesAndKeepsTheCurrentProgram) {
  PluginProcessor source;
  source.setCurrentProgram(2);
  setValue(source, "gate", 42.0f);
  const auto state = stateOf(source);
  auto xml = juce::AudioProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
  ASSERT_NE(xml, nullptr);

  // The null pointer stands for a missing attribute. "13", "99" and "-1" lie outside the table. "
  // 3" and "003" would pass a lenient number parser as 3, but only the form that the processor
  // itself writes counts.
  for (const char* program : {static_cast<const char*>(nullptr), "13", "-1", "abc", "", "1.5", " 3", "003", "99"}) {
    const std::string label = program == nullptr ? "no program" : program;
    if (program == nullptr)
      xml->removeAttribute("program");
    else
      xml->setAttribute("program", program);
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary(*xml, blob);

    PluginProcessor restored;
    // 7 is neither the source's program 2 nor a new instance's 0, so only keeping it passes.
    restored.setCurrentProgram(7);
    // Differs from the 49.68 in the state, so the comparison below shows that values are restored
    // even when the program is not.
    setValue(restored, "boost", 3.0f);
    restore(restored, blob);
    EXPECT_EQ(restored.getCurrentProgram(), 7) << label;
    for (const auto& definition : parameterDefinitions) {
      const juce::String id = idOf(definition);
      EXPECT_EQ(valueOf(restored, id), valueOf(source, id)) << label << " " << id;
    }
  }
}

}  // namespace
}  // namespace corvx::kestrel
