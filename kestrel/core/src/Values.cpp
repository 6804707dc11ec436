/*
 * Observable float, bool and string values that read and write through a pointer, either to a
 * variable supplied by the caller or to their own storage. A write through setValue notifies the
 * listeners, for FloatValue on each set and for the other two on a real change. A bound variable
 * changed from outside is seen by getValue, but without a notification.
 */
#include "kestrel/core/Values.h"

namespace corvx::kestrel {

// `variable` must not be null and must outlive this object, as reads and writes go straight to it.
FloatValue::FloatValue(float* variable) : ownValue(0.0f), value(variable) {}

FloatValue::FloatValue(float initialValue) : ownValue(initialValue), value(&ownValue) {}

void FloatValue::setValue(float newValue) {
  *value = newValue;
  // Each listener gets the value held when it is called: a listener may set
  // the value again, and the later ones then see the newest.
  listeners.call([this](Listener& listener) { listener.valueChanged(*value); });
}

float FloatValue::getValue() const { return *value; }

void FloatValue::addListener(Listener* listener) { listeners.add(listener); }

void FloatValue::removeListener(Listener* listener) { listeners.remove(listener); }

BoolValue::BoolValue() : value(&ownValue) {}

BoolValue::BoolValue(bool* variable) : value(variable) {}

bool BoolValue::getValue() const { return *value; }

void BoolValue::setValue(bool newValue) {
  // Ends the round when two bindings write the same state back to each other.
  if (newValue == *value) return;
  *value = newValue;
  listeners.call([this](Listener& listener) { listener.valueChanged(*value); });
}

void BoolValue::addListener(Listener* listener) { listeners.add(listener); }

void BoolValue::removeListener(Listener* listener) { listeners.remove(listener); }

StringValue::StringValue() : value(&ownValue) {}

const std::string& StringValue::getValue() const { return *value; }

void StringValue::setValue(const std::string& newValue) {
  if (newValue == *value) return;
  *value = newValue;
  listeners.call([this](Listener& listener) { listener.valueChanged(*value); });
}

void StringValue::addListener(Listener* listener) { listeners.add(listener); }

void StringValue::removeListener(Listener* listener) { listeners.remove(listener); }

}  // namespace corvx::kestrel
