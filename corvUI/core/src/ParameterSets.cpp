/*
 * Converts parameter-set structs to and from text key/value pairs and compares them.
 * readParameterSet and writeParameterSet find a Kind by type_info; it leads to readSet or writeSet
 * for the concrete struct, which walk that struct's list of Fields. Each Field carries a key and
 * three functions built from the Codec of the member's type, so one list drives reading, writing
 * and equality. The tables are function-local statics, built on first use and shared afterwards.
 * Missing keys, unknown names and unreadable numbers end in exceptions, not in fallback values.
 */
#include "corvUI/core/ParameterSets.h"

#include "corvUI/Fonts.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "numbers/CNumbers.h"

namespace corvx::corvUI {

// ---------------------------------------------------------------------------
// Text alignments

bool operator==(const TextAlignment& a, const TextAlignment& b) { return a.flags == b.flags && a.name == b.name; }

// The order of the rows matters: leftTextAlignment and centredTextAlignment take entries 0 and 1
// by index. A new row belongs at the end.
const std::vector<TextAlignment>& textAlignments() {
  static const std::vector<TextAlignment> table{
      {juce::Justification::centredLeft, "Left"},
      {juce::Justification::centred, "Center"},
      {juce::Justification::centredRight, "Right"},
  };
  return table;
}

TextAlignment leftTextAlignment() { return textAlignments()[0]; }
TextAlignment centredTextAlignment() { return textAlignments()[1]; }

// The match is exact and case-sensitive: "Left" is found, while "left" throws out_of_range.
TextAlignment findTextAlignment(const std::string& name) {
  const auto& table = textAlignments();
  const auto entry = std::find_if(table.begin(), table.end(),
                                  [&name](const TextAlignment& candidate) { return candidate.name == name; });
  if (entry == table.end()) throw std::out_of_range("Unknown text alignment \"" + name + "\"");
  return *entry;
}

// The reverse lookup goes by flags alone. The returned reference points into the static table, so
// it stays valid after the call. Flags outside the three rows, such as a top-left justification,
// throw, so an alignment with such flags cannot be written.
const std::string& getTextAlignmentName(juce::Justification flags) {
  const auto& table = textAlignments();
  const auto entry = std::find_if(table.begin(), table.end(),
                                  [&flags](const TextAlignment& candidate) { return candidate.flags == flags; });
  if (entry == table.end()) throw std::out_of_range("Unknown text alignment flags " + std::to_string(flags.getFlags()));
  return entry->name;
}

// ---------------------------------------------------------------------------
// Text forms

namespace text {

namespace {

// White space, an optional sign and decimal digits, as strtol reads them; the
// rest of the text is ignored. Digits beyond 64 bits give the largest
// magnitude, which is beyond every range read here.
numbers::SignedMagnitude readDecimalInteger(const std::string& text) {
  const auto number = numbers::readSignedDecimal(text);
  // Text without a number is rejected here, but a range error passes through, so each caller has
  // to apply its own limit to the magnitude.
  if (number.error == std::errc::invalid_argument) throw std::invalid_argument("not a number: \"" + text + "\"");
  return number;
}

[[noreturn]] void throwOutOfRange(const std::string& text) {
  throw std::out_of_range("number out of range: \"" + text + "\"");
}

}  // namespace

float readFloat(const std::string& text) {
  // A host may run the plug-in under a decimal-comma locale, where plain
  // strtof would read "7.300000" as 7.
  const auto reading = numbers::readFloat(text);
  // Both failures throw instead of yielding a default, so one unreadable number aborts the reading
  // of the whole parameter set.
  if (reading.error == std::errc::invalid_argument) throw std::invalid_argument("not a number: \"" + text + "\"");
  if (reading.error == std::errc::result_out_of_range) throwOutOfRange(text);
  return reading.value;
}

// With six decimals 7.3 becomes "7.300000". Digits beyond the sixth are lost, so a very small
// value can come back as zero and a value read back need not equal the one written.
std::string writeFloat(float value) { return numbers::writeFixed(value, 6); }

// Accepts magnitudes up to 4294967295 and wraps negative numbers modulo 2^32: "-1" gives
// 4294967295 and "-4294967295" gives 1. The negation happens in 32 bits before the result widens
// to 64; done in 64 bits, "-1" would become a value that writeCount refuses.
std::uint64_t readCount(const std::string& text) {
  const auto number = readDecimalInteger(text);
  if (number.magnitude > std::numeric_limits<std::uint32_t>::max()) throwOutOfRange(text);
  const auto value = static_cast<std::uint32_t>(number.magnitude);
  return number.negative ? static_cast<std::uint32_t>(0u - value) : value;
}

// Keeps writing and reading symmetric: 4294967295 is the largest value readCount accepts, so a
// larger one throws here, before it can end up in a document.
std::string writeCount(std::uint64_t value) {
  if (value > std::numeric_limits<std::uint32_t>::max())
    throw std::out_of_range("count " + std::to_string(value) + " is beyond 32 bits and could not be read back");
  return std::to_string(value);
}

// Goes through readCount and then takes the 32 bits as signed. "-1" wraps to 4294967295 and comes
// out as -1, and "4294967295" gives -1 as well. Whether the number is a known enumerator is not
// checked.
std::int32_t readEnumeration(const std::string& text) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(readCount(text)));
}

