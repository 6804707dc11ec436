/*
 * Checks how parameter sets, carried in std::any, turn into key and value text and back, and which
 * exception each bad value raises. The round-trip tests walk a table of kinds: a default set is
 * written to an ordered list, turned into a map by key and read back by type. Tests for single
 * kinds then fix the writing order, the order in which faults are found and what equality
 * compares. The rest go down to the alignment table and the number, flag and colour conversions,
 * ending with a run under a decimal-comma locale.
 */
#include <corvUI/Fonts.h>
#include <corvUI/core/ParameterSets.h>
#include <gtest/gtest.h>
#include <orvo/testing/DecimalCommaLocale.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvx::corvUI {
namespace {

using Factory = std::any (*)();

// One row of the table that lets a single test body run over sets of different types. The equal
// function casts both holders to the row's type and throws std::bad_any_cast on any other, so
// callers compare the held type first.
struct ParameterSetKind {
  const char* name;
  Factory makeDefault;
  const std::type_info* type;
  bool (*equal)(const std::any& a, const std::any& b);
  // The registry font of the default set, or null for kinds without a font.
  const char* defaultFontName;
};

// Set is named by the caller because the factory returns a bare std::any and gives no type to
// deduce. The lambda captures nothing, which is what lets it convert to the plain function pointer
// in the row.
template <typename Set>
ParameterSetKind kind(const char* name, Factory makeDefault, const char* defaultFontName = nullptr) {
  return {
      name, makeDefault, &typeid(Set),
      [](const std::any& a, const std::any& b) { return std::any_cast<const Set&>(a) == std::any_cast<const Set&>(b); },
      defaultFontName};
}

// The two table-driven tests see just the kinds listed here, so a new kind needs a row to be
// covered by them. The vector is built on the first call and shared afterwards.
const std::vector<ParameterSetKind>& allKinds() {
  static const std::vector<ParameterSetKind> kinds{
      kind<TextButtonParameterSet>("TextButton", defaultTextButtonParameterSet, "Heebo Regular"),
      kind<LabelParameterSet>("Label", defaultLabelParameterSet, "Heebo Regular"),
      kind<TextFieldParameterSet>("TextField", defaultTextFieldParameterSet, "Heebo Medium"),
      kind<TextToggleParameterSet>("TextToggle", defaultTextToggleParameterSet),
      kind<SliderParameterSet>("Slider", defaultSliderParameterSet),
      kind<KnobParameterSet>("Knob", defaultKnobParameterSet),
      kind<PanelParameterSet>("Panel", defaultPanelParameterSet),
      kind<ValueFieldParameterSet>("ValueField", defaultValueFieldParameterSet),
      kind<DropDownMenuParameterSet>("DropDownMenu", defaultDropDownMenuParameterSet),
      kind<MeterParameterSet>("Meter", defaultMeterParameterSet),
      kind<EmptyParameterSet>("Empty", defaultEmptyParameterSet),
  };
  return kinds;
}

// Reading looks values up by key, while writing gives a list. A key that occurred twice in the
// list would lose one of its entries here.
ParameterMap toMap(const ParameterList& list) { return ParameterMap(list.begin(), list.end()); }

std::vector<std::string> keysOf(const ParameterList& list) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : list) keys.push_back(key);
  return keys;
}

// A missing key gives a marker such as "<no font>" instead of throwing, so the comparison in the
// test fails with a message that names the key.
std::string valueOf(const ParameterList& list, const std::string& key) {
  const auto entry = std::find_if(list.begin(), list.end(), [&key](const auto& pair) { return pair.first == key; });
  return entry == list.end() ? std::string("<no " + key + ">") : entry->second;
}

