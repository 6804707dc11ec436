/*
 * Puts a test on both sides of a view: the code under test calls the interface, and the test reads
 * the public fields or calls a plain method that plays the user. Setters append to a vector
 * without comparing, so a repeated value still shows as a call. User methods go through an
 * OrderedListenerList and return once the listeners have run. The window, the screen notifier and
 * the text editor also hold a current value, which is updated before their listeners are called.
 */
#pragma once

// Recording stand-ins for the view interfaces. Each records the calls of its
// set operations in order, keeps its listeners in registration order and lets
// a test fire what the user would do. Like real views, a set operation never
// reaches the view's own listeners; the one exception is the window, whose
// setSize tells its listeners about a change of size before returning.
// Passing a `destroyed` flag lets a test see a view deleted by its owner.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kestrel/core/Views.h"
#include "kestrel/listeners/OrderedListenerList.h"

namespace corvx::kestrel::fakes {

// Sets the flag, when there is one, as the fake is deleted.
class DestructionFlag {
 public:
  // The pointer is kept, so the bool must outlive the fake; null means that nobody is watching.
  // The flag is only ever raised, so the test has to start it at false.
  explicit DestructionFlag(bool* destroyed) : destroyed(destroyed) {}
  // A copy would raise the same flag while the first object may still be alive. Deleting the copy
  // operations here makes the derived fakes non-copyable too.
  DestructionFlag(const DestructionFlag&) = delete;
  DestructionFlag& operator=(const DestructionFlag&) = delete;

 protected:
  ~DestructionFlag() {
    if (destroyed != nullptr) *destroyed = true;
  }

 private:
  bool* destroyed;
};

class FakeShowable final : public core::IShowable, private DestructionFlag {
 public:
  explicit FakeShowable(bool* destroyed = nullptr) : DestructionFlag(destroyed) {}

  std::vector<bool> visibleCalls;

  void setVisible(bool visible) override { visibleCalls.push_back(visible); }
};

class FakePositionable final : public core::IPositionable, private DestructionFlag {
 public:
  explicit FakePositionable(bool* destroyed = nullptr) : DestructionFlag(destroyed) {}

  std::vector<int> yCalls;

  void setY(int y) override { yCalls.push_back(y); }
};

class FakeResizable final : public core::IResizable, private DestructionFlag {
 public:
  explicit FakeResizable(bool* destroyed = nullptr) : DestructionFlag(destroyed) {}

  std::vector<core::Size> sizeCalls;

  void setSize(core::Size size) override { sizeCalls.push_back(size); }
};

class FakeScaleComponent final : public core::IScaleComponent, private DestructionFlag {
 public:
  explicit FakeScaleComponent(bool* destroyed = nullptr) : DestructionFlag(destroyed) {}

  std::vector<float> scaleCalls;

  void setScale(float scale) override { scaleCalls.push_back(scale); }
};

// The editor window. It keeps its size; setSize, like resizeByUser, tells the
// listeners only when the size changes, and before returning.
class FakeConstrainedResizeComponent final : public core::IConstrainedResizeComponent, private DestructionFlag {
 public:
  explicit FakeConstrainedResizeComponent(core::Size initialSize = {}, bool* destroyed = nullptr)
      : DestructionFlag(destroyed), size(initialSize) {}

  // The current size, not a record: setSize and resizeByUser both move it, but only setSize adds
  // to sizeCalls. A test can so tell a size the code asked for from one the user made.
  core::Size size;
  std::vector<float> aspectRatioCalls;
  std::vector<std::pair<core::Size, core::Size>> sizeLimitsCalls;
  std::vector<core::Size> sizeCalls;
  OrderedListenerList<Listener> listeners;

  // Ratio and limits are recorded but not applied, so resizeByUser can report a size outside the
  // last limits.
  void setFixedAspectRatio(float ratio) override { aspectRatioCalls.push_back(ratio); }
  void setSizeLimits(core::Size minimum, core::Size maximum) override {
    sizeLimitsCalls.emplace_back(minimum, maximum);
  }
  void setSize(core::Size newSize) override {
    // Recorded before resizeTo compares, so at 800 by 600 a call with 800 by 600 adds an entry
    // although no listener is called.
    sizeCalls.push_back(newSize);
    resizeTo(newSize);
  }
  void addListener(Listener* listener) override { listeners.add(listener); }
  void removeListener(Listener* listener) override { listeners.remove(listener); }

  // The user drags the corner, or the host resizes the window.
  void resizeByUser(core::Size newSize) { resizeTo(newSize); }

 private:
  void resizeTo(core::Size newSize) {
    // This check also ends feedback: a listener that answers componentResized by setting the very
    // size it was told stops here instead of starting another pass.
    if (newSize == size) return;
    // Stored before the pass, or the check above would not hold for nested calls. If a listener
    // sets a different size, a nested pass reports that one first, and listeners still waiting in
    // the outer pass then get the older size captured below.
    size = newSize;
    listeners.call([newSize](Listener& listener) { listener.componentResized(newSize); });
  }
};

class FakeScreenSizeChangeNotifier final : public core::IScreenSizeChangeNotifier, private DestructionFlag {
 public:
  explicit FakeScreenSizeChangeNotifier(core::Size initialScreenSize = {}, bool* destroyed = nullptr)
      : DestructionFlag(destroyed), screenSize(initialScreenSize) {}