// Any nonzero number in the signed 32-bit range counts as true, so "2" and "-1" do too. A larger
// number throws instead of counting as true, and so does a word such as "true", because it has no
// digits.
bool readFlag(const std::string& text) {
  const auto number = readDecimalInteger(text);
  if (!numbers::asInt32(number)) throwOutOfRange(text);
  return number.magnitude != 0;
}

// Unlike the number readers, this reports no error: JUCE reads the hex digits it finds, so text
// without any gives a zero ARGB value, which is transparent black.
juce::Colour readColour(const std::string& text) {
  return juce::Colour::fromString(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())));
}

// JUCE writes the ARGB value in hexadecimal: Colour(0xff123456) becomes "ff123456", which
// readColour turns back into the same colour.
std::string writeColour(juce::Colour colour) { return colour.toString().toStdString(); }

}  // namespace text

// ---------------------------------------------------------------------------
// Fields: each parameter-set struct is described once, as a list of fields,
// and reading, writing and equality all walk that list.

namespace {

// How one field type is read, written and compared. The struct member types
// map one to one onto the field types of a layout document.
template <typename Value>
struct Codec;

// Strings pass through unchanged in both directions, with no trimming or escaping, so an empty
// string is a valid value.
template <>
struct Codec<std::string> {
  static std::string read(const std::string& text) { return text; }
  static std::string write(const std::string& value) { return value; }
  static bool equal(const std::string& a, const std::string& b) { return a == b; }
};

template <>
struct Codec<juce::Font> {
  static juce::Font read(const std::string& text) { return findFont(text); }
  static std::string write(const juce::Font& value) { return getFontName(value); }
  // The typefaces are compared as pointers: two fonts are equal when they share one typeface
  // object and have the same height. Other font attributes take no part.
  static bool equal(const juce::Font& a, const juce::Font& b) {
    return a.getTypefacePtr() == b.getTypefacePtr() && a.getHeight() == b.getHeight();
  }
};

template <>
struct Codec<float> {
  static float read(const std::string& text) { return text::readFloat(text); }
  static std::string write(float value) { return text::writeFloat(value); }
  // The comparison is exact, without a tolerance. A NaN differs even from itself, so a set that
  // holds one does not equal its own copy.
  static bool equal(float a, float b) { return a == b; }
};

// Counts.
template <>
struct Codec<std::uint64_t> {
  static std::uint64_t read(const std::string& text) { return text::readCount(text); }
  static std::string write(std::uint64_t value) { return text::writeCount(value); }
  static bool equal(std::uint64_t a, std::uint64_t b) { return a == b; }
};

// Enumerations.
template <>
struct Codec<std::int32_t> {
  static std::int32_t read(const std::string& text) { return text::readEnumeration(text); }
  // Written with its sign: -1 becomes "-1", which readEnumeration wraps back to -1.
  static std::string write(std::int32_t value) { return std::to_string(value); }
  static bool equal(std::int32_t a, std::int32_t b) { return a == b; }
};

// Flags.
template <>
struct Codec<bool> {
  static bool read(const std::string& text) { return text::readFlag(text); }
  // Normalises the text: a flag read from "5" is written back as "1".
  static std::string write(bool value) { return value ? "1" : "0"; }
  static bool equal(bool a, bool b) { return a == b; }
};

template <>
struct Codec<juce::Colour> {
  static juce::Colour read(const std::string& text) { return text::readColour(text); }
  static std::string write(juce::Colour value) { return text::writeColour(value); }
  static bool equal(juce::Colour a, juce::Colour b) { return a == b; }
};

template <>
struct Codec<TextAlignment> {
  static TextAlignment read(const std::string& text) { return findTextAlignment(text); }
  // The name is looked up from the flags, and the one stored in the value is ignored. Equality
  // does look at both, so a value with a name of its own would differ from what is read back.
  static std::string write(const TextAlignment& value) { return getTextAlignmentName(value.flags); }
  static bool equal(const TextAlignment& a, const TextAlignment& b) { return a == b; }
};

// One member of Set with its value type hidden behind plain function pointers, which lets members
// of different types share one vector. The key is not copied, so it has to outlive the field; the
// string literals from CORVUI_FIELD do.
template <typename Set>
struct Field {
  const char* key;
  void (*read)(Set& set, const std::string& text);
  std::string (*write)(const Set& set);
  bool (*equal)(const Set& a, const Set& b);
};

template <typename Set>
using FieldList = std::vector<Field<Set>>;

// Splits a member pointer type into its struct and its value type, so that makeField needs nothing
// but the pointer. The primary template stays undefined, which makes any other kind of argument a
// compile error.
template <typename MemberPointer>
struct MemberOf;

template <typename Set, typename Value>
struct MemberOf<Value Set::*> {
  using SetType = Set;
  using ValueType = Value;
};

// The member is a template argument, so the lambdas capture nothing and can convert to the
// function pointers in Field. A member whose type has no Codec specialisation fails to compile.
template <auto member>
Field<typename MemberOf<decltype(member)>::SetType> makeField(const char* key) {
  using Set = typename MemberOf<decltype(member)>::SetType;
  using Values = Codec<typename MemberOf<decltype(member)>::ValueType>;
  return {key, [](Set& set, const std::string& text) { set.*member = Values::read(text); },
          [](const Set& set) { return Values::write(set.*member); },
          [](const Set& a, const Set& b) { return Values::equal(a.*member, b.*member); }};
}

// A field's key is its member's name.
#define CORVUI_FIELD(Set, member) makeField<&Set::member>(#member)

// Fields in declaration order, the order in which they are read.
template <typename Set>
const FieldList<Set>& fieldsOf();

// Members left out of such a list are neither read, written nor compared. Renaming a member also
// changes the key that documents must use.
template <>
const FieldList<TextButtonParameterSet>& fieldsOf() {
  static const FieldList<TextButtonParameterSet> fields{
      CORVUI_FIELD(TextButtonParameterSet, buttonText),
      CORVUI_FIELD(TextButtonParameterSet, font),
      CORVUI_FIELD(TextButtonParameterSet, fontBodyHeight),
      CORVUI_FIELD(TextButtonParameterSet, textColor),
      CORVUI_FIELD(TextButtonParameterSet, hoverStateTextColor),
      CORVUI_FIELD(TextButtonParameterSet, clickStateTextColor),
      CORVUI_FIELD(TextButtonParameterSet, backgroundColor),
      CORVUI_FIELD(TextButtonParameterSet, hoverStateBackgroundColor),
      CORVUI_FIELD(TextButtonParameterSet, clickStateBackgroundColor),
      CORVUI_FIELD(TextButtonParameterSet, borderColor),
      CORVUI_FIELD(TextButtonParameterSet, hoverStateBorderColor),
      CORVUI_FIELD(TextButtonParameterSet, clickStateBorderColor),
  };
  return fields;
}

template <>
const FieldList<LabelParameterSet>& fieldsOf() {
  static const FieldList<LabelParameterSet> fields{
      CORVUI_FIELD(LabelParameterSet, text),
      CORVUI_FIELD(LabelParameterSet, textColor),
      CORVUI_FIELD(LabelParameterSet, hoverStateTextColor),
      CORVUI_FIELD(LabelParameterSet, clickStateTextColor),
      CORVUI_FIELD(LabelParameterSet, font),
      CORVUI_FIELD(LabelParameterSet, fontBodyHeight),
      CORVUI_FIELD(LabelParameterSet, textAlignment),
  };
  return fields;
}

// A field added here must also be added to the keys in this set's writingOrderOf, or it will be
// read and compared but not written.
template <>
const FieldList<TextFieldParameterSet>& fieldsOf() {
  static const FieldList<TextFieldParameterSet> fields{
      CORVUI_FIELD(TextFieldParameterSet, hintText),
      CORVUI_FIELD(TextFieldParameterSet, text),
      CORVUI_FIELD(TextFieldParameterSet, font),
      CORVUI_FIELD(TextFieldParameterSet, fontBodyHeight),
      CORVUI_FIELD(TextFieldParameterSet, textColor),
      CORVUI_FIELD(TextFieldParameterSet, backgroundColor),
      CORVUI_FIELD(TextFieldParameterSet, hoverStateBackgroundColor),
      CORVUI_FIELD(TextFieldParameterSet, clickStateBackgroundColor),
      CORVUI_FIELD(TextFieldParameterSet, textAlignment),
      CORVUI_FIELD(TextFieldParameterSet, isReadOnly),
      CORVUI_FIELD(TextFieldParameterSet, isMultiLine),
      CORVUI_FIELD(TextFieldParameterSet, lineSpacing),
      CORVUI_FIELD(TextFieldParameterSet, showOutline),
  };
  return fields;
}

template <>
const FieldList<TextToggleParameterSet>& fieldsOf() {
  static const FieldList<TextToggleParameterSet> fields{
      CORVUI_FIELD(TextToggleParameterSet, buttonOnText),
      CORVUI_FIELD(TextToggleParameterSet, buttonOffText),
      CORVUI_FIELD(TextToggleParameterSet, fontBodyHeight),
  };
  return fields;
}

template <>
const FieldList<SliderParameterSet>& fieldsOf() {
  static const FieldList<SliderParameterSet> fields{
      CORVUI_FIELD(SliderParameterSet, fontBodyHeight),   CORVUI_FIELD(SliderParameterSet, decimalCount),
      CORVUI_FIELD(SliderParameterSet, fillbarThickness), CORVUI_FIELD(SliderParameterSet, color1),
      CORVUI_FIELD(SliderParameterSet, color2),
  };
  return fields;
}

// As with the text field, the keys are repeated by hand in a writingOrderOf specialisation, and
// the two have to be kept in step.
template <>
const FieldList<KnobParameterSet>& fieldsOf() {
  static const FieldList<KnobParameterSet> fields{
      CORVUI_FIELD(KnobParameterSet, fontBodyHeight),   CORVUI_FIELD(KnobParameterSet, decimalCount),
      CORVUI_FIELD(KnobParameterSet, fillbarThickness), CORVUI_FIELD(KnobParameterSet, color1),
      CORVUI_FIELD(KnobParameterSet, color2),           CORVUI_FIELD(KnobParameterSet, backgroundColor),
      CORVUI_FIELD(KnobParameterSet, showKiloUnits),    CORVUI_FIELD(KnobParameterSet, numberOfDigits),
      CORVUI_FIELD(KnobParameterSet, segmentCount),
  };
  return fields;
}

template <>
const FieldList<PanelParameterSet>& fieldsOf() {
  static const FieldList<PanelParameterSet> fields{
      CORVUI_FIELD(PanelParameterSet, color1),
      CORVUI_FIELD(PanelParameterSet, color2),
      CORVUI_FIELD(PanelParameterSet, gradientType),
      CORVUI_FIELD(PanelParameterSet, cornerSize),
  };
  return fields;
}

template <>
const FieldList<ValueFieldParameterSet>& fieldsOf() {
  static const FieldList<ValueFieldParameterSet> fields{
      CORVUI_FIELD(ValueFieldParameterSet, color1),
      CORVUI_FIELD(ValueFieldParameterSet, color2),
      CORVUI_FIELD(ValueFieldParameterSet, gradientDirection),
      CORVUI_FIELD(ValueFieldParameterSet, textColor),
      CORVUI_FIELD(ValueFieldParameterSet, fontBodyHeight),
      CORVUI_FIELD(ValueFieldParameterSet, decimalCount),
  };
  return fields;
}

template <>
const FieldList<DropDownMenuParameterSet>& fieldsOf() {
  static const FieldList<DropDownMenuParameterSet> fields{
      CORVUI_FIELD(DropDownMenuParameterSet, fontBodyHeight),
      CORVUI_FIELD(DropDownMenuParameterSet, borderThickness),
      CORVUI_FIELD(DropDownMenuParameterSet, fontColor),
      CORVUI_FIELD(DropDownMenuParameterSet, hoverStateHeaderFontColor),
      CORVUI_FIELD(DropDownMenuParameterSet, clickStateHeaderFontColor),
      CORVUI_FIELD(DropDownMenuParameterSet, arrowColor),
      CORVUI_FIELD(DropDownMenuParameterSet, hoverStateArrowColor),
      CORVUI_FIELD(DropDownMenuParameterSet, clickStateArrowColor),
      CORVUI_FIELD(DropDownMenuParameterSet, borderColor),
      CORVUI_FIELD(DropDownMenuParameterSet, hoverStateHeaderBorderColor),
      CORVUI_FIELD(DropDownMenuParameterSet, clickStateHeaderBorderColor),
      CORVUI_FIELD(DropDownMenuParameterSet, backgroundColor),
      CORVUI_FIELD(DropDownMenuParameterSet, selectionBackgroundColor),
  };
  return fields;
}

template <>
const FieldList<MeterParameterSet>& fieldsOf() {
  static const FieldList<MeterParameterSet> fields{
      CORVUI_FIELD(MeterParameterSet, indicatorColor),
      CORVUI_FIELD(MeterParameterSet, color1),
      CORVUI_FIELD(MeterParameterSet, color2),
  };
  return fields;
}

// With no fields, readSet accepts any map, even an empty one, and writeSet returns an empty list.
template <>
const FieldList<EmptyParameterSet>& fieldsOf() {
  static const FieldList<EmptyParameterSet> fields;
  return fields;
}

#undef CORVUI_FIELD

// Copies the fields in the order of the given keys. A key without a field throws logic_error,
// which surfaces when the set is first written. The opposite slip goes unreported: a field whose
// key is not listed is simply absent from the result.
template <typename Set>
FieldList<Set> reordered(const FieldList<Set>& fields, std::initializer_list<const char*> keys) {
  FieldList<Set> result;
  // Holding the key as std::string makes the comparison below one of contents; two const char*
  // would be compared by address.
  for (const std::string key : keys) {
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [&key](const Field<Set>& candidate) { return key == candidate.key; });
    if (field == fields.end()) throw std::logic_error("no field " + key + " to write");
    result.push_back(*field);
  }
  return result;
}

