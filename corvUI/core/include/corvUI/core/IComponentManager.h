/*
 * Separates reading a layout from editing it: the reader part exposes the components and the
 * canvas, the manager part adds changes, selection, options and listeners. Apart from visibility,
 * which is set by uuid, edits of a single component go to the current selection, so a caller
 * selects first and edits afterwards.
 */
#pragma once

#include <corvUI/core/ComponentDescription.h>

#include <any>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace corvx::corvUI::core {

// Both results are references into the model, so a caller that needs the data beyond the next edit
// has to copy it.
class IComponentReader {
 public:
  virtual ~IComponentReader() = default;
  virtual const std::vector<ComponentDescription>& getComponents() const = 0;
  virtual const Canvas& getCanvas() const = 0;
};

// The editable model of one layout document, with the layout tool's
// selection and options.
class IComponentManager : public IComponentReader {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    // Carries no index; a listener asks the manager for the current selection.
    virtual void selectionChanged() = 0;
    virtual void componentsCleared() = 0;
    virtual void componentAdded(const ComponentDescription& description) = 0;
    virtual void componentRemoved(const std::string& uuid) = 0;
    virtual void componentChanged(const ComponentDescription& description) = 0;
    virtual void componentBroughtToFront(const ComponentDescription& description) = 0;
    virtual void componentSentToBack(const ComponentDescription& description) = 0;
    virtual void canvasChanged() = 0;
    virtual void componentVisibilityChanged(const std::string& uuid, bool visible) = 0;
    virtual void notifyingOptionChanged(bool flag) = 0;
  };

  virtual void addComponent(const ComponentDescription& description) = 0;
  virtual void setSelectedComponentName(const std::string& name) = 0;
  virtual void setComponentVisible(const std::string& uuid, bool visible) = 0;
  virtual void setSelectedComponentBounds(const Bounds& bounds) = 0;
  virtual void setSelectedComponentParameterSet(std::any parameterSet) = 0;
  virtual void removeSelectedComponent() = 0;
  virtual void clear() = 0;
  // An empty optional clears the selection.
  virtual void setSelection(std::optional<std::size_t> index) = 0;
  virtual void selectComponent(const std::string& uuid) = 0;
  virtual void duplicateSelectedComponent() = 0;
  virtual bool getNotifyingOption() const = 0;
  virtual void setNotifyingOption(bool flag) = 0;
  virtual bool getSilentOption() const = 0;
  virtual void setSilentOption(bool flag) = 0;
  virtual float getNumericOption() const = 0;
  virtual void setNumericOption(float value) = 0;
  virtual void bringSelectedComponentToFront() = 0;
  virtual void sendSelectedComponentToBack() = 0;
  // Null when nothing is selected. The pointer leads into the manager's list, so adding or
  // removing components can invalidate it, and writing through it tells no listener.
  virtual ComponentDescription* getSelectedComponent() = 0;
  virtual std::optional<std::size_t> getSelection() const = 0;
  virtual void setCanvas(const Canvas& canvas) = 0;
  virtual void addListener(Listener* listener) = 0;
  virtual void removeListener(Listener* listener) = 0;
};

}  // namespace corvx::corvUI::core