// Another valid written form of the same field type as a written value.
std::string otherValue(const std::string& written) {
  // The order of the checks matters because the forms overlap: "1" is also valid hex, so counts
  // are tried before colours. A colour written as "0" is taken for a count and becomes "1", which
  // is still a valid colour.
  const auto isOneOf = [&written](std::initializer_list<const char*> names) {
    return std::find(names.begin(), names.end(), written) != names.end();
  };
  // find_first_not_of finds nothing in an empty string, so without the first test an empty text
  // field would pass as a count and become "1".
  const auto allOf = [&written](const char* characters) {
    return !written.empty() && written.find_first_not_of(characters) == std::string::npos;
  };
  // The replacement must be another registered font, since adding a suffix to the name would make
  // the read throw "Unknown font".
  if (isOneOf({"Lato Medium", "Lato Regular", "Heebo Light", "Heebo Regular", "Heebo Medium"}))
    return written == "Lato Medium" ? "Lato Regular" : "Lato Medium";
  if (isOneOf({"Left", "Center", "Right"})) return written == "Right" ? "Left" : "Right";
  // The point tells a float from a count. The replacements already have the six decimals the
  // writer produces, because the caller compares written text and not numbers.
  if (allOf("0123456789.-") && written.find('.') != std::string::npos)
    return written == "-2.250000" ? "7.300000" : "-2.250000";
  if (allOf("0123456789"))  // counts, enumerations and flags
    return written == "1" ? "0" : "1";
  // Both replacements are eight lowercase digits without a leading zero. The writer drops leading
  // zeros, so a value that began with one would come back as different text.
  if (allOf("0123456789abcdef")) return written == "12abcdef" ? "fedcba98" : "12abcdef";
  return written + " changed";
}

TEST(ParameterSetIo, EachDefaultWritesAndReadsBackEqual) {
  for (const auto& kind : allKinds()) {
    SCOPED_TRACE(kind.name);
    const auto original = kind.makeDefault();
    // This has to stop the test on a mismatch, because the equal function below would throw on a
    // holder of another type.
    ASSERT_EQ(original.type(), *kind.type);
    const auto written = writeParameterSet(original);
    const auto keys = keysOf(written);
    // The set folds repeated keys together, so its size falls below the list's as soon as one key
    // appears twice.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size()) << "a key is written twice";

    const auto readBack = readParameterSet(toMap(written), *kind.type);
    ASSERT_EQ(readBack.type(), *kind.type);
    EXPECT_TRUE(kind.equal(readBack, original));
    // Comparing the text as well catches a field that equality leaves out, and a change in the
    // order of the keys.
    EXPECT_EQ(writeParameterSet(readBack), written);
    if (kind.defaultFontName != nullptr) {
      EXPECT_EQ(valueOf(written, "font"), kind.defaultFontName);
    }
  }
}

// Every key reaches its own field and no other: a field list that pointed a
// key at a neighbouring member would survive a round trip of the defaults,
// whose neighbouring values are often equal.
TEST(ParameterSetIo, EachKeyIsReadIntoAndWrittenFromItsOwnField) {
  for (const auto& kind : allKinds()) {
    const auto defaults = writeParameterSet(kind.makeDefault());
    // The empty kind writes no entries, so this loop does nothing for it.
    for (std::size_t changed = 0; changed < defaults.size(); ++changed) {
      SCOPED_TRACE(std::string(kind.name) + "." + defaults[changed].first);
      auto expected = defaults;
      // One value differs from the defaults, and the whole list is compared afterwards. If
      // hoverStateTextColor were tied to the textColor member, setting it to "12abcdef" would also
      // change the written textColor from "ffffffff", and the lists would differ.
      expected[changed].second = otherValue(defaults[changed].second);
      const auto set = readParameterSet(toMap(expected), *kind.type);
      EXPECT_EQ(writeParameterSet(set), expected);
      EXPECT_FALSE(kind.equal(set, kind.makeDefault())) << "equality ignores the field";
    }
  }
}

TEST(ParameterSetIo, DefaultLabelWritesItsFieldsInDeclarationOrder) {
  const ParameterList expected{
      {"text", "Sample text"},
      {"textColor", "ffffffff"},
      {"hoverStateTextColor", "ffffffff"},
      {"clickStateTextColor", "ffffffff"},
      {"font", "Heebo Regular"},
      {"fontBodyHeight", "16.000000"},
      {"textAlignment", "Left"},
  };
  // The lists are compared position by position, so moving a field fails here even when its key
  // and value stay the same.
  EXPECT_EQ(writeParameterSet(defaultLabelParameterSet()), expected);
}

