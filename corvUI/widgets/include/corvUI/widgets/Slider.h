#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

namespace corvx::corvUI {

// The value box of the library's sliders. It lets every mouse event through to
// the slider behind it, so dragging on the number moves the control and the
// slider decides when the editor opens. The editor accepts only "-.0123456789"
// and starts from the value in the slider's own units, all selected.
class DraggableLabel : public juce::Label {
 public:
  DraggableLabel(float fontHeight, std::uint64_t decimalCount, juce::Slider& slider);

  void setDecimalCount(std::uint64_t count);
  void setNumberOfDigits(std::uint64_t count);
  // With kilo units the editor shows the value with numberOfDigits
  // significant digits (1500, not 1.50k), else with decimalCount decimals.
  void enableKiloUnits();
  void disableKiloUnits();

  std::uint64_t getDecimalCount() const { return decimalCount; }
  std::uint64_t getNumberOfDigits() const { return numberOfDigits; }
  bool isShowingKiloUnits() const { return showKiloUnits; }

 private:
  juce::String editorText() const;

  std::uint64_t decimalCount;
  std::uint64_t numberOfDigits{3};
  bool showKiloUnits{false};
  juce::Slider& slider;
};

// What the value box and the value bar of Knob, LinearSlider and ValueField
// look like. The fields are public so that the owning slider's setters change
// them in place.
class SliderLookAndFeel : public juce::LookAndFeel_V4 {
 public:
  SliderLookAndFeel(float fontBodyHeight, float fillbarThickness, std::uint64_t decimalCount);

  // A new DraggableLabel, remembered as textBox; the slider owns it.
  juce::Label* createSliderTextBox(juce::Slider& slider) override;

  virtual void setBackgroundColour(juce::Colour colour);
  virtual void setTextColour(juce::Colour colour);
  virtual void setSegmentCount(std::uint64_t count);

  // fontBodyHeight, or the default of the control's parameter set when it is
  // not a finite number.
  float usableFontHeight() const;
  // fillbarThickness within 0 to 100, the default 3 when it is not a finite
  // number: beyond that a bar would reach coordinates that drawing cannot
  // represent.
  float usableFillbarThickness() const;

  float fontBodyHeight;
  float fillbarThickness;
  std::uint64_t decimalCount;
  // The box made last. The slider deletes and remakes its box whenever its
  // look-and-feel, style or colours change, so this may go null.
  juce::Component::SafePointer<DraggableLabel> textBox;
  juce::Colour color1;
  juce::Colour color2;

 protected:
  SliderLookAndFeel(float fontBodyHeight, float fillbarThickness, std::uint64_t decimalCount, float defaultFontHeight);

 private:
  const float defaultFontHeight;
};

// The base of Knob, LinearSlider and ValueField. It owns the look-and-feel that
// the derived control installs; value texts come from its own formatting, never
// from a textFromValueFunction or valueFromTextFunction.
class Slider : public juce::Slider {
 public:
  explicit Slider(std::unique_ptr<SliderLookAndFeel> lookAndFeel);
  ~Slider() override;

  // Inside the look-and-feel's text box it opens the value editor; elsewhere it
  // returns to the double-click value.
  void mouseDoubleClick(const juce::MouseEvent& event) override;
  // The leading number of the text, 0 when there is none.
  double getValueFromText(const juce::String& text) override;
  // The value with the look-and-feel's decimalCount decimals.
  juce::String getTextFromValue(double value) override;

  // Does nothing here; the value field shows its value in this colour.
  virtual void setTextColour(juce::Colour colour);

  void setDecimalCount(std::uint64_t count);
  void setFontHeight(float height);
  void setFillbarThickness(float thickness);
  void setColours(juce::Colour color1, juce::Colour color2);
  // Shows at the next repaint.
  void setBackgroundColour(juce::Colour colour);

 protected:
  SliderLookAndFeel& sliderLookAndFeel() const { return *lookAndFeel; }

 private:
  const std::unique_ptr<SliderLookAndFeel> lookAndFeel;
};

}  // namespace corvx::corvUI
