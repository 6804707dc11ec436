/*
 * Puts JUCE and corvUI widgets behind small interfaces, so that their users need not know the
 * widget. Calls go straight down to a widget the adapter refers to but does not own, so the widget
 * must outlive it. Widget callbacks travel the other way, to the listeners the adapter keeps.
 * Button and combo box state is written without notification, so a value shown by the program does
 * not come back as a user action.
 */
#include "kestrel/editor/Adapters.h"

#include <limits>

#include <corvUI/widgets/Meter.h>

namespace corvx::kestrel {

// Hides the component at once, whatever it showed before; it appears with the first
// setVisible(true).
ShowableComponent::ShowableComponent(juce::Component& component) : component(component) { component.setVisible(false); }

void ShowableComponent::setVisible(bool visible) { component.setVisible(visible); }

PositionableComponent::PositionableComponent(juce::Component& component) : component(component) {}

void PositionableComponent::setY(int y) {
  component.setBounds(component.getX(), y, component.getWidth(), component.getHeight());
}

Resizable::Resizable(juce::Component& component) : component(component) {}

void Resizable::setSize(core::Size size) {
  component.setBounds(component.getX(), component.getY(), size.width, size.height);
}

Clickable::Clickable(juce::Component& component) : component(component) {}

void Clickable::addListener(Listener* listener) { listeners.add(listener); }

void Clickable::removeListener(Listener* listener) { listeners.remove(listener); }

void Clickable::mouseDown(const juce::MouseEvent&) {
  listeners.call([](Listener& listener) { listener.mouseDown(); });
}

void Clickable::mouseUp(const juce::MouseEvent&) {
  listeners.call([](Listener& listener) { listener.mouseUp(); });
}

ToggleButton::ToggleButton(juce::Button& button) : button(button) {}

void ToggleButton::setToggleState(bool on) { button.setToggleState(on, juce::dontSendNotification); }

void ToggleButton::addListener(Listener* listener) { listeners.add(listener); }

void ToggleButton::removeListener(Listener* listener) { listeners.remove(listener); }

void ToggleButton::buttonClicked(juce::Button*) {
  listeners.call([](Listener& listener) { listener.buttonClicked(); });
}

DropDownMenu::DropDownMenu(juce::ComboBox& comboBox) : comboBox(comboBox) {}

// Item identifiers are the index plus one, because JUCE reserves 0 for "nothing selected": index 2
// selects identifier 3, and -1 gives 0, which clears the selection.
void DropDownMenu::setSelectedIndex(int32_t index) {
  // Computed in 64 bits: the largest index has no item identifier in int.
  const auto id = static_cast<int64_t>(index) + 1;
  comboBox.setSelectedId(id > std::numeric_limits<int>::max() ? 0 : static_cast<int>(id), juce::dontSendNotification);
}

// The text is read as UTF-8 up to its first null character. JUCE selects an item with exactly this
// text if there is one, and otherwise shows the text with no item selected.
void DropDownMenu::setText(const std::string& text) {
  comboBox.setText(juce::String::fromUTF8(text.c_str()), juce::dontSendNotification);
}

void DropDownMenu::addListener(Listener* listener) { listeners.add(listener); }

void DropDownMenu::removeListener(Listener* listener) { listeners.remove(listener); }

void DropDownMenu::comboBoxChanged(juce::ComboBox*) {
  // Reverses setSelectedIndex: identifier 3 is reported as 2. With nothing selected the identifier
  // is 0, so listeners must be ready for -1.
  const int64_t itemIndex = static_cast<int64_t>(comboBox.getSelectedId()) - 1;
  listeners.call([itemIndex](Listener& listener) { listener.itemSelected(itemIndex); });
}

Meter::Meter(corvUI::Meter& meter) : meter(meter) {
  meter.setSecondaryLevel(0.0f);
  meter.setRange(-60.0f, 0.0f);
}

void Meter::setLevel(float level) { meter.setLevel(level); }

void Meter::setPeak(float peak) { meter.setPeakLevel(peak); }

// Nothing is latched here: the clipping colour lasts until the next call with false.
void Meter::setClipping(bool clipping) {
  meter.setIndicatorColour(juce::Colour(clipping ? clippingColour : normalColour));
}

}  // namespace corvx::kestrel
