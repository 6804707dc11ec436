#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <any>

namespace corvx::corvUI {

// Applies a parameter set again to a widget that already exists.
class IParameterSetUpdater {
 public:
  virtual ~IParameterSetUpdater() = default;
  virtual void update(const std::any& parameterSet, juce::Component& component) = 0;
};

}  // namespace corvx::corvUI
