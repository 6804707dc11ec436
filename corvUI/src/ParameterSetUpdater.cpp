/*
 * Writes the values of a parameter set into a widget that already exists. update refuses an empty
 * holder and then tries the known set types in turn; the one that matches selects an apply
 * overload, which casts the component to its widget class and hands the fields to its setters. The
 * overloads thus fix which set goes with which widget. A set of unknown type ends in
 * std::runtime_error, a component of the wrong class in std::bad_cast.
 */
#include "corvUI/ParameterSetUpdater.h"

#include <corvUI/core/ParameterSets.h>
#include <corvUI/internal/ToggleButtons.h>
#include <corvUI/widgets/DropDownMenu.h>
#include <corvUI/widgets/Knob.h>
#include <corvUI/widgets/Label.h>
#include <corvUI/widgets/Meter.h>
#include <corvUI/widgets/Panel.h>
#include <corvUI/widgets/Slider.h>
#include <corvUI/widgets/TextButton.h>
#include <corvUI/widgets/TextField.h>
#include <corvUI/widgets/ValueField.h>

#include "TextToggleFont.h"

#include <stdexcept>

namespace corvx::corvUI {
namespace {

// Each apply views the component as its widget class first: a reference cast
// throws std::bad_cast before any setter has run.

void apply(const TextButtonParameterSet& set, juce::Component& component) {
  auto& button = dynamic_cast<TextButton&>(component);
  // The colours are told apart by position alone: text, background and border, each as plain,
  // hover and click.
  button.setColours(set.textColor, set.hoverStateTextColor, set.clickStateTextColor, set.backgroundColor,
                    set.hoverStateBackgroundColor, set.clickStateBackgroundColor, set.borderColor,
                    set.hoverStateBorderColor, set.clickStateBorderColor);
  button.setFont(set.font);
  // Follows setFont, so the last size the button receives is the set's own height.
  button.setFontHeight(set.fontBodyHeight);
  button.setButtonText(juce::String(set.buttonText));
}

// The look-and-feel's fields are changed in place; the toggle shows them at
// its next repaint, which the layout tool asks for when it is ready.
void apply(const TextToggleParameterSet& set, juce::Component& component) {
  // The cast goes to the common base, so one overload serves the toggles whatever their
  // look-and-feel type. The pointer must not be null.
  auto& lookAndFeel = *dynamic_cast<internal::TextToggleBase&>(component).lookAndFeel;
  lookAndFeel.onText = juce::String(set.buttonOnText);
  lookAndFeel.offText = juce::String(set.buttonOffText);
  // Starts from the font in use, so the typeface stays and the height changes. A height that is
  // not finite gives the default height, not the previous one.
  lookAndFeel.font = detail::textToggleFont(lookAndFeel.font, set);
}

void apply(const TextFieldParameterSet& set, juce::Component& component) {
  auto& field = dynamic_cast<TextField&>(component);
  field.setHintText(juce::String(set.hintText));
  field.setText(juce::String(set.text));
  field.setFont(set.font);
  field.setFontHeight(set.fontBodyHeight);
  field.setTextAlignment(set.textAlignment);
  field.setReadOnly(set.isReadOnly);
  field.setMultiLine(set.isMultiLine);
  field.setLineSpacing(set.lineSpacing);
  field.setShowOutline(set.showOutline);
  field.setColours(set.textColor, set.backgroundColor, set.hoverStateBackgroundColor, set.clickStateBackgroundColor);
}

void apply(const LabelParameterSet& set, juce::Component& component) {
  auto& label = dynamic_cast<Label&>(component);
  label.setText(juce::String(set.text));
  label.setTextColour(set.textColor);
  label.setHoverStateTextColour(set.hoverStateTextColor);
  label.setClickStateTextColour(set.clickStateTextColor);
  label.setFontHeight(set.fontBodyHeight);
  label.setFont(set.font);
  label.setTextAlignment(set.textAlignment);
}

void apply(const SliderParameterSet& set, juce::Component& component) {
  // Knob and ValueField are Sliders too, so the cast accepts them: a slider set applied to a knob
  // changes the settings below and leaves its digits and segments alone.
  auto& slider = dynamic_cast<Slider&>(component);
  slider.setDecimalCount(set.decimalCount);
  slider.setFontHeight(set.fontBodyHeight);
  slider.setFillbarThickness(set.fillbarThickness);
  slider.setColours(set.color1, set.color2);
}

void apply(const KnobParameterSet& set, juce::Component& component) {
  auto& knob = dynamic_cast<Knob&>(component);
  // Calls through this reference are looked up in Slider, so a member of the same name in Knob
  // cannot hide them.
  Slider& slider = knob;
  slider.setDecimalCount(set.decimalCount);
  slider.setFontHeight(set.fontBodyHeight);
  slider.setFillbarThickness(set.fillbarThickness);
  slider.setBackgroundColour(set.backgroundColor);
  knob.setShowKiloUnits(set.showKiloUnits);
  knob.setNumberOfDigits(set.numberOfDigits);
  knob.setSegmentCount(set.segmentCount);
  slider.setColours(set.color1, set.color2);
}

void apply(const MeterParameterSet& set, juce::Component& component) {
  auto& meter = dynamic_cast<Meter&>(component);
  meter.setIndicatorColour(set.indicatorColor);
  meter.setColours(set.color1, set.color2);
}

void apply(const PanelParameterSet& set, juce::Component& component) {
  auto& panel = dynamic_cast<Panel&>(component);
  panel.setColours(set.color1, set.color2);
  panel.setGradientType(set.gradientType);
  panel.setCornerSize(set.cornerSize);
}

void apply(const ValueFieldParameterSet& set, juce::Component& component) {
  auto& field = dynamic_cast<ValueField&>(component);
  // Font height and decimals go through the base, while the colours are looked up in ValueField
  // first.
  Slider& slider = field;
  field.setColours(set.color1, set.color2);
  field.setGradientDirection(set.gradientDirection);
  slider.setFontHeight(set.fontBodyHeight);
  field.setTextColour(set.textColor);
  slider.setDecimalCount(set.decimalCount);
}

void apply(const DropDownMenuParameterSet& set, juce::Component& component) {
  auto& menu = dynamic_cast<DropDownMenu&>(component);
  menu.setFontHeight(set.fontBodyHeight);
  menu.setBorderThickness(set.borderThickness);
  // Again triples of plain, hover and click, but here the border comes before the background,
  // unlike in the text button.
  menu.setColours(set.fontColor, set.hoverStateHeaderFontColor, set.clickStateHeaderFontColor, set.arrowColor,
                  set.hoverStateArrowColor, set.clickStateArrowColor, set.borderColor, set.hoverStateHeaderBorderColor,
                  set.clickStateHeaderBorderColor, set.backgroundColor, set.selectionBackgroundColor);
}

// Makes the empty set a valid update that changes nothing. There is no cast, so it fits a
// component of any class.
void apply(const EmptyParameterSet& /*set*/, juce::Component& /*component*/) {}

// Applies the set when the holder contains one of this kind.
template <typename Set>
bool applyIfHeld(const std::any& holder, juce::Component& component) {
  // The pointer form of any_cast gives null for another type instead of throwing, which lets the
  // search go on. The type has to match exactly; a base class of the held set does not count.
  const auto* set = std::any_cast<Set>(&holder);
  if (set == nullptr) return false;
  apply(*set, component);
  return true;
}

template <typename... Sets>
bool applyHeld(const std::any& holder, juce::Component& component) {
  // The fold runs from left to right and stops at the first match, so at most one apply runs. For
  // a PanelParameterSet seven tries return false, the eighth applies it, and the last three are
  // not made.
  return (applyIfHeld<Sets>(holder, component) || ...);
}

}  // namespace

void ParameterSetUpdater::update(const std::any& parameterSet, juce::Component& component) {
  // A holder without a value differs from one that holds an EmptyParameterSet, which is accepted
  // below.
  if (!parameterSet.has_value()) throw std::runtime_error("empty parameter set");
  // A new set type needs an apply overload and a place in this list; without the latter it ends as
  // unknown.
  const bool applied =
      applyHeld<TextButtonParameterSet, TextToggleParameterSet, TextFieldParameterSet, LabelParameterSet,
                SliderParameterSet, KnobParameterSet, MeterParameterSet, PanelParameterSet, ValueFieldParameterSet,
                DropDownMenuParameterSet, EmptyParameterSet>(parameterSet, component);
  if (!applied) throw std::runtime_error("unknown parameter set");
}

}  // namespace corvx::corvUI
