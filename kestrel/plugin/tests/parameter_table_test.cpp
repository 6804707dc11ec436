/*
 * Holds the parameter table against a second copy written out by hand, then checks what is derived
 * from it: the name hashes, the units each setter passes to an engine, and the parameters the host
 * sees. Rows are compared by position, so a changed order fails just as a changed value does.
 * Setter cases run one row on a fake engine and compare its whole call log. The remaining tests
 * cover the version hint that goes with each host parameter, including which exception a malformed
 * version string gives.
 */
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <boost/container_hash/hash.hpp>

#include "FakeEngine.h"
#include "TestProcessor.h"
#include "kestrel/plugin/ParameterDefinitions.h"

namespace corvx::kestrel {
namespace {

using testing::FakeEngine;
using testing::Operation;
using testing::SetterCall;
using testing::TestProcessor;

// Leaves out the hash and the setter: the hash is recomputed from the name, and the setters have
// their own cases below.
struct ExpectedRow {
  std::string_view id;
  std::string_view name;
  std::string_view unit;
  ParameterKind kind;
  float min;
  float max;
  float defaultValue;
  float skew;
};

// Literals on purpose: an edit to the real table fails until it is repeated here. The position of
// a row is also its index in the host's parameter list.
constexpr ExpectedRow expectedRows[] = {
    {"skip", "Skip", "", ParameterKind::Int, 0, 5, 1, 1},
    {"min_length", "Minimum Length", "us", ParameterKind::Float, 0, 5000, 0, 1},
    {"harmonic1", "1st Harmonic", "%", ParameterKind::Float, 0, 100, 100, 1},
    {"harmonic2", "2nd Harmonic", "%", ParameterKind::Float, 0, 100, 0, 1},
    {"harmonic3", "3rd Harmonic", "%", ParameterKind::Float, 0, 100, 0, 1},
    {"harmonic4", "4th Harmonic", "%", ParameterKind::Float, 0, 100, 0, 1},
    {"harmonic5", "5th Harmonic", "%", ParameterKind::Float, 0, 100, 0, 1},
    {"duty_cycle", "Duty Cycle", "%", ParameterKind::Float, 5, 100, 100, 1},
    {"threshold", "Threshold", "%", ParameterKind::Float, 0, 100, 100, 1},
    {"boost", "Boost", "%", ParameterKind::Float, 0, 100, 10, 1},
    {"gate", "Gate", "%", ParameterKind::Float, 0, 100, 0, 1},
    {"highpass", "Highpass Freq", "Hz", ParameterKind::Float, 20, 20000, 20, 0.26632f},
    {"lowpass", "Lowpass Freq", "Hz", ParameterKind::Float, 20, 20000, 20000, 0.26632f},
    {"dry_wet", "Dry / Wet", "", ParameterKind::Float, 0, 100, 50, 1},
    {"output_level", "Output Level", "", ParameterKind::Float, -96, 12, 0, 1},
};

// Throws on an unknown id, so a mistyped one fails with its name in the message instead of testing
// some other row.
const ParameterDefinition& definition(std::string_view id) {
  for (const auto& row : parameterDefinitions)
    if (row.id == id) return row;
  throw std::invalid_argument("no row " + std::string(id));
}

template <typename Exception, typename Call>
void expectThrowsWithMessage(Call&& call, const std::string& message) {
  // Passes only for the given exception type, or one derived from it, with exactly this message.
  // An exception of another type leaves the function and fails the test in gtest.
  try {
    call();
    ADD_FAILURE() << "nothing thrown, expected \"" << message << "\"";
  } catch (const Exception& e) {
    EXPECT_EQ(e.what(), message);
  }
}

TEST(ParameterTable, HoldsTheFifteenRowsInHostOrder) {
  // Both tables are indexed by the same i, so differing sizes must stop the test before the loop.
  ASSERT_EQ(parameterDefinitions.size(), std::size(expectedRows));
  for (std::size_t i = 0; i < parameterDefinitions.size(); ++i) {
    const auto& row = parameterDefinitions[i];
    const auto& expected = expectedRows[i];
    SCOPED_TRACE(std::string(expected.id));
    EXPECT_EQ(row.id, expected.id);
    EXPECT_EQ(row.name, expected.name);
    EXPECT_EQ(row.unit, expected.unit);
    EXPECT_EQ(row.kind, expected.kind);
    EXPECT_EQ(row.min, expected.min);
    EXPECT_EQ(row.max, expected.max);
    EXPECT_EQ(row.defaultValue, expected.defaultValue);
    EXPECT_EQ(row.skew, expected.skew);
    // The hash comes from the display name, not the id, so renaming a row changes the hash its
    // changes travel under.
    EXPECT_EQ(row.nameHash, hashParameterName(row.name));
    EXPECT_TRUE(row.setter);
  }
  // Widening a float to double is exact, so this pins the one float nearest to 0.26632.
  EXPECT_EQ(static_cast<double>(definition("highpass").skew), 0.26631999015808105);
}

// Values worked out by hand from the algorithm (h = 0; per character
// k = c * m, k ^= k >> 47, k *= m, h ^= k, h *= m, h += 0xe6546b64).
TEST(ParameterNameHash, GivesTheRangeHashOfTheDisplayName) {
  // With no characters the loop never runs, and h keeps its starting value of 0.
  EXPECT_EQ(hashParameterName(""), 0u);
  EXPECT_EQ(hashParameterName("A"), 0x7887670f6731e86cull);
  // Characters are signed: 0xE9 counts as -23, sign-extended.
  EXPECT_EQ(hashParameterName("\xE9"), 0xb2743b6c937200b8ull);
  // Looked up by id, but hashed from the display name: "Skip" with a capital S.
  EXPECT_EQ(definition("skip").nameHash, 0xcf316ecaa08aab5aull);
  EXPECT_EQ(definition("min_length").nameHash, 0xfd3ed139ff243534ull);
  EXPECT_EQ(definition("highpass").nameHash, 0x3ea57bfc0bc6f0caull);
  EXPECT_EQ(definition("dry_wet").nameHash, 0xc09501996700398full);
  EXPECT_EQ(definition("output_level").nameHash, 0xf5b32787818367adull);
}

TEST(ParameterNameHash, MatchesBoostHashRangeOnThisPlatform) {
  // The first text is here for its byte above 127, where signed and unsigned characters give
  // different hashes.
  for (std::string_view text : {"\xE9", "Skip", "Minimum Length", "Dry / Wet"})
    EXPECT_EQ(hashParameterName(text), boost::hash_range(text.data(), text.data() + text.size())) << text;
  // The range ends at the name's length, so no terminating null is hashed.
  for (const auto& row : parameterDefinitions)
    EXPECT_EQ(row.nameHash, boost::hash_range(row.name.data(), row.name.data() + row.name.size())) << row.name;
}

TEST(ParameterNameHash, NamesEveryRowDifferently) {
  std::set<uint64_t> hashes;
  // A set keeps equal hashes once, so a collision makes it smaller than the table. A queued change
  // carries only a hash and a value, so two rows with one hash could not be told apart.
  for (const auto& row : parameterDefinitions) hashes.insert(row.nameHash);
  EXPECT_EQ(hashes.size(), parameterDefinitions.size());
}

// One setter call with the result it must give. The label becomes part of the test's name, so it
// has to be unique and free of spaces and punctuation.
struct SetterCase {
  const char* label;
  std::string_view id;
  float value;
  float sampleRate;
  // Operation, index, whole-number count and float value, in that order. Skip and min_length use
  // the count, the other rows the value; a field that a call does not use stays zero.
  SetterCall expected;
};

class ParameterSetter : public ::testing::TestWithParam<SetterCase> {};

TEST_P(ParameterSetter, AppliesTheValueInTheProcessorsUnits) {
  const SetterCase& c = GetParam();
  FakeEngine engine(0, c.sampleRate);
  definition(c.id).setter(engine, c.value);
  // Compares the whole log, so a setter that makes a second call fails too.
  EXPECT_EQ(engine.log, testing::CallLog{c.expected});
}

// Where a min_length too large to count must end up. 1e30 us at 48000 Hz is about 4.8e28 samples,
// far above the roughly 1.8e19 that fit in 64 bits, and converting such a float directly is
// undefined.
constexpr uint64_t largestCount = std::numeric_limits<uint64_t>::max();

// Percentages become fractions, 59.89 giving 0.5989, except dry_wet, which stays in percent;
// output_level stays in decibels. Harmonic n goes to index n - 1. Min_length is microseconds times
// sample rate: 3725.21 us at 44100 Hz is 164.28 samples, so 164. Negative input gives 0 for both
// counts, since an unsigned number cannot hold it.
INSTANTIATE_TEST_SUITE_P(
    EveryRow, ParameterSetter,
    ::testing::Values(
        SetterCase{"SkipThree", "skip", 3.0f, 48000.0f, {Operation::SetSkip, 0, 3, 0.0f}},
        SetterCase{"SkipZero", "skip", 0.0f, 48000.0f, {Operation::SetSkip, 0, 0, 0.0f}},
        SetterCase{"SkipTruncates", "skip", 4.99f, 48000.0f, {Operation::SetSkip, 0, 4, 0.0f}},
        SetterCase{"SkipNegativeIsZero", "skip", -1.0f, 48000.0f, {Operation::SetSkip, 0, 0, 0.0f}},
        SetterCase{"MinLengthAt44100", "min_length", 3725.21f, 44100.0f, {Operation::SetMinLength, 0, 164, 0.0f}},
        SetterCase{"MinLengthAt48000", "min_length", 5000.0f, 48000.0f, {Operation::SetMinLength, 0, 240, 0.0f}},
        SetterCase{"MinLengthZero", "min_length", 0.0f, 48000.0f, {Operation::SetMinLength, 0, 0, 0.0f}},
        SetterCase{"MinLengthNegativeIsZero", "min_length", -5.0f, 48000.0f, {Operation::SetMinLength, 0, 0, 0.0f}},
        SetterCase{
            "MinLengthHugeSaturates", "min_length", 1e30f, 48000.0f, {Operation::SetMinLength, 0, largestCount, 0.0f}},
        SetterCase{"Harmonic1", "harmonic1", 59.89f, 48000.0f, {Operation::SetHarmonic, 0, 0, 0.5989f}},
        SetterCase{"Harmonic2", "harmonic2", 50.0f, 48000.0f, {Operation::SetHarmonic, 1, 0, 0.5f}},
        SetterCase{"Harmonic3", "harmonic3", 25.0f, 48000.0f, {Operation::SetHarmonic, 2, 0, 0.25f}},
        SetterCase{"Harmonic4", "harmonic4", 100.0f, 48000.0f, {Operation::SetHarmonic, 3, 0, 1.0f}},
        SetterCase{"Harmonic5", "harmonic5", 33.0f, 48000.0f, {Operation::SetHarmonic, 4, 0, 0.33f}},
        SetterCase{"DutyCycle", "duty_cycle", 5.0f, 48000.0f, {Operation::SetDutyCycle, 0, 0, 0.05f}},
        SetterCase{"Threshold", "threshold", 100.0f, 48000.0f, {Operation::SetThreshold, 0, 0, 1.0f}},
        SetterCase{"Boost", "boost", 10.0f, 48000.0f, {Operation::SetBoost, 0, 0, 0.1f}},
        SetterCase{"Gate", "gate", 7.5f, 48000.0f, {Operation::SetGate, 0, 0, 0.075f}},
        SetterCase{"Highpass", "highpass", 1500.0f, 48000.0f, {Operation::SetHighpassFrequency, 0, 0, 1500.0f}},
        SetterCase{"Lowpass", "lowpass", 20000.0f, 48000.0f, {Operation::SetLowpassFrequency, 0, 0, 20000.0f}},
        SetterCase{"DryWetInPercent", "dry_wet", 25.0f, 48000.0f, {Operation::SetDryWet, 0, 0, 25.0f}},
        SetterCase{
            "OutputLevelInDecibels", "output_level", -96.0f, 48000.0f, {Operation::SetOutputLevel, 0, 0, -96.0f}}),
    [](const ::testing::TestParamInfo<SetterCase>& info) { return std::string(info.param.label); });

TEST(HostParameterLayout, GivesTheHostEveryRowWithItsRangeDefaultAndVersionHint) {
  TestProcessor processor;
  const auto& parameters = processor.getParameters();
  ASSERT_EQ(static_cast<std::size_t>(parameters.size()), parameterDefinitions.size());
  for (std::size_t i = 0; i < parameterDefinitions.size(); ++i) {
    const auto& row = parameterDefinitions[i];
    SCOPED_TRACE(std::string(row.id));
    // The host's list holds base-class pointers; the range and the id need the ranged type. The
    // check that follows protects the uses below from a null.
    auto* parameter = dynamic_cast<juce::RangedAudioParameter*>(parameters[static_cast<int>(i)]);
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(parameter->getParameterID().toStdString(), row.id);
    // The hint that "1.1.0" gives: 1 * 100000 + 1 * 1000 + 0.
    EXPECT_EQ(parameter->getVersionHint(), 101000);
    // The argument is the maximum length, chosen longer than any name in the table so that nothing
    // is cut off.
    EXPECT_EQ(parameter->getName(100).toStdString(), row.name);
    const auto& range = parameter->getNormalisableRange();
    EXPECT_EQ(range.start, row.min);
    EXPECT_EQ(range.end, row.max);
    // Nothing has been set on this new processor, so its current value must be the row's default,
    // exactly.
    EXPECT_EQ(processor.rawValue(row.id), row.defaultValue);
    if (row.kind == ParameterKind::Int) {
      EXPECT_NE(dynamic_cast<juce::AudioParameterInt*>(parameter), nullptr);
      EXPECT_EQ(parameter->getLabel(), "");
    } else {
      EXPECT_NE(dynamic_cast<juce::AudioParameterFloat*>(parameter), nullptr);
      // Float parameters move on a grid of 0.01 in real units. That is why the preset tests
      // compare with a tolerance of half a step.
      EXPECT_EQ(range.interval, 0.01f);
      EXPECT_EQ(range.skew, row.skew);
      EXPECT_FALSE(range.symmetricSkew);
      // The label given to the host is the display name, not the row's unit; integer parameters
      // get an empty one.
      EXPECT_EQ(parameter->getLabel().toStdString(), row.name);
    }
  }
  EXPECT_EQ(processor.parameters.getParameter("highpass")->getLabel(), "Highpass Freq");
}

TEST(HostParameterLayout, RefusesAKindOtherThanFloatAndInt) {
  // A copy of a valid row with only its kind altered, so nothing else can be the reason for the
  // refusal.
  ParameterDefinition row = parameterDefinitions[0];
  row.kind = static_cast<ParameterKind>(2);
  expectThrowsWithMessage<std::out_of_range>([&] { createHostParameter(row, 101000); }, "no such type");
}

TEST(VersionHint, CombinesMajorMinorAndPatch) {
  // Major counts 100000, minor 1000 and patch 1, so "2.3.4" gives 200000 + 3000 + 4.
  EXPECT_EQ(versionHintFromString("1.1.0"), 101000);
  EXPECT_EQ(versionHintFromString("2.3.4"), 203004);
  EXPECT_EQ(versionHintFromString("0.0.0"), 0);
  // Each piece is read as std::stoi reads it.
  EXPECT_EQ(versionHintFromString(" 1.+2.3rc1"), 102003);
}

TEST(VersionHint, RefusesAnythingButThreeNumbers) {
  // Two or four pieces are refused, and so is a result too large for an int: 30000 fits by itself,
  // but 30000 * 100000 does not.
  for (const char* text : {"1.1", "1.1.0.0", "30000.0.0"}) {
    SCOPED_TRACE(text);
    expectThrowsWithMessage<std::runtime_error>([&] { versionHintFromString(text); },
                                                "Cannot extract a proper version number");
  }
  // In each of these a piece has no number at its start, which std::stoi refuses. "" and "1.1.0."
  // also have the wrong number of pieces, yet give this exception, so a bad piece is reported
  // ahead of a bad count.
  for (const char* text : {"", "1..0", "1.x.0", "1.1.0.", "1.+-1.0"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(versionHintFromString(text), std::invalid_argument);
  }
  // Here a single piece is too large for an int, so std::stoi itself throws. 2147483648 is one
  // more than the largest int.
  EXPECT_THROW(versionHintFromString("1.99999999999.0"), std::out_of_range);
  EXPECT_THROW(versionHintFromString("1.2147483648.0"), std::out_of_range);
}

}  // namespace
}  // namespace corvx::kestrel
