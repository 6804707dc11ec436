#pragma once

#include <corvUI/internal/TextToggleLookAndFeels.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <type_traits>

namespace corvx::corvUI::internal {

// A toggle (clicking flips its state) that owns its look-and-feel L.
template <typename L>
class ToggleButton : public juce::ToggleButton {
 public:
  ToggleButton() : lookAndFeel(std::make_unique<L>()) { setLookAndFeel(lookAndFeel.get()); }

  // Detached here, before the member is deleted, so that the button never
  // refers to a destroyed look-and-feel.
  ~ToggleButton() override { setLookAndFeel(nullptr); }

 private:
  const std::unique_ptr<L> lookAndFeel;
};

// A toggle that shows an on-text and an off-text. Whoever changes the texts or
// the font of a live toggle reaches them through lookAndFeel.
class TextToggleBase : public juce::ToggleButton {
 public:
  explicit TextToggleBase(std::unique_ptr<TextToggleLookAndFeelBase> ownLookAndFeel);
  ~TextToggleBase() override;

  const std::unique_ptr<TextToggleLookAndFeelBase> lookAndFeel;
};

template <typename L>
class TextToggle : public TextToggleBase {
  static_assert(std::is_base_of_v<TextToggleLookAndFeelBase, L>, "L must be a text-toggle look-and-feel");

 public:
  TextToggle(const juce::String& onText, const juce::String& offText, const juce::Font& font)
      : TextToggleBase(std::make_unique<L>(onText, offText, font)) {}
};

}  // namespace corvx::corvUI::internal
