#pragma once

#include <corvUI/IParameterSetUpdater.h>
#include <corvUI/core/ComponentDescription.h>
#include <corvUI/core/IComponentManager.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace corvx::corvUI {

// Layout text into a component manager, and component descriptions into live
// widgets.
class IComponentFactory {
 public:
  virtual ~IComponentFactory() = default;
  virtual std::unique_ptr<core::IComponentManager> createComponentManager(const std::string& layoutText) = 0;
  virtual std::unique_ptr<juce::Component> createComponent(const core::ComponentDescription& description) = 0;
  virtual std::unique_ptr<IParameterSetUpdater> createParameterSetUpdater() = 0;
};

}  // namespace corvx::corvUI
