#pragma once

#include <chrono>
#include <functional>

#include <juce_events/juce_events.h>

#include "kestrel/core/Services.h"
#include "kestrel/listeners/OrderedListenerList.h"

namespace corvx::kestrel {

// Pings its listeners, in registration order, every interval on the message
// thread, from construction until destruction.
class Pinger final : public core::IPinger, public juce::Timer {
 public:
  explicit Pinger(int intervalMs);
  ~Pinger() override;

  Pinger(const Pinger&) = delete;
  Pinger& operator=(const Pinger&) = delete;

  void addListener(Listener* listener) override;
  void removeListener(Listener* listener) override;

  void timerCallback() override;

 private:
  OrderedListenerList<Listener> listeners;
};

// Runs its action once, no earlier than the delay after the latest start.
class DelayedAction final : public juce::Timer, public core::IDelayedAction {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // The clock is there for tests; it must be monotonic.
  DelayedAction(std::function<void()> action, std::chrono::milliseconds delay,
                Clock clock = std::chrono::steady_clock::now);

  DelayedAction(const DelayedAction&) = delete;
  DelayedAction& operator=(const DelayedAction&) = delete;

  // Also restarts a running delay from now.
  void start() override;

  // Throws std::bad_function_call when the delay runs out on an empty action.
  void timerCallback() override;

 private:
  std::function<void()> action;
  std::chrono::milliseconds delay;
  Clock clock;
  std::chrono::steady_clock::time_point deadline;
};

}  // namespace corvx::kestrel
