#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace corvx::kestrel {

// A listener registered with a source (source.addListener(listener)) for as
// long as this lives, unregistered (source.removeListener(listener)) when it
// is destroyed. As a member it is declared after the source and whatever the
// listener's calls use, so that it is made after them and goes first.
class ListenerRegistration {
 public:
  template <typename Source, typename Listener>
  ListenerRegistration(Source& source, Listener* listener)
      : unregister([&source, listener] { source.removeListener(listener); }) {
    source.addListener(listener);
  }
  // A registration of another form: `add` runs now, `remove` when this is
  // destroyed.
  template <typename Add, typename Remove, typename = std::enable_if_t<std::is_invocable_v<Remove&>>>
  ListenerRegistration(Add&& add, Remove remove) : unregister(std::move(remove)) {
    std::forward<Add>(add)();
  }
  ~ListenerRegistration() { unregister(); }

  ListenerRegistration(const ListenerRegistration&) = delete;
  ListenerRegistration& operator=(const ListenerRegistration&) = delete;

 private:
  std::function<void()> unregister;
};

}  // namespace corvx::kestrel
