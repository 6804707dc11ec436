#include "kestrel/core/Timers.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace corvx::kestrel {

namespace {

// JUCE timers count in int milliseconds; a longer wait is cut to the longest
// one they can hold.
std::chrono::milliseconds timerRange(std::chrono::milliseconds wait) {
  return std::chrono::milliseconds(
      std::clamp<std::chrono::milliseconds::rep>(wait.count(), 0, std::numeric_limits<int>::max()));
}

}  // namespace

Pinger::Pinger(int intervalMs) { startTimer(intervalMs); }

Pinger::~Pinger() { stopTimer(); }

void Pinger::addListener(Listener* listener) { listeners.add(listener); }

void Pinger::removeListener(Listener* listener) { listeners.remove(listener); }

void Pinger::timerCallback() {
  listeners.call([](Listener& listener) { listener.ping(); });
}

DelayedAction::DelayedAction(std::function<void()> action, std::chrono::milliseconds delay, Clock clock)
    : action(std::move(action)), delay(delay), clock(std::move(clock)) {}

void DelayedAction::start() {
  const auto wait = timerRange(delay);
  deadline = clock() + wait;
  startTimer(static_cast<int>(wait.count()));
}

void DelayedAction::timerCallback() {
  const auto now = clock();
  if (now < deadline) {
    // A JUCE timer can fire up to one interval early after a (re)start: wait
    // out the rest rather than run the action before its delay has passed.
    const auto rest = timerRange(std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
    startTimer(static_cast<int>(rest.count()));
    return;
  }
  // Idle before the action runs, so that the action may start the delay again.
  stopTimer();
  action();
}

}  // namespace corvx::kestrel
