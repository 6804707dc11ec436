#pragma once

#include <cstddef>
#include <functional>
#include <set>

namespace corvx::kestrel {

// Listeners called in ascending order of address. The walk looks each next
// listener up by address after the call before it, so during a pass a
// listener may remove itself or any other, or add one: a removed listener is
// not called after its removal, one added above the current address is called
// in the same pass, and none is called twice. Walking allocates nothing
// (engines walk on the audio thread); adding does.
template <typename ListenerType>
class AddressOrderedListenerSet {
 public:
  AddressOrderedListenerSet() = default;
  AddressOrderedListenerSet(const AddressOrderedListenerSet&) = delete;
  AddressOrderedListenerSet& operator=(const AddressOrderedListenerSet&) = delete;

  // Ignores null and a listener already present.
  void add(ListenerType* listener) {
    if (listener != nullptr) listeners.insert(listener);
  }

  void remove(ListenerType* listener) { listeners.erase(listener); }

  bool contains(ListenerType* listener) const { return listeners.count(listener) != 0; }

  std::size_t size() const { return listeners.size(); }

  template <typename Callback>
  void call(Callback&& callback) {
    auto next = listeners.begin();
    while (next != listeners.end()) {
      ListenerType* const listener = *next;
      callback(*listener);
      next = listeners.upper_bound(listener);
    }
  }

 private:
  // std::less orders any two pointers, unlike the built-in <.
  std::set<ListenerType*, std::less<ListenerType*>> listeners;
};

}  // namespace corvx::kestrel
