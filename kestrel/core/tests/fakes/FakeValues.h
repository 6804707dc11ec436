#pragma once

// The real observable values, wrapped so that a test can see which listeners
// are registered (what a binder listens to, and that it leaves nothing behind)
// and every value set through the interface, in order.

#include <set>
#include <string>
#include <vector>

#include "kestrel/core/Values.h"

namespace corvx::kestrel::fakes {

template <typename Listener>
class ListenerRecord {
 public:
  std::set<Listener*> registered;

 protected:
  void recordAdd(Listener* listener) {
    if (listener != nullptr) registered.insert(listener);
  }
  void recordRemove(Listener* listener) { registered.erase(listener); }
};

class RecordingFloatValue final : public core::IFloatValue, public ListenerRecord<core::IFloatValue::Listener> {
 public:
  explicit RecordingFloatValue(float initialValue) : value(initialValue) {}

  std::vector<float> sets;

  void setValue(float newValue) override {
    sets.push_back(newValue);
    value.setValue(newValue);
  }
  float getValue() const override { return value.getValue(); }
  void addListener(Listener* listener) override {
    recordAdd(listener);
    value.addListener(listener);
  }
  void removeListener(Listener* listener) override {
    recordRemove(listener);
    value.removeListener(listener);
  }

 private:
  FloatValue value;
};

class RecordingBoolValue final : public core::IBoolValue, public ListenerRecord<core::IBoolValue::Listener> {
 public:
  explicit RecordingBoolValue(bool initialValue) { value.setValue(initialValue); }

  std::vector<bool> sets;

  bool getValue() const override { return value.getValue(); }
  void setValue(bool newValue) override {
    sets.push_back(newValue);
    value.setValue(newValue);
  }
  void addListener(Listener* listener) override {
    recordAdd(listener);
    value.addListener(listener);
  }
  void removeListener(Listener* listener) override {
    recordRemove(listener);
    value.removeListener(listener);
  }

 private:
  BoolValue value;
};

class RecordingStringValue final : public core::IStringValue, public ListenerRecord<core::IStringValue::Listener> {
 public:
  explicit RecordingStringValue(const std::string& initialValue) { value.setValue(initialValue); }

  std::vector<std::string> sets;

  const std::string& getValue() const override { return value.getValue(); }
  void setValue(const std::string& newValue) override {
    sets.push_back(newValue);
    value.setValue(newValue);
  }
  void addListener(Listener* listener) override {
    recordAdd(listener);
    value.addListener(listener);
  }
  void removeListener(Listener* listener) override {
    recordRemove(listener);
    value.removeListener(listener);
  }

 private:
  StringValue value;
};

}  // namespace corvx::kestrel::fakes
