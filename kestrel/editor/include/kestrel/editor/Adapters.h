#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <juce_gui_basics/juce_gui_basics.h>

#include "kestrel/core/Views.h"
#include "kestrel/editor/JuceRegistrations.h"
#include "kestrel/listeners/AddressOrderedListenerSet.h"
#include "kestrel/listeners/ListenerRegistration.h"
#include "kestrel/listeners/OrderedListenerList.h"

namespace corvx::corvUI {
class Meter;
}

// The kit's view interfaces over JUCE and corvUI widgets. Each adapter holds a
// plain reference to a widget that outlives it (the widget belongs to the
// main component or the overlay; the adapter to the presenter it is handed
// to). Message thread only.
namespace corvx::kestrel {

// The editor's view of one level meter, in dBFS.
class IMeter {
 public:
  virtual ~IMeter() = default;
  virtual void setLevel(float level) = 0;
  virtual void setPeak(float peak) = 0;
  virtual void setClipping(bool clipping) = 0;
};

// Hides the component as it is constructed: its presenter decides when it shows.
class ShowableComponent final : public core::IShowable {
 public:
  explicit ShowableComponent(juce::Component& component);

  void setVisible(bool visible) override;

 private:
  juce::Component& component;
};

class PositionableComponent final : public core::IPositionable {
 public:
  explicit PositionableComponent(juce::Component& component);

  void setY(int y) override;

 private:
  juce::Component& component;
};

class Resizable final : public core::IResizable {
 public:
  explicit Resizable(juce::Component& component);

  void setSize(core::Size size) override;

 private:
  juce::Component& component;
};

// Presses and releases on the component itself (not on its children).
class Clickable final : public core::IClickable, public juce::MouseListener {
 public:
  using Listener = core::IClickable::Listener;

  explicit Clickable(juce::Component& component);

  Clickable(const Clickable&) = delete;
  Clickable& operator=(const Clickable&) = delete;

  void addListener(Listener* listener) override;
  void removeListener(Listener* listener) override;

  void mouseDown(const juce::MouseEvent& event) override;
  void mouseUp(const juce::MouseEvent& event) override;

 private:
  juce::Component& component;
  OrderedListenerList<Listener> listeners;
  ListenerRegistration mouseRegistration = registerMouseListener(component, this);
};

// Clicks reach the listeners in ascending address order.
class ToggleButton final : public core::IToggleButton, public juce::Button::Listener {
 public:
  using Listener = core::IToggleButton::Listener;

  explicit ToggleButton(juce::Button& button);

  ToggleButton(const ToggleButton&) = delete;
  ToggleButton& operator=(const ToggleButton&) = delete;

  void setToggleState(bool on) override;
  void addListener(Listener* listener) override;
  void removeListener(Listener* listener) override;

  void buttonClicked(juce::Button* clicked) override;

 private:
  juce::Button& button;
  AddressOrderedListenerSet<Listener> listeners;
  ListenerRegistration buttonRegistration{button, static_cast<juce::Button::Listener*>(this)};
};

// Item indices are combo-box item identifiers minus one.
class DropDownMenu final : public core::IDropDownMenu, public juce::ComboBox::Listener {
 public:
  using Listener = core::IDropDownMenu::Listener;

  explicit DropDownMenu(juce::ComboBox& comboBox);

  DropDownMenu(const DropDownMenu&) = delete;
  DropDownMenu& operator=(const DropDownMenu&) = delete;

  void setSelectedIndex(int32_t index) override;
  // Selects the item with this text if there is one, else shows the text
  // with nothing selected.
  void setText(const std::string& text) override;
  void addListener(Listener* listener) override;
  void removeListener(Listener* listener) override;

  // Reports -1 when nothing is selected.
  void comboBoxChanged(juce::ComboBox* changed) override;

 private:
  juce::ComboBox& comboBox;
  OrderedListenerList<Listener> listeners;
  ListenerRegistration comboBoxRegistration{comboBox, static_cast<juce::ComboBox::Listener*>(this)};
};

// Shows -60 ... 0 dBFS, with no secondary bar.
class Meter final : public IMeter {
 public:
  static constexpr juce::uint32 clippingColour = 0xFFF51804;
  static constexpr juce::uint32 normalColour = 0xFF00FFFE;

  explicit Meter(corvUI::Meter& meter);

  void setLevel(float level) override;
  void setPeak(float peak) override;
  void setClipping(bool clipping) override;

 private:
  corvUI::Meter& meter;
};

}  // namespace corvx::kestrel
