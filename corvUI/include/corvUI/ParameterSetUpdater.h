#pragma once

#include <corvUI/IParameterSetUpdater.h>

namespace corvx::corvUI {

// Changes a live widget's appearance through its own setters, so that a
// layout tool need not build the widget again. Holds nothing: one updater
// serves any number of widgets.
class ParameterSetUpdater : public IParameterSetUpdater {
 public:
  // An empty holder: std::runtime_error "empty parameter set"; a holder of
  // anything but a parameter set: std::runtime_error "unknown parameter set";
  // a widget of another class than the set's: std::bad_cast. In each of these
  // cases the widget is left as it was. An EmptyParameterSet changes nothing.
  //
  //   TextButtonParameterSet   TextButton
  //   TextToggleParameterSet   internal::TextToggleBase (texts and font; shown
  //                            at the toggle's next repaint)
  //   TextFieldParameterSet    TextField
  //   LabelParameterSet        Label
  //   SliderParameterSet       Slider (Knob, LinearSlider, ValueField)
  //   KnobParameterSet         Knob
  //   MeterParameterSet        Meter
  //   PanelParameterSet        Panel
  //   ValueFieldParameterSet   ValueField
  //   DropDownMenuParameterSet DropDownMenu
  void update(const std::any& parameterSet, juce::Component& component) override;
};

}  // namespace corvx::corvUI
