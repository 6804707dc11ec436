#pragma once

#include <juce_graphics/juce_graphics.h>

#include <any>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace corvx::corvUI {

// Appearance settings of the widgets. Field names are their keys in a layout
// document; the initialisers are the defaults, except for the fonts, which the
// default factories take from the font registry.

struct TextAlignment {
  juce::Justification flags{juce::Justification::centredLeft};
  std::string name{"Left"};

  juce::Justification getJustification() const { return flags; }
};

bool operator==(const TextAlignment& a, const TextAlignment& b);
inline bool operator!=(const TextAlignment& a, const TextAlignment& b) { return !(a == b); }

// "Left" (33), "Center" (36), "Right" (34), in this order.
const std::vector<TextAlignment>& textAlignments();
TextAlignment leftTextAlignment();
TextAlignment centredTextAlignment();
// std::out_of_range for a name that is not in the table.
TextAlignment findTextAlignment(const std::string& name);
// std::out_of_range for flags that are not in the table.
const std::string& getTextAlignmentName(juce::Justification flags);

struct TextButtonParameterSet {
  std::string buttonText{"Sample text"};
  juce::Font font;
  float fontBodyHeight{16.0f};
  juce::Colour textColor{0xffffffff};
  juce::Colour hoverStateTextColor{0xffffffff};
  juce::Colour clickStateTextColor{0xffffffff};
  juce::Colour backgroundColor{0xff293338};
  juce::Colour hoverStateBackgroundColor{0xff1e3639};
  juce::Colour clickStateBackgroundColor{0xff1e3639};
  juce::Colour borderColor{0xffadbebe};
  juce::Colour hoverStateBorderColor{0xff18b6b0};
  juce::Colour clickStateBorderColor{0xff18b6b0};
};

struct LabelParameterSet {
  std::string text{"Sample text"};
  juce::Colour textColor{0xffffffff};
  juce::Colour hoverStateTextColor{0xffffffff};
  juce::Colour clickStateTextColor{0xffffffff};
  juce::Font font;
  float fontBodyHeight{16.0f};
  TextAlignment textAlignment;
};

struct TextFieldParameterSet {
  std::string hintText{"Hint text"};
  std::string text;
  juce::Font font;
  float fontBodyHeight{14.0f};
  juce::Colour textColor{0xff3c3d3f};
  juce::Colour backgroundColor{0xffeaeaea};
  juce::Colour hoverStateBackgroundColor{0xffeaeaea};
  juce::Colour clickStateBackgroundColor{0xffeaeaea};
  TextAlignment textAlignment{juce::Justification::centred, "Center"};
  bool isReadOnly{false};
  bool isMultiLine{false};
  float lineSpacing{1.0f};
  bool showOutline{true};
};

struct TextToggleParameterSet {
  std::string buttonOnText{"ON"};
  std::string buttonOffText{"OFF"};
  float fontBodyHeight{16.0f};
};

struct SliderParameterSet {
  float fontBodyHeight{16.0f};
  std::uint64_t decimalCount{0};
  float fillbarThickness{3.0f};
  juce::Colour color1{0xff057eb7};
  juce::Colour color2{0xff0bbdb5};
};

struct KnobParameterSet {
  float fontBodyHeight{16.0f};
  std::uint64_t decimalCount{0};
  float fillbarThickness{3.0f};
  juce::Colour color1{0xff057eb7};
  juce::Colour color2{0xff0bbdb5};
  juce::Colour backgroundColor{0xff101011};
  bool showKiloUnits{false};
  std::uint64_t numberOfDigits{3};
  std::uint64_t segmentCount{1};
};

struct PanelParameterSet {
  juce::Colour color1{0xff1c202d};
  juce::Colour color2{0xff111115};
  std::int32_t gradientType{0};
  float cornerSize{6.0f};
};

struct ValueFieldParameterSet {
  juce::Colour color1{0xff00ffa5};
  juce::Colour color2{0xff00fffe};
  std::int32_t gradientDirection{0};
  juce::Colour textColor{0xff00ffa5};
  float fontBodyHeight{14.0f};
  std::uint64_t decimalCount{2};
};