  core::Size screenSize;
  OrderedListenerList<Listener> listeners;

  core::Size getScreenSize() const override { return screenSize; }
  void addListener(Listener* listener) override { listeners.add(listener); }
  void removeListener(Listener* listener) override { listeners.remove(listener); }

  // The usable area changes (the window moved to another display, say).
  void changeScreenSize(core::Size newSize) {
    // Stored first, so a listener that calls getScreenSize from its callback gets the size it was
    // told. There is no comparison: passing the held size notifies again.
    screenSize = newSize;
    listeners.call([newSize](Listener& listener) { listener.screenSizeChanged(newSize); });
  }
};

class FakeDropDownMenu final : public core::IDropDownMenu, private DestructionFlag {
 public:
  explicit FakeDropDownMenu(bool* destroyed = nullptr) : DestructionFlag(destroyed) {}

  std::vector<int32_t> selectedIndexCalls;
  std::vector<std::string> textCalls;

  void setSelectedIndex(int32_t index) override { selectedIndexCalls.push_back(index); }
  void setText(const std::string& text) override { textCalls.push_back(text); }
  OrderedListenerList<Listener> listeners;

  void addListener(Listener* listener) override { listeners.add(listener); }
  void removeListener(Listener* listener) override { listeners.remove(listener); }

  // Passes the index on unchecked, negative values included, and leaves selectedIndexCalls alone,
  // so that vector shows only what the code under test has set.
  void selectItem(int64_t itemIndex) {
    listeners.call([itemIndex](Listener& listener) { listener.itemSelected(itemIndex); });
  }
};

class FakeToggleButton final : public core::IToggleButton, private DestructionFlag {
 public:
  explicit FakeToggleButton(bool* destroyed = nullptr) : DestructionFlag(destroyed) {}

  std::vector<bool> toggleStateCalls;

  void setToggleState(bool on) override { toggleStateCalls.push_back(on); }
  OrderedListenerList<Listener> listeners;

  void addListener(Listener* listener) override { listeners.add(listener); }
  void removeListener(Listener* listener) override { listeners.remove(listener); }

  // Keeps no on or off state. A click is only announced, and a state that the code under test sets
  // in answer shows up in toggleStateCalls.
  void click() {
    listeners.call([](Listener& listener) { listener.buttonClicked(); });
  }
};

class FakeClickable final : public core::IClickable, private DestructionFlag {
 public:
  explicit FakeClickable(bool* destroyed = nullptr) : DestructionFlag(destroyed) {}

  OrderedListenerList<Listener> listeners;

  void addListener(Listener* listener) override { listeners.add(listener); }
  void removeListener(Listener* listener) override { listeners.remove(listener); }

  void press() {
    listeners.call([](Listener& listener) { listener.mouseDown(); });
  }
  void release() {
    listeners.call([](Listener& listener) { listener.mouseUp(); });
  }
};

class FakeButton final : public core::IButton, private DestructionFlag {
 public:
  explicit FakeButton(bool* destroyed = nullptr) : DestructionFlag(destroyed) {}

  OrderedListenerList<Listener> listeners;

  void addListener(Listener* listener) override { listeners.add(listener); }
  void removeListener(Listener* listener) override { listeners.remove(listener); }

  void click() {
    listeners.call([](Listener& listener) { listener.buttonClicked(); });
  }
};

class FakeTextEditor final : public core::ITextEditor, private DestructionFlag {
 public:
  explicit FakeTextEditor(bool* destroyed = nullptr) : DestructionFlag(destroyed) {}

  std::string text;
  std::vector<std::string> textCalls;

  void setText(const std::string& newText) override {
    textCalls.push_back(newText);
    text = newText;
  }
  std::string getText() const override { return text; }
  OrderedListenerList<Listener> listeners;

  void addListener(Listener* listener) override { listeners.add(listener); }
  void removeListener(Listener* listener) override { listeners.remove(listener); }

  // The user edits the text.
  void type(const std::string& newText) {
    text = newText;
    // Passes the member and not newText, so each listener gets the text as it stands at its turn:
    // if an earlier one calls setText, the later ones receive that replacement.
    listeners.call([this](Listener& listener) { listener.textChanged(text); });
  }
};

class FakeEnableable final : public core::IEnableable, private DestructionFlag {
 public:
  explicit FakeEnableable(bool* destroyed = nullptr) : DestructionFlag(destroyed) {}

  std::vector<bool> enabledCalls;

  void setEnabled(bool enabled) override { enabledCalls.push_back(enabled); }
};

class FakeUrlOpener final : public core::IUrlOpener, private DestructionFlag {
 public:
  explicit FakeUrlOpener(bool* destroyed = nullptr) : DestructionFlag(destroyed) {}

  // A count is enough, as openUrl takes no argument.
  int openUrlCalls = 0;

  void openUrl() override { ++openUrlCalls; }
};

}  // namespace corvx::kestrel::fakes
