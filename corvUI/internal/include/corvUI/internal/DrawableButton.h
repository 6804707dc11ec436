#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace corvx::corvUI::internal {

// An icon button that owns its look-and-feel L, which draws every state; the
// button itself holds no images.
template <typename L>
class DrawableButton : public juce::DrawableButton {
 public:
  DrawableButton() : juce::DrawableButton({}, juce::DrawableButton::ImageFitted), lookAndFeel(std::make_unique<L>()) {
    setLookAndFeel(lookAndFeel.get());
  }

  // Detached here, before the member is deleted, so that the button never
  // refers to a destroyed look-and-feel.
  ~DrawableButton() override { setLookAndFeel(nullptr); }

 private:
  const std::unique_ptr<L> lookAndFeel;
};

}  // namespace corvx::corvUI::internal