// Fields in the order in which they are written: declaration order, except
// for the knob and the text field, whose layout documents keep an order of
// their own.
template <typename Set>
const FieldList<Set>& writingOrderOf() {
  return fieldsOf<Set>();
}

// backgroundColor is written before color1 and color2 but read after them. Both lists hold the
// same nine keys.
template <>
const FieldList<KnobParameterSet>& writingOrderOf() {
  static const auto fields =
      reordered(fieldsOf<KnobParameterSet>(), {"fontBodyHeight", "decimalCount", "fillbarThickness", "backgroundColor",
                                               "color1", "color2", "showKiloUnits", "numberOfDigits", "segmentCount"});
  return fields;
}

// Moves textColor and the three background colours behind the alignment, the flags and the line
// spacing. All thirteen fields appear.
template <>
const FieldList<TextFieldParameterSet>& writingOrderOf() {
  static const auto fields = reordered(
      fieldsOf<TextFieldParameterSet>(),
      {"hintText", "text", "font", "fontBodyHeight", "textAlignment", "isReadOnly", "isMultiLine", "lineSpacing",
       "showOutline", "textColor", "backgroundColor", "hoverStateBackgroundColor", "clickStateBackgroundColor"});
  return fields;
}

// Stops at the first field that differs. An empty field list compares as equal.
template <typename Set>
bool equalFields(const Set& a, const Set& b) {
  const auto& fields = fieldsOf<Set>();
  return std::all_of(fields.begin(), fields.end(), [&a, &b](const Field<Set>& field) { return field.equal(a, b); });
}

