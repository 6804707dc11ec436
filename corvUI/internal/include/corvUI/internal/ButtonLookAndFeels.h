#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace corvx::corvUI::internal {

// The pressed look wins over the hover look, which wins over the normal one.
template <typename T>
const T& pickForState(const T& normal, const T& hover, const T& click, bool highlighted, bool down) {
  if (down) return click;
  return highlighted ? hover : normal;
}

// The six colours of the toggles that tint their shape by state; the power
// toggle and the outlined text toggle share the same values.
struct ToggleStateColours {
  juce::Colour onColour{0xff00fffe};
  juce::Colour onHoverColour{0xff8cfffe};
  juce::Colour onClickColour{0xff00cccb};
  juce::Colour offColour{0xff42464c};
  juce::Colour offHoverColour{0xff686e77};
  juce::Colour offClickColour{0xff35383d};

  juce::Colour forState(bool on, bool highlighted, bool down) const {
    return on ? pickForState(onColour, onHoverColour, onClickColour, highlighted, down)
              : pickForState(offColour, offHoverColour, offClickColour, highlighted, down);
  }
};

// An icon button drawn entirely from three SVG texts (normal, hover, click),
// each drawing placed over the whole button.
class IconButtonLookAndFeel : public juce::LookAndFeel_V4 {
 public:
  IconButtonLookAndFeel(const char* normalSvg, const char* hoverSvg, const char* clickSvg,
                        juce::RectanglePlacement placement);

  void drawDrawableButton(juce::Graphics& g, juce::DrawableButton& button, bool highlighted, bool down) override;

 private:
  const std::unique_ptr<juce::Drawable> normalDrawable;
  const std::unique_ptr<juce::Drawable> hoverDrawable;
  const std::unique_ptr<juce::Drawable> clickDrawable;
  const juce::RectanglePlacement placement;
};

// The icon buttons' look-and-feels differ only in their drawings and placement;
// each is its own class so that every button type names its look.
class CogButtonLookAndFeel : public IconButtonLookAndFeel {
 public:
  CogButtonLookAndFeel();
};

class CrossButtonLookAndFeel : public IconButtonLookAndFeel {
 public:
  CrossButtonLookAndFeel();
};

class IconLinkButtonLookAndFeel : public IconButtonLookAndFeel {
 public:
  IconLinkButtonLookAndFeel();
};

class LeftArrowButtonLookAndFeel : public IconButtonLookAndFeel {
 public:
  LeftArrowButtonLookAndFeel();
};

class RightArrowButtonLookAndFeel : public IconButtonLookAndFeel {
 public:
  RightArrowButtonLookAndFeel();
};

// Stretched rather than filled: its plate must cover the button exactly.
class MusicNoteButtonLookAndFeel : public IconButtonLookAndFeel {
 public:
  MusicNoteButtonLookAndFeel();
};

// A check box that fills the whole component, whatever its aspect ratio.
class CheckBoxLookAndFeel : public juce::LookAndFeel_V4 {
 public:
  CheckBoxLookAndFeel();

  void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down) override;
  // Ignores the position, size, enabled, highlighted and down arguments: the box
  // is always the component's whole area less a small margin.
  void drawTickBox(juce::Graphics& g, juce::Component& component, float x, float y, float width, float height,
                   bool ticked, bool enabled, bool highlighted, bool down) override;

 private:
  const std::unique_ptr<juce::Drawable> checkDrawable;
};

// A triangle pointing up while on and down while off, each with hover and
// click looks.
class DisclosureTriangleLookAndFeel : public juce::LookAndFeel_V4 {
 public:
  DisclosureTriangleLookAndFeel();

  void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down) override;

 private:
  const std::unique_ptr<juce::Drawable> upDrawable;
  const std::unique_ptr<juce::Drawable> upHoverDrawable;
  const std::unique_ptr<juce::Drawable> upClickDrawable;
  const std::unique_ptr<juce::Drawable> downDrawable;
  const std::unique_ptr<juce::Drawable> downHoverDrawable;
  const std::unique_ptr<juce::Drawable> downClickDrawable;
};

// A left-rounded plate tinted by state, with the power symbol in its middle.
class PowerButtonLookAndFeel : public juce::LookAndFeel_V4 {
 public:
  PowerButtonLookAndFeel();

  void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down) override;

 private:
  const std::unique_ptr<juce::Drawable> onDrawable;
  const std::unique_ptr<juce::Drawable> offDrawable;
  const ToggleStateColours colours;
};

}  // namespace corvx::corvUI::internal
