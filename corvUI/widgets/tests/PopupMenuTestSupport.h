#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace corvx::corvUI::testsupport {

// With no display JUCE has no screen to place a pop-up menu on; this gives it
// one for its lifetime.
class ScopedScreen {
 public:
  ScopedScreen() {
    juce::Displays::Display screen{};
    screen.isMain = true;
    screen.totalArea = screen.userArea = {0, 0, 1000, 1000};
    screen.scale = 1.0;
    screen.dpi = 96.0;
    displays().displays.add(screen);
  }
  ~ScopedScreen() { displays().displays.clear(); }
  ScopedScreen(const ScopedScreen&) = delete;
  ScopedScreen& operator=(const ScopedScreen&) = delete;

 private:
  static juce::Displays& displays() { return const_cast<juce::Displays&>(juce::Desktop::getInstance().getDisplays()); }
};

// A left-button press on the component at (x, y): a combo box then marks its
// pop-up as open and would show it on the next message.
inline void pressMouse(juce::Component& component, float x, float y) {
  const auto now = juce::Time::getCurrentTime();
  const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {x, y},
                               juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                               juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                               juce::MouseInputSource::defaultTiltY, &component, &component, now, {x, y}, now, 1,
                               false);
  component.mouseDown(event);
}

// Calls back when the component is hidden.
class HideWatcher : private juce::ComponentListener {
 public:
  HideWatcher(juce::Component& watched, std::function<void()> onHidden)
      : component(&watched), callback(std::move(onHidden)) {
    component->addComponentListener(this);
  }
  ~HideWatcher() override {
    if (component != nullptr) component->removeComponentListener(this);
  }

 private:
  void componentVisibilityChanged(juce::Component& c) override {
    if (!c.isVisible()) callback();
  }

  juce::Component::SafePointer<juce::Component> component;
  std::function<void()> callback;
};

// JUCE deletes a dismissed menu window on the next message, which these tests
// never dispatch; this does it at once.
inline void deleteDismissedMenus() {
  struct Access : juce::ModalComponentManager {
    static void flush() { (juce::ModalComponentManager::getInstance()->*&Access::handleAsyncUpdate)(); }
  };
  Access::flush();
}

// Shows the box's items as a pop-up menu window inside `parent`, drawn with the
// box's look-and-feel and options, as the box itself shows them on a screen;
// returns that window.
inline juce::Component* openMenuWindow(juce::ComboBox& box, juce::Component& parent) {
  auto& label = *dynamic_cast<juce::Label*>(box.getChildComponent(0));
  auto menu = *box.getRootMenu();
  menu.setLookAndFeel(&box.getLookAndFeel());
  const auto before = parent.getNumChildComponents();
  menu.showMenuAsync(box.getLookAndFeel().getOptionsForComboBoxPopupMenu(box, label).withParentComponent(&parent));
  return parent.getNumChildComponents() > before ? parent.getChildComponent(before) : nullptr;
}

}  // namespace corvx::corvUI::testsupport