// Every listed key is required, and the first one absent, in declaration order, is named in the
// exception. Extra keys in the map are ignored. The set is local, so a failure halfway leaves the
// caller with no half-filled result.
template <typename Set>
std::any readSet(const ParameterMap& parameters) {
  Set set;
  for (const auto& field : fieldsOf<Set>()) {
    const auto value = parameters.find(field.key);
    if (value == parameters.end()) throw std::out_of_range(std::string("missing parameter ") + field.key);
    field.read(set, value->second);
  }
  return set;
}

template <typename Set>
ParameterList writeSet(const std::any& holder) {
  // Casting to a reference avoids copying the set. The cast throws if the holder contains another
  // type; writeParameterSet rules that out by choosing the writer from the holder's own type.
  const auto& set = std::any_cast<const Set&>(holder);
  ParameterList parameters;
  for (const auto& field : writingOrderOf<Set>()) parameters.emplace_back(field.key, field.write(set));
  return parameters;
}

// Ties a struct's runtime type to its reader and writer, both with the struct type erased. The
// type is kept as a reference because type_info cannot be copied; such objects last for the whole
// program.
struct Kind {
  const std::type_info& type;
  std::any (*read)(const ParameterMap& parameters);
  ParameterList (*write)(const std::any& holder);
};

template <typename Set>
Kind kind() {
  return {typeid(Set), &readSet<Set>, &writeSet<Set>};
}

