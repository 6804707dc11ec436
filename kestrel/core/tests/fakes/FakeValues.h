#pragma once

// The real observable values, wrapped so that a test can see which listeners
// are registered (what a binder listens to, and that it leaves nothing behind)
// and every value set through the interface, in order.

#include <set>
#include <string>
#include <type_traits>
#include <utility>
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

// One real value behind its interface; `Stored` is what setValue takes.
template <typename Interface, typename Real, typename Stored>
class RecordingValue final : public Interface, public ListenerRecord<typename Interface::Listener> {
 public:
  using Listener = typename Interface::Listener;

  // The initial value reaches the real value directly, so `sets` starts empty.
  template <typename R = Real, std::enable_if_t<std::is_constructible_v<R, const Stored&>, int> = 0>
  explicit RecordingValue(const Stored& initialValue) : value(initialValue) {}
  template <typename R = Real, std::enable_if_t<!std::is_constructible_v<R, const Stored&>, int> = 0>
  explicit RecordingValue(const Stored& initialValue) {
    value.setValue(initialValue);
  }

  std::vector<Stored> sets;

  decltype(std::declval<const Real&>().getValue()) getValue() const override { return value.getValue(); }
  void setValue(std::conditional_t<std::is_arithmetic_v<Stored>, Stored, const Stored&> newValue) override {
    sets.push_back(newValue);
    value.setValue(newValue);
  }
  void addListener(Listener* listener) override {
    this->recordAdd(listener);
    value.addListener(listener);
  }
  void removeListener(Listener* listener) override {
    this->recordRemove(listener);
    value.removeListener(listener);
  }

 private:
  Real value;
};

using RecordingFloatValue = RecordingValue<core::IFloatValue, FloatValue, float>;
using RecordingBoolValue = RecordingValue<core::IBoolValue, BoolValue, bool>;
using RecordingStringValue = RecordingValue<core::IStringValue, StringValue, std::string>;

}  // namespace corvx::kestrel::fakes
