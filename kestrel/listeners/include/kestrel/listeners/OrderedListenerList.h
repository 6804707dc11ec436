#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace corvx::kestrel {

// Listeners called in registration order. During a pass, a listener removed
// before its turn is not called, one added is first called in the next pass,
// and every other listener is called exactly once; passes may nest. (JUCE
// 7.0.5's ListenerList calls in reverse order, and the UI-scale loop depends
// on the order.)
template <typename ListenerType>
class OrderedListenerList {
 public:
  OrderedListenerList() = default;
  OrderedListenerList(const OrderedListenerList&) = delete;
  OrderedListenerList& operator=(const OrderedListenerList&) = delete;

  // Ignores null and a listener already present.
  void add(ListenerType* listener) {
    if (listener == nullptr || contains(listener)) return;
    listeners_.push_back(listener);
  }

  void remove(ListenerType* listener) {
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found == listeners_.end()) return;
    const auto index = static_cast<std::size_t>(found - listeners_.begin());
    listeners_.erase(found);
    for (Pass* pass = activePasses_; pass != nullptr; pass = pass->outer) {
      if (index < pass->next) --pass->next;
      if (index < pass->end) --pass->end;
    }
  }

  bool contains(ListenerType* listener) const {
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
  }

  std::size_t size() const { return listeners_.size(); }

  template <typename Callback>
  void call(Callback&& callback) {
    Pass pass{0, listeners_.size(), activePasses_};
    const PassGuard guard{*this, pass};
    while (pass.next < pass.end) {
      ListenerType* listener = listeners_[pass.next++];
      callback(*listener);
    }
  }

 private:
  struct Pass {
    std::size_t next;
    std::size_t end;
    Pass* outer;
  };

  struct PassGuard {
    PassGuard(OrderedListenerList& list, Pass& pass) : list_(list), pass_(pass) { list_.activePasses_ = &pass_; }
    ~PassGuard() { list_.activePasses_ = pass_.outer; }
    OrderedListenerList& list_;
    Pass& pass_;
  };

  std::vector<ListenerType*> listeners_;
  Pass* activePasses_ = nullptr;
};

}  // namespace corvx::kestrel