// A new parameter set needs an entry here besides its fieldsOf list. An empty std::any reports the
// type void, which matches no entry and so throws.
const Kind& findKind(const std::type_info& type) {
  static const std::vector<Kind> kinds{
      kind<TextButtonParameterSet>(), kind<LabelParameterSet>(),      kind<TextFieldParameterSet>(),
      kind<TextToggleParameterSet>(), kind<SliderParameterSet>(),     kind<KnobParameterSet>(),
      kind<PanelParameterSet>(),      kind<ValueFieldParameterSet>(), kind<DropDownMenuParameterSet>(),
      kind<MeterParameterSet>(),      kind<EmptyParameterSet>(),
  };
  const auto entry =
      std::find_if(kinds.begin(), kinds.end(), [&type](const Kind& candidate) { return candidate.type == type; });
  if (entry == kinds.end()) throw std::runtime_error("unknown type");
  return *entry;
}

}  // namespace

// These comparisons cover just the members in the fieldsOf lists and follow the Codec rules, such
// as exact floats.
bool operator==(const TextButtonParameterSet& a, const TextButtonParameterSet& b) { return equalFields(a, b); }
bool operator==(const LabelParameterSet& a, const LabelParameterSet& b) { return equalFields(a, b); }
bool operator==(const TextFieldParameterSet& a, const TextFieldParameterSet& b) { return equalFields(a, b); }
bool operator==(const TextToggleParameterSet& a, const TextToggleParameterSet& b) { return equalFields(a, b); }
bool operator==(const SliderParameterSet& a, const SliderParameterSet& b) { return equalFields(a, b); }
bool operator==(const KnobParameterSet& a, const KnobParameterSet& b) { return equalFields(a, b); }
bool operator==(const PanelParameterSet& a, const PanelParameterSet& b) { return equalFields(a, b); }
bool operator==(const ValueFieldParameterSet& a, const ValueFieldParameterSet& b) { return equalFields(a, b); }
bool operator==(const DropDownMenuParameterSet& a, const DropDownMenuParameterSet& b) { return equalFields(a, b); }
bool operator==(const MeterParameterSet& a, const MeterParameterSet& b) { return equalFields(a, b); }
bool operator==(const EmptyParameterSet&, const EmptyParameterSet&) { return true; }

