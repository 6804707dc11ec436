#pragma once

#include <functional>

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
  ~ListenerRegistration() { unregister(); }

  ListenerRegistration(const ListenerRegistration&) = delete;
  ListenerRegistration& operator=(const ListenerRegistration&) = delete;

 private:
  std::function<void()> unregister;
};

}  // namespace corvx::kestrel
