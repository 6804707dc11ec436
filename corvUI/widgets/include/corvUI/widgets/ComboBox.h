#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace corvx::corvUI {

// A dark selection box with a tick icon in a square at its left and a pop-up
// list that opens upwards. Its layout follows the height it was last painted
// at: the label gets no height before the first paint.
class ComboBox : public juce::ComboBox {
 public:
  ComboBox(const juce::String& componentName, const juce::Font& font);
  // Closes an open pop-up first: it draws with this box's look-and-feel.
  ~ComboBox() override;

 private:
  std::unique_ptr<juce::LookAndFeel> lookAndFeel;
};

}  // namespace corvx::corvUI
