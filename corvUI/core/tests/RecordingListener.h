/*
 * A test listener that turns manager callbacks into lines of text, so that a test can compare the
 * exact sequence of notifications with a list of strings. Lines pile up until take hands them
 * over. It does not register itself; the test adds it to the manager.
 */
#pragma once

#include <corvUI/core/IComponentManager.h>

#include <string>
#include <utility>
#include <vector>

namespace corvx::corvUI::core::test_support {

// Records every notification as one line, with the manager's state at the
// time of the call where that matters.
class RecordingListener : public IComponentManager::Listener {
 public:
  explicit RecordingListener(IComponentManager& manager) : manager(manager) {}

  void selectionChanged() override {
    // The index is queried during the callback, so the line proves that the manager had stored the
    // new selection before notifying.
    const auto selection = manager.getSelection();
    events.push_back("selectionChanged " + (selection ? std::to_string(*selection) : std::string("none")));
  }
  void componentsCleared() override { events.push_back("componentsCleared"); }
  void componentAdded(const ComponentDescription& d) override { events.push_back("componentAdded " + d.uuid); }
  void componentRemoved(const std::string& uuid) override { events.push_back("componentRemoved " + uuid); }
  void componentChanged(const ComponentDescription& d) override {
    events.push_back("componentChanged " + d.uuid + " " + d.name);
  }
  void componentBroughtToFront(const ComponentDescription& d) override {
    events.push_back("componentBroughtToFront " + d.uuid);
  }
  void componentSentToBack(const ComponentDescription& d) override {
    events.push_back("componentSentToBack " + d.uuid);
  }
  void canvasChanged() override { events.push_back("canvasChanged"); }
  void componentVisibilityChanged(const std::string& uuid, bool visible) override {
    events.push_back("componentVisibilityChanged " + uuid + (visible ? " 1" : " 0"));
  }
  void notifyingOptionChanged(bool flag) override {
    events.push_back(std::string("notifyingOptionChanged ") + (flag ? "1" : "0"));
  }

  // Returns the lines since the previous call and leaves the record empty, so each check starts
  // afresh.
  std::vector<std::string> take() { return std::exchange(events, {}); }

 private:
  IComponentManager& manager;
  std::vector<std::string> events;
};

}  // namespace corvx::corvUI::core::test_support