struct DropDownMenuParameterSet {
  float fontBodyHeight{16.0f};
  float borderThickness{0.5f};
  juce::Colour fontColor{0xffc3c8c3};
  juce::Colour hoverStateHeaderFontColor{0xffffffff};
  juce::Colour clickStateHeaderFontColor{0xffadadad};
  juce::Colour arrowColor{0xffd6d6d6};
  juce::Colour hoverStateArrowColor{0xffffffff};
  juce::Colour clickStateArrowColor{0xffadadad};
  juce::Colour borderColor{0xcc101012};
  juce::Colour hoverStateHeaderBorderColor{0xcc101012};
  juce::Colour clickStateHeaderBorderColor{0xcc101012};
  juce::Colour backgroundColor{0xcc101012};
  juce::Colour selectionBackgroundColor{0xff00fffe};
};

struct MeterParameterSet {
  juce::Colour indicatorColor{0xff00fffe};
  juce::Colour color1{0xff057eb7};
  juce::Colour color2{0xff0bbdb5};
};

struct EmptyParameterSet {};

// Field-by-field equality; fonts compare by typeface identity and height.
bool operator==(const TextButtonParameterSet&, const TextButtonParameterSet&);
bool operator==(const LabelParameterSet&, const LabelParameterSet&);
bool operator==(const TextFieldParameterSet&, const TextFieldParameterSet&);
bool operator==(const TextToggleParameterSet&, const TextToggleParameterSet&);
bool operator==(const SliderParameterSet&, const SliderParameterSet&);
bool operator==(const KnobParameterSet&, const KnobParameterSet&);
bool operator==(const PanelParameterSet&, const PanelParameterSet&);
bool operator==(const ValueFieldParameterSet&, const ValueFieldParameterSet&);
bool operator==(const DropDownMenuParameterSet&, const DropDownMenuParameterSet&);
bool operator==(const MeterParameterSet&, const MeterParameterSet&);
bool operator==(const EmptyParameterSet&, const EmptyParameterSet&);

using ParameterMap = std::unordered_map<std::string, std::string>;
using ParameterList = std::vector<std::pair<std::string, std::string>>;

// Reads a set of the given kind from a layout's key/value pairs. A missing key
// or a number out of range: std::out_of_range; a number field without a
// leading number: std::invalid_argument; an unknown font: the font registry's
// std::out_of_range; a kind that is none of the eleven: std::runtime_error
// "unknown type".
std::any readParameterSet(const ParameterMap& parameters, const std::type_info& kind);

// The (key, text) pairs of the contained set in writing order;
// std::runtime_error "unknown type" for an empty holder or a foreign type.
ParameterList writeParameterSet(const std::any& parameterSet);

std::any defaultTextButtonParameterSet();
std::any defaultLabelParameterSet();
std::any defaultTextFieldParameterSet();
std::any defaultTextToggleParameterSet();
std::any defaultSliderParameterSet();
std::any defaultKnobParameterSet();
std::any defaultPanelParameterSet();
std::any defaultValueFieldParameterSet();
std::any defaultDropDownMenuParameterSet();
std::any defaultMeterParameterSet();
std::any defaultEmptyParameterSet();

// The text forms of a layout document, independent of the process locale.
namespace text {
// Longest leading floating-point number after white space, as std::stof
// accepts it in the "C" locale; std::invalid_argument / std::out_of_range.
float readFloat(const std::string& text);
// Six decimals, '.' as the point, never an exponent.
std::string writeFloat(float value);
// An unsigned 32-bit decimal, a leading minus negating modulo 2^32.
std::uint64_t readCount(const std::string& text);
// std::out_of_range for a count above 4294967295, which could not be read back.
std::string writeCount(std::uint64_t value);
std::int32_t readEnumeration(const std::string& text);
bool readFlag(const std::string& text);
juce::Colour readColour(const std::string& text);
std::string writeColour(juce::Colour colour);
}  // namespace text

}  // namespace corvx::corvUI
