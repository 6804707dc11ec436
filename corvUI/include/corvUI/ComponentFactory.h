#pragma once

#include <corvUI/IComponentFactory.h>

#include <any>

namespace corvx::corvUI {

// Builds every one of the library's 35 component types by its layout name.
// Holds nothing: make one where it is needed, copy it, use it for any number
// of calls. Message thread only.
class ComponentFactory : public IComponentFactory {
 public:
  // A manager filled from the layout text; whatever the layout read throws
  // passes through unchanged.
  std::unique_ptr<core::IComponentManager> createComponentManager(const std::string& layoutText) override;

  // The widget of the description's type, configured from its parameter set,
  // at its bounds, shown or hidden as it says, with the uuid as its component
  // identifier (the name stays empty). An unknown type name:
  // std::runtime_error "ComponentFactory: unknown type"; a type that needs a
  // parameter set but gets an empty holder or one of another kind:
  // std::bad_any_cast. Types that need no set ignore whatever the holder has.
  std::unique_ptr<juce::Component> createComponent(const core::ComponentDescription& description) override;

  std::unique_ptr<IParameterSetUpdater> createParameterSetUpdater() override;

 private:
  static std::unique_ptr<juce::Component> createComponentByType(const std::string& typeName,
                                                                const std::any& parameterSet);
};

}  // namespace corvx::corvUI
