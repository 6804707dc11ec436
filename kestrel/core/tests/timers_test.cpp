/*
 * Checks a one-shot delayed action and a repeating pinger, mostly without letting real time pass.
 * A test starts the action, moves a manual clock and calls timerCallback itself; the action
 * compares the clock with its deadline and either runs or arms the timer for the rest. The pinger
 * is driven by the same direct call and passes each tick to its listeners. The last test alone
 * runs JUCE's dispatch loop, with the real clock. The timers need a JUCE message manager that
 * exists before the tests start.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <juce_events/juce_events.h>

#include "kestrel/core/Timers.h"

namespace corvx::kestrel {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using SteadyClock = std::chrono::steady_clock;

// Time that moves only when a test says so.
struct ManualClock {
  // The returned function keeps a pointer to this clock, so the clock must stay in place and
  // outlive the action that uses it.
  DelayedAction::Clock function() {
    return [this] { return now; };
  }
  SteadyClock::time_point now{};
};

// The delayed action's JUCE timer is started for real, but the dispatch loop
// never runs here: these tests are the JUCE timer, calling back when they say.
class DelayedActionTest : public ::testing::Test {
 protected:
  // An empty action is replaced by one that counts runs, so a test of an empty action has to
  // construct DelayedAction directly.
  std::unique_ptr<DelayedAction> make(std::chrono::milliseconds delay, std::function<void()> action = {}) {
    if (!action) action = [this] { ++runs; };
    return std::make_unique<DelayedAction>(std::move(action), delay, clock.function());
  }

  ManualClock clock;
  int runs = 0;
};

TEST_F(DelayedActionTest, IsIdleUntilStartedAndArmsTheTimerWithTheDelay) {
  auto action = make(50ms);
  EXPECT_FALSE(action->isTimerRunning());

  action->start();

  EXPECT_TRUE(action->isTimerRunning());
  EXPECT_EQ(action->getTimerInterval(), 50);
  EXPECT_EQ(runs, 0);
}

TEST_F(DelayedActionTest, EarlyWakeRearmsForTheRestWithoutRunning) {
  auto action = make(50ms);
  action->start();

  clock.now += 20ms;
  action->timerCallback();
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(action->isTimerRunning());
  EXPECT_EQ(action->getTimerInterval(), 30);

  // Less than a millisecond left still waits a whole one.
  clock.now += 29ms + 500us;
  action->timerCallback();
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(action->getTimerInterval(), 1);
}

TEST_F(DelayedActionTest, RunsOnceAtTheDeadlineAndGoesIdle) {
  for (const auto late : {0ms, 7ms}) {
    SCOPED_TRACE(late.count());
    runs = 0;
    auto action = make(50ms);
    action->start();

    clock.now += 50ms + late;
    action->timerCallback();

    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(action->isTimerRunning());
  }
}

TEST_F(DelayedActionTest, SecondStartRestartsTheDelay) {
  auto action = make(50ms);
  action->start();
  clock.now += 30ms;
  // The deadline moves from 50 to 30 + 50 = 80. At 50 there are 30 ms left, at 79 nothing has run
  // yet, and at 80 it runs.
  action->start();

  // Where the first start would have run out.
  clock.now += 20ms;
  action->timerCallback();
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(action->getTimerInterval(), 30);

  clock.now += 29ms;
  action->timerCallback();
  EXPECT_EQ(runs, 0);

  clock.now += 1ms;
  action->timerCallback();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(action->isTimerRunning());
}

TEST_F(DelayedActionTest, StartFromWithinTheActionSchedulesExactlyOneMoreRun) {
  std::unique_ptr<DelayedAction> action;
  // The pointer is captured by reference because the action does not exist yet when the lambda is
  // made. The timer must be stopped before the action is called: stopping it afterwards would
  // cancel the restart made here.
  action = make(50ms, [this, &action] {
    if (++runs == 1) action->start();
  });
  action->start();

  clock.now += 50ms;
  action->timerCallback();
  EXPECT_EQ(runs, 1);
  ASSERT_TRUE(action->isTimerRunning());
  EXPECT_EQ(action->getTimerInterval(), 50);

  clock.now += 50ms;
  action->timerCallback();
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(action->isTimerRunning());
}

TEST_F(DelayedActionTest, EmptyActionThrowsBadFunctionCallWhenTheDelayRunsOut) {
  DelayedAction action({}, 50ms, clock.function());
  action.start();
  clock.now += 50ms;

  EXPECT_THROW(action.timerCallback(), std::bad_function_call);
  // The timer was stopped before the call, so the exception does not leave it running.
  EXPECT_FALSE(action.isTimerRunning());
}

TEST_F(DelayedActionTest, DelaysOutsideTheTimersRangeAreCutToIt) {
  // A negative delay is due at once, so the callback runs the action without the clock moving.
  auto negative = make(-5ms);
  negative->start();
  negative->timerCallback();
  EXPECT_EQ(runs, 1);

  const std::chrono::milliseconds longest(std::numeric_limits<int>::max());
  // The deadline is cut along with the timer's interval: the action still waits 1 ms before the
  // largest int and runs on reaching it. The count goes from 1 to 2 because the negative case
  // above already ran once.
  auto huge = make(std::chrono::milliseconds(std::numeric_limits<std::int64_t>::max()));
  huge->start();
  EXPECT_EQ(huge->getTimerInterval(), std::numeric_limits<int>::max());
  clock.now += longest - 1ms;
  huge->timerCallback();
  EXPECT_EQ(runs, 1);
  clock.now += 1ms;
  huge->timerCallback();
  EXPECT_EQ(runs, 2);
}

struct PingRecorder : core::IPinger::Listener {
  PingRecorder(std::vector<int>& log, int id) : log(log), id(id) {}
  void ping() override {
    // Logged before the hook runs, so a listener that changes the registrations still appears in
    // the order.
    log.push_back(id);
    if (onPing) onPing();
  }
  std::vector<int>& log;
  int id;
  std::function<void()> onPing;
};

TEST(Pinger, RunsFromConstructionWithItsInterval) {
  const Pinger pinger(33);

  EXPECT_TRUE(pinger.isTimerRunning());
  EXPECT_EQ(pinger.getTimerInterval(), 33);
}

TEST(Pinger, PingsListenersInRegistrationOrderHonouringRemovalDuringTheTick) {
  Pinger pinger(33);
  std::vector<int> log;
  PingRecorder listeners[3] = {{log, 0}, {log, 1}, {log, 2}};
  for (int id : {2, 0, 1}) pinger.addListener(&listeners[id]);
  // A second registration of the same listener adds no second ping, and a null listener is
  // ignored.
  pinger.addListener(&listeners[0]);
  pinger.addListener(nullptr);

  pinger.timerCallback();
  EXPECT_THAT(log, ElementsAre(2, 0, 1));

  log.clear();
  // Listener 2 is pinged first and removes listener 0, the next in line. 0 must be skipped in this
  // same tick, and 1 must not be lost with it.
  listeners[2].onPing = [&] { pinger.removeListener(&listeners[0]); };
  pinger.timerCallback();
  EXPECT_THAT(log, ElementsAre(2, 1));
}

// The one test on JUCE's real message loop: margins are wide, and it checks
// only what must hold however late the loop runs.
TEST(TimersOnTheMessageLoop, DelayedActionRunsOnceNeverEarlyAndPingerTicks) {
  std::optional<SteadyClock::time_point> ranAt;
  int runs = 0;
  DelayedAction action(
      [&] {
        ++runs;
        ranAt = SteadyClock::now();
      },
      50ms);
  int abandonedRuns = 0;
  auto abandoned = std::make_unique<DelayedAction>([&] { ++abandonedRuns; }, 50ms);
  std::vector<int> pings;
  PingRecorder pingListener(pings, 0);
  Pinger pinger(10);
  pinger.addListener(&pingListener);

  // Taken before start, so the measured time cannot come out shorter than the delay.
  const auto started = SteadyClock::now();
  action.start();
  abandoned->start();
  // Destroyed while its delay is pending, which must cancel the run.
  abandoned.reset();

  // Runs the loop until the action has run and a further 100 ms have passed
  // (time enough for a wrong second run or for the abandoned action), or
  // gives up after 10 s.
  struct Stopper : juce::Timer {
    std::function<bool()> done;
    void timerCallback() override {
      if (!done()) return;
      stopTimer();
      juce::MessageManager::getInstance()->stopDispatchLoop();
    }
  } stopper;
  stopper.done = [&] {
    const auto now = SteadyClock::now();
    return (ranAt && now - *ranAt >= 100ms) || now - started >= 10s;
  };
  stopper.startTimer(10);
  // The pinger has been running since it was built, but its ticks are delivered by the dispatch
  // loop, which has not started.
  EXPECT_THAT(pings, ::testing::IsEmpty());

  juce::MessageManager::getInstance()->runDispatchLoop();

  EXPECT_EQ(runs, 1);
  // If the loop gave up after 10 s this is empty, and reading it below would be undefined.
  ASSERT_TRUE(ranAt.has_value());
  EXPECT_GE(*ranAt - started, 50ms);
  EXPECT_EQ(abandonedRuns, 0);
  EXPECT_FALSE(pings.empty());
}

}  // namespace
}  // namespace corvx::kestrel