// The order belongs to the kind: a knob starts with fontBodyHeight and has its colours in the
// middle, while a text field starts with hintText and ends with its four colours. Values other
// than the defaults must also survive the trip.
TEST(ParameterSetIo, KnobAndTextFieldHaveTheirOwnWritingOrder) {
  KnobParameterSet knob;
  knob.backgroundColor = juce::Colour(0xff202020);
  knob.showKiloUnits = true;
  knob.segmentCount = 12;
  const auto knobWritten = writeParameterSet(knob);
  EXPECT_EQ(keysOf(knobWritten),
            (std::vector<std::string>{"fontBodyHeight", "decimalCount", "fillbarThickness", "backgroundColor", "color1",
                                      "color2", "showKiloUnits", "numberOfDigits", "segmentCount"}));
  EXPECT_EQ(std::any_cast<KnobParameterSet>(readParameterSet(toMap(knobWritten), typeid(KnobParameterSet))), knob);

  auto textField = std::any_cast<TextFieldParameterSet>(defaultTextFieldParameterSet());
  textField.text = "typed";
  textField.textColor = juce::Colour(0xff010203);
  textField.isMultiLine = true;
  textField.lineSpacing = 1.5f;
  const auto textFieldWritten = writeParameterSet(textField);
  EXPECT_EQ(keysOf(textFieldWritten),
            (std::vector<std::string>{"hintText", "text", "font", "fontBodyHeight", "textAlignment", "isReadOnly",
                                      "isMultiLine", "lineSpacing", "showOutline", "textColor", "backgroundColor",
                                      "hoverStateBackgroundColor", "clickStateBackgroundColor"}));
  EXPECT_EQ(
      std::any_cast<TextFieldParameterSet>(readParameterSet(toMap(textFieldWritten), typeid(TextFieldParameterSet))),
      textField);
}

TEST(ParameterSetIo, EmptySetLooksUpNoKeyAndWritesNothing) {
  // An empty map is enough here, whereas a kind with fields would throw std::out_of_range at its
  // first missing key.
  const auto set = readParameterSet({}, typeid(EmptyParameterSet));
  EXPECT_EQ(set.type(), typeid(EmptyParameterSet));
  EXPECT_TRUE(writeParameterSet(set).empty());
}

TEST(ParameterSetIo, KeysThatTheKindDoesNotUseAreIgnored) {
  auto parameters = toMap(writeParameterSet(defaultMeterParameterSet()));
  parameters["buttonText"] = "not a meter field";
  // Read as a float, "abc" would throw std::invalid_argument, so the read succeeds just because
  // the reader goes from its fields to the keys and not through the map.
  parameters["fontBodyHeight"] = "abc";
  // Comparing with a value-initialised set also requires the default factory to give the same
  // values as the type's own initialisers.
  EXPECT_EQ(std::any_cast<MeterParameterSet>(readParameterSet(parameters, typeid(MeterParameterSet))),
            MeterParameterSet{});
}

// Exception can't be deduced and must be given. The handler also accepts classes derived from it;
// an unrelated exception passes through and googletest reports it as a failure of the test.
template <typename Exception>
void expectThrowsWithMessage(const std::function<void()>& action, const std::string& message) {
  try {
    action();
    ADD_FAILURE() << "nothing was thrown";
  } catch (const Exception& error) {
    EXPECT_EQ(error.what(), message);
  }
}