// The result holds exactly the struct named by kind, so callers must any_cast to that same type.
std::any readParameterSet(const ParameterMap& parameters, const std::type_info& kind) {
  return findKind(kind).read(parameters);
}

ParameterList writeParameterSet(const std::any& parameterSet) {
  return findKind(parameterSet.type()).write(parameterSet);
}

// The font is assigned here, while the other members keep the values of a default-constructed
// struct. readSet does not start from these defaults, since it takes every listed member from the
// map.
std::any defaultTextButtonParameterSet() {
  TextButtonParameterSet set;
  set.font = heeboRegularTypeface();
  return set;
}

std::any defaultLabelParameterSet() {
  LabelParameterSet set;
  set.font = heeboRegularTypeface();
  return set;
}

// Uses the medium typeface, where the button and the label use the regular one.
std::any defaultTextFieldParameterSet() {
  TextFieldParameterSet set;
  set.font = heeboMediumTypeface();
  return set;
}

// None of the field lists of the sets from here on has a font, so the default-constructed struct
// is the complete default.
std::any defaultTextToggleParameterSet() { return TextToggleParameterSet{}; }
std::any defaultSliderParameterSet() { return SliderParameterSet{}; }
std::any defaultKnobParameterSet() { return KnobParameterSet{}; }
std::any defaultPanelParameterSet() { return PanelParameterSet{}; }
std::any defaultValueFieldParameterSet() { return ValueFieldParameterSet{}; }
std::any defaultDropDownMenuParameterSet() { return DropDownMenuParameterSet{}; }
std::any defaultMeterParameterSet() { return MeterParameterSet{}; }
std::any defaultEmptyParameterSet() { return EmptyParameterSet{}; }

}  // namespace corvx::corvUI
