/*
 * Keeps one layout in memory: a vector of components, a canvas, three options and an optional
 * index that marks the selected component. Operations on the selected component go through that
 * index. Apart from the silent and numeric options, changes are passed on to the registered
 * listeners synchronously, on the calling thread. There is no locking, so callers must not use one
 * manager from several threads at once.
 */
#pragma once

#include <corvUI/core/IComponentManager.h>

#include <set>

namespace corvx::corvUI::core {

class ComponentManager : public IComponentManager {
 public:
  ComponentManager() = default;

  const std::vector<ComponentDescription>& getComponents() const override;
  const Canvas& getCanvas() const override;
  void addComponent(const ComponentDescription& description) override;
  void setSelectedComponentName(const std::string& name) override;
  void setComponentVisible(const std::string& uuid, bool visible) override;
  void setSelectedComponentBounds(const Bounds& bounds) override;
  void setSelectedComponentParameterSet(std::any parameterSet) override;
  void removeSelectedComponent() override;
  void clear() override;
  void setSelection(std::optional<std::size_t> index) override;
  void selectComponent(const std::string& uuid) override;
  void duplicateSelectedComponent() override;
  bool getNotifyingOption() const override;
  void setNotifyingOption(bool flag) override;
  bool getSilentOption() const override;
  void setSilentOption(bool flag) override;
  float getNumericOption() const override;
  void setNumericOption(float value) override;
  void bringSelectedComponentToFront() override;
  void sendSelectedComponentToBack() override;
  ComponentDescription* getSelectedComponent() override;
  std::optional<std::size_t> getSelection() const override;
  void setCanvas(const Canvas& canvas) override;
  void addListener(Listener* listener) override;
  void removeListener(Listener* listener) override;

 private:
  std::vector<ComponentDescription> components;
  // Not owned: a listener has to be removed before it is destroyed. Adding the same pointer twice
  // still gives one call per event.
  std::set<Listener*> listeners;
  Canvas canvas;
  // Position in components, empty when nothing is selected; it has to follow a component that is
  // moved.
  std::optional<std::size_t> selection;
  bool notifyingOption{false};
  bool silentOption{true};
  float numericOption{0.0f};
};

// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" of 128 random bits, lower-case hex.
std::string makeComponentUuid();

}  // namespace corvx::corvUI::core