TEST(ParameterSetIo, ForeignKindsAndEmptyHoldersAreUnknownTypes) {
  expectThrowsWithMessage<std::runtime_error>([] { readParameterSet({}, typeid(int)); }, "unknown type");
  // TextAlignment is the type of a field inside a set, not a kind of set, so it is refused just as
  // int is.
  expectThrowsWithMessage<std::runtime_error>([] { readParameterSet({}, typeid(TextAlignment)); }, "unknown type");
  expectThrowsWithMessage<std::runtime_error>([] { writeParameterSet(std::any{}); }, "unknown type");
  expectThrowsWithMessage<std::runtime_error>([] { writeParameterSet(std::any{42}); }, "unknown type");
}

// Which exception a faulty value raises decides whether the layout reader
// reports a file-compatibility problem (out of range) or passes it on.
TEST(ParameterSetIo, FaultyValuesRaiseTheKindOfTheirConversion) {
  // Starts from a complete, valid label, so the one replaced value is the sole fault and must be
  // the cause of the exception.
  const auto labelWith = [](const std::string& key, const std::string& value) {
    auto parameters = toMap(writeParameterSet(defaultLabelParameterSet()));
    parameters[key] = value;
    return parameters;
  };
  const auto read = [](const ParameterMap& parameters) { readParameterSet(parameters, typeid(LabelParameterSet)); };

  // No number at all is an invalid argument; a number too large for a float is out of range. Names
  // that fail a table lookup, such as "center" in lower case, count as out of range too.
  EXPECT_THROW(read(labelWith("fontBodyHeight", "abc")), std::invalid_argument);
  EXPECT_THROW(read(labelWith("fontBodyHeight", "1e50")), std::out_of_range);
  EXPECT_THROW(read(labelWith("textAlignment", "center")), std::out_of_range);
  expectThrowsWithMessage<std::out_of_range>([&] { read(labelWith("font", "Comic Sans")); }, "Unknown font");

  // "12.5pt" is no fault, because reading stops after 12.5. The exception below therefore comes
  // from the missing textAlignment key.
  auto missing = labelWith("fontBodyHeight", "12.5pt");
  missing.erase("textAlignment");
  EXPECT_THROW(read(missing), std::out_of_range);

  auto slider = toMap(writeParameterSet(defaultSliderParameterSet()));
  // This is 2 to the power 32, one more than a count may hold.
  slider["decimalCount"] = "4294967296";
  EXPECT_THROW(readParameterSet(slider, typeid(SliderParameterSet)), std::out_of_range);
  slider["decimalCount"] = "two";
  EXPECT_THROW(readParameterSet(slider, typeid(SliderParameterSet)), std::invalid_argument);

  auto textField = toMap(writeParameterSet(defaultTextFieldParameterSet()));
  textField["showOutline"] = "true";
  EXPECT_THROW(readParameterSet(textField, typeid(TextFieldParameterSet)), std::invalid_argument);
  // This is 2 to the power 31, one more than a flag's signed 32-bit number may hold, although it
  // would still fit a count.
  textField["showOutline"] = "2147483648";
  EXPECT_THROW(readParameterSet(textField, typeid(TextFieldParameterSet)), std::out_of_range);
}

TEST(ParameterSetIo, TheFirstFaultyFieldInDeclarationOrderDecides) {
  auto parameters = toMap(writeParameterSet(defaultLabelParameterSet()));
  parameters["fontBodyHeight"] = "abc";
  parameters.erase("textAlignment");
  // Both faults are present, but fontBodyHeight is read before textAlignment, so "abc" decides the
  // type of the exception.
  EXPECT_THROW(readParameterSet(parameters, typeid(LabelParameterSet)), std::invalid_argument);
  // textColor comes before fontBodyHeight, so its absence is now met first and the result changes
  // from an invalid argument to out of range.
  parameters.erase("textColor");
  EXPECT_THROW(readParameterSet(parameters, typeid(LabelParameterSet)), std::out_of_range);
}

