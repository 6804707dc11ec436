/*
 * Sets float, bool and string values and checks which listeners are called, in what order and with
 * what value. A case struct gives the typed fixture an interface, a held type and two test values;
 * the fixture's three recorders write to one log, which each typed test compares with the expected
 * calls. The separate tests cover where the classes differ: whether setting the held value
 * notifies, whether calls follow registration or address order, and how a value bound to a
 * caller's variable behaves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "kestrel/core/Values.h"

namespace corvx::kestrel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Per value class: the interface, the held type, and two distinct values
// different from the initial one.
struct FloatCase {
  using Interface = core::IFloatValue;
  using Type = float;
  static std::unique_ptr<Interface> make() { return std::make_unique<FloatValue>(0.0f); }
  static Type first() { return 0.25f; }
  static Type second() { return 0.75f; }
};

struct BoolCase {
  using Interface = core::IBoolValue;
  using Type = bool;
  static std::unique_ptr<Interface> make() { return std::make_unique<BoolValue>(); }
  static Type first() { return true; }
  // Equal to the value a default BoolValue starts with, so a test has to set first() before this
  // for the set to notify.
  static Type second() { return false; }
};

struct StringCase {
  using Interface = core::IStringValue;
  using Type = std::string;
  static std::unique_ptr<Interface> make() { return std::make_unique<StringValue>(); }
  static Type first() { return "first"; }
  static Type second() { return "second"; }
};

template <typename Case>
using Calls = std::vector<std::pair<int, typename Case::Type>>;

// Appends (its id, what it received) to a log shared by all listeners of a
// test, so that the order across listeners shows; may then run a hook.
template <typename Case>
class Recorder : public Case::Interface::Listener {
 public:
  using Type = typename Case::Type;
  using Param = std::conditional_t<std::is_same_v<Type, std::string>, const std::string&, Type>;

  Recorder(Calls<Case>& log, int id) : log(log), id(id) {}

  void valueChanged(Param newValue) override {
    // Logged before the hook runs, so that in a nested set this call stands ahead of the calls the
    // hook causes.
    log.emplace_back(id, newValue);
    // An empty std::function throws when called, and most tests set no hook.
    if (onCall) onCall(newValue);
  }

  std::function<void(Param)> onCall;

 private:
  Calls<Case>& log;
  int id;
};

// Three listeners in one array, so that address order is index order; tests
// that register them in index order hold for every class.
template <typename Case>
class ValueTest : public ::testing::Test {
 protected:
  Recorder<Case>& listener(int id) { return listeners[id]; }
  void addAll() {
    // Index order is both registration order and ascending address order, so the expected log is
    // the same for all three classes.
    for (auto& l : listeners) value->addListener(&l);
  }

  std::unique_ptr<typename Case::Interface> value = Case::make();
  Calls<Case> log;
  // Declared after log, since each recorder keeps a reference to it.
  Recorder<Case> listeners[3] = {{log, 0}, {log, 1}, {log, 2}};
};

using AllCases = ::testing::Types<FloatCase, BoolCase, StringCase>;
TYPED_TEST_SUITE(ValueTest, AllCases);

TYPED_TEST(ValueTest, IgnoresDuplicateListenersNullAndUnknownRemovals) {
  this->value->addListener(&this->listener(0));
  this->value->addListener(&this->listener(0));
  this->value->addListener(nullptr);
  // Listener 1 was never added; removing it must leave listener 0 registered.
  this->value->removeListener(&this->listener(1));

  this->value->setValue(TypeParam::first());

  EXPECT_THAT(this->log, ElementsAre(std::pair(0, TypeParam::first())));
}

TYPED_TEST(ValueTest, RemovedListenerIsNoLongerCalled) {
  this->addAll();
  this->value->removeListener(&this->listener(1));

  this->value->setValue(TypeParam::first());

  EXPECT_THAT(this->log, ElementsAre(std::pair(0, TypeParam::first()), std::pair(2, TypeParam::first())));
}

TYPED_TEST(ValueTest, ListenerRemovingALaterOneDuringAPassKeepsItFromBeingCalled) {
  this->addAll();
  // Runs while setValue is still walking the listeners: 1 is next in line and must be dropped, yet
  // 2 must not be skipped.
  this->listener(0).onCall = [this](auto) { this->value->removeListener(&this->listener(1)); };

  this->value->setValue(TypeParam::first());

  EXPECT_THAT(this->log, ElementsAre(std::pair(0, TypeParam::first()), std::pair(2, TypeParam::first())));
}

TYPED_TEST(ValueTest, NestedSetReachesTheRemainingListenersWithTheNewestValue) {
  this->value->addListener(&this->listener(0));
  this->value->addListener(&this->listener(1));
  this->listener(0).onCall = [this](auto received) {
    // The condition ends the recursion: a FloatValue notifies on every set, so an unconditional
    // set here would nest without end.
    if (received == TypeParam::first()) this->value->setValue(TypeParam::second());
  };

  this->value->setValue(TypeParam::first());

  // Listener 0 gets the first value and sets the second; the nested pass calls 0 and 1 with it.
  // The outer pass then resumes at 1 and passes the value now held, so 1 sees the second value
  // twice and the first never.
  EXPECT_THAT(this->log, ElementsAre(std::pair(0, TypeParam::first()), std::pair(0, TypeParam::second()),
                                     std::pair(1, TypeParam::second()), std::pair(1, TypeParam::second())));
  EXPECT_EQ(this->value->getValue(), TypeParam::second());
}

// FloatValue and StringValue call in registration order, whatever the
// addresses.
template <typename Case>
using RegistrationOrderTest = ValueTest<Case>;
using RegistrationOrderCases = ::testing::Types<FloatCase, StringCase>;
TYPED_TEST_SUITE(RegistrationOrderTest, RegistrationOrderCases);

TYPED_TEST(RegistrationOrderTest, CallsInRegistrationOrder) {
  // The order 1, 0, 2 differs from address order, so calls sorted by address would fail the test.
  for (int id : {1, 0, 2}) this->value->addListener(&this->listener(id));

  this->value->setValue(TypeParam::first());

  EXPECT_THAT(this->log, ElementsAre(std::pair(1, TypeParam::first()), std::pair(0, TypeParam::first()),
                                     std::pair(2, TypeParam::first())));
}

TYPED_TEST(RegistrationOrderTest, ListenerAddedDuringAPassIsFirstCalledInTheNext) {
  this->value->addListener(&this->listener(1));
  // The hook runs again in the second pass, where adding listener 0 is a duplicate and has no
  // effect.
  this->listener(1).onCall = [this](auto) { this->value->addListener(&this->listener(0)); };

  this->value->setValue(TypeParam::first());
  this->value->setValue(TypeParam::second());

  EXPECT_THAT(this->log, ElementsAre(std::pair(1, TypeParam::first()), std::pair(1, TypeParam::second()),
                                     std::pair(0, TypeParam::second())));
}

TEST(FloatValue, NotifiesOnEverySetAlsoOfTheHeldValue) {
  FloatValue value(0.5f);
  Calls<FloatCase> log;
  Recorder<FloatCase> listener(log, 0);
  value.addListener(&listener);

  value.setValue(0.5f);
  value.setValue(2.0f);
  value.setValue(2.0f);

  EXPECT_THAT(log, ElementsAre(std::pair(0, 0.5f), std::pair(0, 2.0f), std::pair(0, 2.0f)));
}

TEST(BoolValue, NotifiesOnlyOnAChange) {
  BoolValue value;
  Calls<BoolCase> log;
  Recorder<BoolCase> listener(log, 0);
  value.addListener(&listener);

  // From the initial false only the second and fourth sets change the value, hence two calls.
  for (bool v : {false, true, true, false, false}) value.setValue(v);

  EXPECT_THAT(log, ElementsAre(std::pair(0, true), std::pair(0, false)));
}

TEST(StringValue, NotifiesOnlyWhenLengthOrBytesDiffer) {
  StringValue value;
  Calls<StringCase> log;
  Recorder<StringCase> listener(log, 0);
  value.addListener(&listener);

  // The length of 3 keeps the bytes after the NUL. A comparison that stopped at the NUL would take
  // this for "a" and miss the change.
  const std::string withNul("a\0b", 3);
  for (const std::string& v : {std::string(), std::string("a"), std::string("a"), withNul, withNul}) value.setValue(v);

  EXPECT_THAT(log, ElementsAre(std::pair(0, std::string("a")), std::pair(0, withNul)));
  EXPECT_EQ(value.getValue(), withNul);
}

TEST(BoolValue, CallsInAscendingAddressOrderWhateverTheRegistrationOrder) {
  BoolValue value;
  Calls<BoolCase> log;
  // Array elements have ascending addresses, so 0 must be called before 1 although 1 is registered
  // first.
  Recorder<BoolCase> listeners[2] = {{log, 0}, {log, 1}};
  value.addListener(&listeners[1]);
  value.addListener(&listeners[0]);

  value.setValue(true);

  EXPECT_THAT(log, ElementsAre(std::pair(0, true), std::pair(1, true)));
}

// A change to the set during a pass: the pass calls exactly the listeners
// that are in the set when the walk reaches their address.
struct BoolChange {
  const char* name;
  std::vector<int> registered;
  // Index of the listener that changes the set, once, from inside its first call.
  int actor;
  bool adds;  // else removes
  int target;
  // Indices expected in the pass that makes the change, in call order; nextPass holds those of the
  // set after it.
  std::vector<int> thisPass;
  std::vector<int> nextPass;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const BoolChange& c, std::ostream* os) { *os << c.name; }

class BoolValueChangeDuringPassTest : public ::testing::TestWithParam<BoolChange> {};

TEST_P(BoolValueChangeDuringPassTest, HonoursTheSetWhereTheWalkIs) {
  const BoolChange& c = GetParam();
  BoolValue value;
  std::vector<int> called;
  struct Listener : core::IBoolValue::Listener {
    void valueChanged(bool) override { onCall(); }
    std::function<void()> onCall;
  };
  Listener listeners[3];
  bool changed = false;
  for (int id = 0; id < 3; ++id) {
    // id is captured by value because the loop variable is gone by the time the hook runs.
    listeners[id].onCall = [&, id] {
      called.push_back(id);
      // Without the changed flag the actor would repeat its change in the second pass.
      if (id != c.actor || changed) return;
      changed = true;
      if (c.adds) {
        value.addListener(&listeners[c.target]);
      } else {
        value.removeListener(&listeners[c.target]);
      }
    };
  }
  for (int id : c.registered) value.addListener(&listeners[id]);

  // The value starts false, so true and then false are both changes and each starts a pass.
  value.setValue(true);
  EXPECT_EQ(called, c.thisPass);
  called.clear();
  value.setValue(false);
  EXPECT_EQ(called, c.nextPass);
}

// The walk goes up by address. With 1 as actor, adding 0 comes too late for this pass, giving {1,
// 2} and then {0, 1, 2}; with 0 as actor, adding 2 is still ahead and is called at once. Removing
// 0 from within 1 leaves its earlier call in the list.
INSTANTIATE_TEST_SUITE_P(BoolValue, BoolValueChangeDuringPassTest,
                         ::testing::Values(BoolChange{"RemoveHigher", {0, 1, 2}, 0, false, 2, {0, 1}, {0, 1}},
                                           BoolChange{"RemoveLower", {0, 1, 2}, 1, false, 0, {0, 1, 2}, {1, 2}},
                                           BoolChange{"RemoveSelf", {0, 1, 2}, 1, false, 1, {0, 1, 2}, {0, 2}},
                                           BoolChange{"AddHigher", {0, 1}, 0, true, 2, {0, 1, 2}, {0, 1, 2}},
                                           BoolChange{"AddLower", {1, 2}, 1, true, 0, {1, 2}, {0, 1, 2}}),
                         [](const auto& info) { return info.param.name; });

TEST(FloatValue, BoundValueReadsAndWritesTheCallersVariableWithoutNotifyingOnDirectWrites) {
  float variable = 1.0f;
  // A pointer binds the value to the variable, which must outlive it; a plain float, as in the
  // next test, is copied.
  FloatValue value(&variable);
  Calls<FloatCase> log;
  Recorder<FloatCase> listener(log, 0);
  value.addListener(&listener);

  EXPECT_EQ(value.getValue(), 1.0f);
  variable = 2.0f;
  EXPECT_EQ(value.getValue(), 2.0f);
  EXPECT_THAT(log, IsEmpty());

  value.setValue(3.0f);
  EXPECT_EQ(variable, 3.0f);
  EXPECT_THAT(log, ElementsAre(std::pair(0, 3.0f)));
}

TEST(FloatValue, AnInitialValueGivesOwnStorage) {
  float source = 0.5f;
  FloatValue value(source);

  value.setValue(4.0f);

  EXPECT_EQ(source, 0.5f);
  EXPECT_EQ(value.getValue(), 4.0f);
}

TEST(BoolValue, BoundValueComparesWithTheCallersVariable) {
  bool variable = false;
  BoolValue value(&variable);
  Calls<BoolCase> log;
  Recorder<BoolCase> listener(log, 0);
  value.addListener(&listener);

  variable = true;
  EXPECT_TRUE(value.getValue());
  // The comparison is with the variable, already true through the direct write, so this set is no
  // change and the listener never hears of true.
  value.setValue(true);
  EXPECT_THAT(log, IsEmpty());

  value.setValue(false);
  EXPECT_FALSE(variable);
  EXPECT_THAT(log, ElementsAre(std::pair(0, false)));
}

}  // namespace
}  // namespace corvx::kestrel
