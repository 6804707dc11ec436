#pragma once

#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "kestrel/core/IBoolValue.h"
#include "kestrel/core/IPresenter.h"
#include "kestrel/core/Services.h"
#include "kestrel/core/Values.h"

namespace corvx::kestrel {

class OverlaysVisibilityStateBundle final : public core::IOverlaysVisibilityStateBundle {
 public:
  core::IBoolValue& getWarningOverlayVisibility() override;

 private:
  BoolValue warningOverlayVisible;
};

// The notice that covers the editor while processing is not supported, built
// from the embedded layout "WarningOverlayDesign.xml". It shows exactly while
// `visible` is true, which must outlive it. Layout errors pass out of the
// constructor.
class WarningOverlayComponent final : public juce::Component {
 public:
  explicit WarningOverlayComponent(core::IBoolValue& visible);

  WarningOverlayComponent(const WarningOverlayComponent&) = delete;
  WarningOverlayComponent& operator=(const WarningOverlayComponent&) = delete;

  void paint(juce::Graphics& g) override;

 private:
  std::vector<std::unique_ptr<juce::Component>> components;
  std::vector<std::unique_ptr<core::IPresenter>> presenters;
  juce::Colour colour;
};

}  // namespace corvx::kestrel