TEST(ParameterSetIo, WritingFailsForValuesThatCouldNotBeReadBack) {
  auto label = std::any_cast<LabelParameterSet>(defaultLabelParameterSet());
  // A set stores the font itself but its text form holds a registry name, so a font outside the
  // registry has nothing to be written as.
  label.font = juce::Font(juce::Font::getDefaultSansSerifFontName(), 16.0f, juce::Font::plain);
  expectThrowsWithMessage<std::out_of_range>([&] { writeParameterSet(label); }, "Unknown font");

  SliderParameterSet slider;
  // The field is 64 bits wide while the text form stops at 4294967295, so the writer must refuse
  // the next value up.
  slider.decimalCount = std::uint64_t{1} << 32;
  EXPECT_THROW(writeParameterSet(slider), std::out_of_range);
}

TEST(ParameterSetEquality, FontsAreEqualOnTheSameTypefaceAtTheSameHeight) {
  const auto label = std::any_cast<LabelParameterSet>(defaultLabelParameterSet());
  auto other = label;
  // A separately obtained font must compare equal, which shows that equality looks at typeface and
  // height and not at the identity of the object.
  other.font = heeboRegularTypeface();
  EXPECT_EQ(other, label);
  other.font = heeboRegularTypeface().withHeight(20.0f);
  EXPECT_FALSE(other == label);
  other.font = heeboMediumTypeface();
  EXPECT_FALSE(other == label);
  // Restores the font, so that the alignment is the one difference left in the last check.
  other = label;
  other.textAlignment = centredTextAlignment();
  EXPECT_FALSE(other == label);
}

TEST(TextAlignmentTable, HoldsLeftCenterRightWithTheirJustifications) {
  const auto& table = textAlignments();
  ASSERT_EQ(table.size(), 3u);
  // The numbers are JUCE flag sums: vertically centred is 32, to which left adds 1, horizontally
  // centred 4 and right 2. Lookups must work both ways, from name to entry and from flags to name.
  const std::vector<std::pair<std::string, int>> expected{{"Left", 33}, {"Center", 36}, {"Right", 34}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(table[i].name, expected[i].first);
    EXPECT_EQ(table[i].getJustification().getFlags(), expected[i].second);
    EXPECT_EQ(findTextAlignment(expected[i].first), table[i]);
    EXPECT_EQ(getTextAlignmentName(juce::Justification(expected[i].second)), expected[i].first);
  }
  EXPECT_EQ(leftTextAlignment(), table[0]);
  EXPECT_EQ(centredTextAlignment(), table[1]);
}

TEST(TextAlignmentTable, UnknownNamesAndFlagsAreOutOfRange) {
  // Names match exactly: case counts, a trailing space is not trimmed and an empty name is no
  // default.
  for (const std::string name : {"center", "Centre", "Left ", ""})
    EXPECT_THROW(findTextAlignment(name), std::out_of_range) << '"' << name << '"';
  // The flags are compared as a whole. topLeft shares the left flag with "Left" but not the
  // vertical centring, so it has no name.
  EXPECT_THROW(getTextAlignmentName(juce::Justification::topLeft), std::out_of_range);
}

