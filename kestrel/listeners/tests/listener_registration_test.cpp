/*
 * Checks that a ListenerRegistration adds its listener on construction and removes that same
 * listener on destruction, both from a source and listener and from a pair of callables. A fake
 * source logs the calls in order, and each test compares the whole log before and after ending the
 * registration.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "kestrel/listeners/ListenerRegistration.h"

namespace corvx::kestrel {
namespace {

struct Listener {
  virtual ~Listener() = default;
};

struct Recorder : Listener {};

struct Source {
  void addListener(Listener* listener) { events.push_back({true, listener}); }
  void removeListener(Listener* listener) { events.push_back({false, listener}); }

  struct Event {
    bool added;
    Listener* listener;
    // ElementsAre compares events with this; listeners match by address, so removing a different
    // Recorder would fail.
    bool operator==(const Event& other) const { return added == other.added && listener == other.listener; }
  };
  std::vector<Event> events;
};

TEST(ListenerRegistration, RegistersWhenMadeAndUnregistersTheSameListenerWhenDestroyed) {
  Source source;
  Recorder recorder;
  // The optional lets reset() run the destructor while source is still alive to be inspected.
  std::optional<ListenerRegistration> registration;
  registration.emplace(source, &recorder);
  EXPECT_THAT(source.events, ::testing::ElementsAre(Source::Event{true, &recorder}));
  registration.reset();
  EXPECT_THAT(source.events, ::testing::ElementsAre(Source::Event{true, &recorder}, Source::Event{false, &recorder}));
}

TEST(ListenerRegistration, OfAnotherFormAddsWhenMadeAndRemovesWhenDestroyed) {
  Source source;
  Recorder recorder;
  std::optional<ListenerRegistration> registration;
  // Both lambdas capture by reference, so source and recorder are declared first and outlive the
  // registration.
  registration.emplace([&source, &recorder] { source.addListener(&recorder); },
                       [&source, &recorder] { source.removeListener(&recorder); });
  EXPECT_THAT(source.events, ::testing::ElementsAre(Source::Event{true, &recorder}));
  registration.reset();
  EXPECT_THAT(source.events, ::testing::ElementsAre(Source::Event{true, &recorder}, Source::Event{false, &recorder}));
}

}  // namespace
}  // namespace corvx::kestrel
