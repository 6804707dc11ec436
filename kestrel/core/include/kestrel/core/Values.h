#pragma once

#include <functional>
#include <set>
#include <string>

#include "kestrel/core/IBoolValue.h"
#include "kestrel/core/IFloatValue.h"
#include "kestrel/core/IStringValue.h"
#include "kestrel/listeners/AddressOrderedListenerSet.h"
#include "kestrel/listeners/OrderedListenerList.h"

namespace corvx::kestrel {

// Notifies on every set, also of the value it already holds.
class FloatValue final : public core::IFloatValue {
 public:
  // Bound: every read and write goes to the caller's variable, which outlives
  // the value.
  // Taken by pointer so that a float argument can never bind by accident.
  explicit FloatValue(float* variable);
  // With its own storage.
  explicit FloatValue(float initialValue);

  FloatValue(const FloatValue&) = delete;
  FloatValue& operator=(const FloatValue&) = delete;

  void setValue(float newValue) override;
  float getValue() const override;
  void addListener(Listener* listener) override;
  void removeListener(Listener* listener) override;

 private:
  float ownValue;
  float* value;
  OrderedListenerList<Listener> listeners;
};

// Notifies only on a change, in ascending order of listener address.
class BoolValue final : public core::IBoolValue {
 public:
  BoolValue();
  // Bound to the caller's variable, which outlives the value.
  explicit BoolValue(bool* variable);

  BoolValue(const BoolValue&) = delete;
  BoolValue& operator=(const BoolValue&) = delete;

  bool getValue() const override;
  void setValue(bool newValue) override;
  void addListener(Listener* listener) override;
  void removeListener(Listener* listener) override;

 private:
  bool ownValue = false;
  bool* value;
  AddressOrderedListenerSet<Listener> listeners;
};

// Notifies only on a change, in registration order.
class StringValue final : public core::IStringValue {
 public:
  StringValue();

  StringValue(const StringValue&) = delete;
  StringValue& operator=(const StringValue&) = delete;

  const std::string& getValue() const override;
  void setValue(const std::string& newValue) override;
  void addListener(Listener* listener) override;
  void removeListener(Listener* listener) override;

 private:
  std::string ownValue;
  std::string* value;
  OrderedListenerList<Listener> listeners;
};

}  // namespace corvx::kestrel
