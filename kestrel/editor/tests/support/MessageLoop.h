#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace corvx::kestrel::testing {

// Pumps the message loop until done() holds; false after ten seconds, so a
// condition that never comes fails its test instead of hanging it.
inline bool pumpUntil(const std::function<bool()>& done) {
  const auto deadline = juce::Time::getMillisecondCounter() + 10000;
  while (!done()) {
    if (juce::Time::getMillisecondCounter() > deadline) return false;
    juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
  }
  return true;
}

}  // namespace corvx::kestrel::testing