TEST(ParameterTextForm, FloatsReadTheLongestLeadingNumber) {
  // Leading blanks are skipped and text after the number is ignored, so "2E-1x" gives 0.2 and
  // "7,3" stops at the comma. Hexadecimal floats count as numbers: "0x1p3" is 1 times 2 to the
  // power 3, or 8.
  const std::vector<std::pair<std::string, float>> cases{
      {"16", 16.0f},
      {"7.300000", 7.3f},
      {"  \t-0.5", -0.5f},
      {"+3", 3.0f},
      {"12.5pt", 12.5f},
      {".25", 0.25f},
      {"1e3", 1000.0f},
      {"2E-1x", 0.2f},
      {"0x1p3", 8.0f},
      {"7,3", 7.0f},
      {"3.4028234e38", std::numeric_limits<float>::max()},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(text::readFloat(text), expected) << '"' << text << '"';
  EXPECT_EQ(text::readFloat("inf"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(text::readFloat("-Infinity"), -std::numeric_limits<float>::infinity());
  // NaN is unequal to itself, so it can't go through the table's EXPECT_EQ.
  EXPECT_TRUE(std::isnan(text::readFloat("nan")));
}

TEST(ParameterTextForm, FloatsWithoutALeadingNumberOrBeyondFloatRangeFail) {
  for (const std::string text : {"", " ", "abc", "-", "+-1", ". 5", "e5", "pt12"})
    EXPECT_THROW(text::readFloat(text), std::invalid_argument) << '"' << text << '"';
  // Too small fails as well as too large: "1e-50" throws instead of quietly becoming zero.
  for (const std::string text : {"1e50", "-1e50", "3.5e38", "1e-50", "0x1p200"})
    EXPECT_THROW(text::readFloat(text), std::out_of_range) << '"' << text << '"';
}

TEST(ParameterTextForm, FloatsAreWrittenWithSixDecimalsAndNoExponent) {
  // Six decimals lose small values: 0.0000004 is written as zero and 0.0000006 rounds up to
  // 0.000001. Large values are written out in full, so 1e20f shows the nearest float,
  // 100000002004087734272.
  const std::vector<std::pair<float, std::string>> cases{
      {16.0f, "16.000000"}, {6.0f, "6.000000"},       {0.5f, "0.500000"},       {-2.25f, "-2.250000"},
      {7.3f, "7.300000"},   {0.0000004f, "0.000000"}, {0.0000006f, "0.000001"}, {1e20f, "100000002004087734272.000000"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(text::writeFloat(value), expected);
}

TEST(ParameterTextForm, CountsFollowTheUnsigned32BitRule) {
  // A minus sign wraps round 2 to the power 32, so "-1" gives 4294967295 and "-4294967295" gives
  // 1. Reading is decimal and stops at the first other character, which makes "0x10" zero and
  // "2.9" two.
  const std::vector<std::pair<std::string, std::uint64_t>> cases{
      {"0", 0},      {"3", 3},    {"  +7", 7},         {"007", 7},         {"2.9", 2},
      {"12abc", 12}, {"0x10", 0}, {"-1", 4294967295u}, {"-4294967295", 1}, {"4294967295", 4294967295u},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(text::readCount(text), expected) << '"' << text << '"';
  // The range applies to the digits before the sign: "-4294967296" fails, although wrapping it
  // would give 0.
  for (const std::string text : {"4294967296", "-4294967296", "99999999999999999999999"})
    EXPECT_THROW(text::readCount(text), std::out_of_range) << '"' << text << '"';
  for (const std::string text : {"", "abc", "- 1", "+-1", ".5"})
    EXPECT_THROW(text::readCount(text), std::invalid_argument) << '"' << text << '"';

  EXPECT_EQ(text::writeCount(4294967295u), "4294967295");
  EXPECT_THROW(text::writeCount(4294967296u), std::out_of_range);
}

TEST(ParameterTextForm, EnumerationsReadAsCountsIntoSigned32Bits) {
  EXPECT_EQ(text::readEnumeration("1"), 1);
  EXPECT_EQ(text::readEnumeration("-1"), -1);
  // The value is read as an unsigned count and its 32 bits are then taken as signed, so 4294967295
  // becomes -1 and 2147483648 the smallest signed number.
  EXPECT_EQ(text::readEnumeration("4294967295"), -1);
  EXPECT_EQ(text::readEnumeration("2147483648"), std::numeric_limits<std::int32_t>::min());
  EXPECT_THROW(text::readEnumeration("4294967296"), std::out_of_range);
  EXPECT_THROW(text::readEnumeration("linear"), std::invalid_argument);

  PanelParameterSet panel;
  panel.gradientType = -1;
  // Writing uses the signed form: -1 stays "-1" and does not turn into 4294967295, though both
  // would read back the same.
  EXPECT_EQ(valueOf(writeParameterSet(panel), "gradientType"), "-1");
}

TEST(ParameterTextForm, FlagsAreSigned32BitNumbersTrueWhenNonZero) {
  // The number is cut at the first character that is not a digit before it is compared with zero,
  // so "0.9" is read as 0 and gives false.
  const std::vector<std::pair<std::string, bool>> cases{
      {"0", false}, {" 0 ", false}, {"-0", false},        {"1", true},           {"2", true},
      {"-1", true}, {"0.9", false}, {"2147483647", true}, {"-2147483648", true},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(text::readFlag(text), expected) << '"' << text << '"';
  // Unlike an enumeration, a flag does not wrap: "4294967295" reads as -1 there but is out of
  // range here.
  for (const std::string text : {"2147483648", "-2147483649", "4294967295"})
    EXPECT_THROW(text::readFlag(text), std::out_of_range) << '"' << text << '"';
  for (const std::string text : {"true", "false", "", "yes"})
    EXPECT_THROW(text::readFlag(text), std::invalid_argument) << '"' << text << '"';
}

TEST(ParameterTextForm, ColoursShiftInEveryHexDigitAndNeverFail) {
  // Each hex digit pushes the earlier ones four bits up and other characters are skipped, so the
  // last eight digits win. "1ff1c202d" has nine and loses its leading 1, and the 0 of "0x" is
  // pushed out the same way. With six digits the alpha stays 0.
  const std::vector<std::pair<std::string, juce::uint32>> cases{
      {"eaeaea", 0x00eaeaeau},
      {"FFEAEAEA", 0xffeaeaeau},
      {"#ffeaeaea", 0xffeaeaeau},
      {"0xffeaeaea", 0xffeaeaeau},
      {"1ff1c202d", 0xff1c202du},
      {"ff 1c-20:2d", 0xff1c202du},
      {"", 0u},
      {"zz", 0u},
      {"\xc3\xa9", 0u},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(text::readColour(text).getARGB(), expected) << '"' << text << '"';

  // Leading zeros are not written, so a colour with zero alpha is shorter than eight digits, and
  // reading fills the upper bits with zeros again.
  const std::vector<std::pair<juce::uint32, std::string>> written{
      {0xff1c202du, "ff1c202d"}, {0x00eaeaeau, "eaeaea"}, {0u, "0"}, {0x0000000fu, "f"}};
  for (const auto& [argb, expected] : written) {
    EXPECT_EQ(text::writeColour(juce::Colour(argb)), expected);
    EXPECT_EQ(text::readColour(expected).getARGB(), argb);
  }
}

// A host may switch the process to a locale with a decimal comma; layout
// documents must read and write the same under it.
class DecimalCommaLocale : public ::testing::Test {
 protected:
  // A skip raised in SetUp keeps the test body from running, so a machine without such a locale
  // reports a skip and not a failure.
  void SetUp() override {
    if (!locale.isActive()) GTEST_SKIP() << corvx::testing::DecimalCommaLocale::missingMessage;
  }

 private:
  // Being a member, it is constructed before SetUp asks whether it is active, and it lives until
  // the test body has finished.
  corvx::testing::DecimalCommaLocale locale;
};

TEST_F(DecimalCommaLocale, NumbersReadAndWriteAsInTheCLocale) {
  EXPECT_EQ(text::readFloat("7.300000"), 7.3f);
  // A conversion that followed the process locale would take the comma as the decimal sign and
  // give 7.3.
  EXPECT_EQ(text::readFloat("7,3"), 7.0f);
  EXPECT_EQ(text::writeFloat(16.0f), "16.000000");
  EXPECT_EQ(text::writeFloat(-0.5f), "-0.500000");

  auto slider = std::any_cast<SliderParameterSet>(defaultSliderParameterSet());
  // 12.5 and 0.75 are exact both in binary and in six decimals, so the set read back can be
  // compared for equality without rounding.
  slider.fontBodyHeight = 12.5f;
  slider.fillbarThickness = 0.75f;
  const auto written = writeParameterSet(slider);
  EXPECT_EQ(valueOf(written, "fontBodyHeight"), "12.500000");
  EXPECT_EQ(std::any_cast<SliderParameterSet>(readParameterSet(toMap(written), typeid(SliderParameterSet))), slider);
}

}  // namespace
}  // namespace corvx::corvUI
