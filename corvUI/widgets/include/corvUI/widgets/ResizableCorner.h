#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace corvx::corvUI {

// A resize grip drawn from the library's artwork instead of JUCE's grip lines;
// dragging is juce::ResizableCornerComponent's.
class ResizableCorner : public juce::ResizableCornerComponent {
 public:
  // constrainer may be null.
  ResizableCorner(juce::Component* componentToResize, juce::ComponentBoundsConstrainer* constrainer);
  ~ResizableCorner() override;

  void paint(juce::Graphics& g) override;
  // Insets the grip by a tenth of the corner's width on every side. A size
  // that leaves no area keeps the previous placement.
  void resized() override;

 private:
  const std::unique_ptr<juce::Drawable> drawable;
};

}  // namespace corvx::corvUI
