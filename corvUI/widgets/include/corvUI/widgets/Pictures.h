#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace corvx::corvUI {

// A component that is nothing but one drawing, stretched independently in x
// and y to fill it exactly.
class Picture : public juce::Component {
 public:
  // A null drawing paints nothing.
  explicit Picture(std::unique_ptr<juce::Drawable> drawing);
  ~Picture() override;

  void paint(juce::Graphics& g) override;

 private:
  const std::unique_ptr<juce::Drawable> drawable;
};

// Filter icons and logos behave alike but are separate families, so that one
// is never taken for the other.
class FilterIcon : public Picture {
 public:
  using Picture::Picture;
};

class LowShelfFilterIcon : public FilterIcon {
 public:
  LowShelfFilterIcon();
};

class BellFilterIcon : public FilterIcon {
 public:
  BellFilterIcon();
};

class HighShelfFilterIcon : public FilterIcon {
 public:
  HighShelfFilterIcon();
};

class Logo : public Picture {
 public:
  using Picture::Picture;
};

class CorvanePictureLogo : public Logo {
 public:
  CorvanePictureLogo();
};

class CorvaneTextLogo : public Logo {
 public:
  CorvaneTextLogo();
};

class VelmoraLogo : public Logo {
 public:
  VelmoraLogo();
};

class VelmoraMicroLogo : public Logo {
 public:
  VelmoraMicroLogo();
};

class OrvoLogo : public Logo {
 public:
  OrvoLogo();
};

}  // namespace corvx::corvUI
