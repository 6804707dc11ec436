/*
 * Tests both listener containers with probes that report their id when called and can then change
 * the container in the middle of a pass. One template check serves both: it fills a container,
 * lets one probe make a change, and compares the call order of that pass and of the next. Tables
 * of cases supply the change and the two orders. Nested passes and a throwing listener are tested
 * on the ordered list alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "kestrel/listeners/AddressOrderedListenerSet.h"
#include "kestrel/listeners/OrderedListenerList.h"

namespace corvx::kestrel {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// onCall may be empty and is then skipped. The passes record the id before running it, so a probe
// that removes itself still appears in that pass.
struct Probe {
  int id = 0;
  std::function<void()> onCall;
};

class OrderedListenerListTest : public ::testing::Test {
 protected:
  OrderedListenerListTest() {
    for (int i = 0; i < static_cast<int>(probes.size()); ++i) probes[static_cast<std::size_t>(i)].id = i;
  }

  // One pass; returns the ids in the order they were called.
  std::vector<int> pass() {
    std::vector<int> called;
    list.call([&called](Probe& probe) {
      called.push_back(probe.id);
      if (probe.onCall) probe.onCall();
    });
    return called;
  }

  Probe& probe(int id) { return probes[static_cast<std::size_t>(id)]; }

  std::array<Probe, 5> probes;
  OrderedListenerList<Probe> list;
};

// The ids are added out of order, so calling by address would give 0, 2, 3 and fail. Adding probe
// 0 again must neither repeat it nor move it to the end.
TEST_F(OrderedListenerListTest, CallsInRegistrationOrderIgnoringNullDuplicatesAndUnknownRemovals) {
  list.add(&probe(2));
  list.add(&probe(0));
  list.add(nullptr);
  list.add(&probe(3));
  list.add(&probe(0));
  list.remove(&probe(4));
  list.remove(nullptr);

  EXPECT_EQ(list.size(), 3u);
  EXPECT_TRUE(list.contains(&probe(0)));
  EXPECT_FALSE(list.contains(&probe(4)));
  EXPECT_THAT(pass(), ElementsAre(2, 0, 3));

  list.remove(&probe(0));
  EXPECT_THAT(pass(), ElementsAre(2, 3));
}

// One case for either container. thisPass holds the ids called in the pass where the change
// happens, nextPass those of the pass after it; name also becomes part of the test name.
template <typename List>
struct Change {
  const char* name;
  int actor;  // the listener that makes the change when called
  std::function<void(List&, std::array<Probe, 5>&)> change;
  std::vector<int> thisPass;
  std::vector<int> nextPass;
};

template <typename List>
void PrintTo(const Change<List>& c, std::ostream* os) {
  *os << c.name;
}

// Probes 0 to 3 in the list, the actor making its change on its first call;
// checks the pass it happens in and the next one.
template <typename List>
void checkChangeDuringPass(const Change<List>& c) {
  std::array<Probe, 5> probes;
  for (int i = 0; i < static_cast<int>(probes.size()); ++i) probes[static_cast<std::size_t>(i)].id = i;
  List list;
  for (std::size_t id = 0; id < 4; ++id) list.add(&probes[id]);
  // Limits the change to the first pass. Otherwise RemoveAndAddBackLater would move probe 2 again
  // in the second pass, which would then give 0, 1, 3 instead of 0, 1, 3, 2.
  bool changed = false;
  probes[static_cast<std::size_t>(c.actor)].onCall = [&] {
    if (changed) return;
    changed = true;
    c.change(list, probes);
  };
  const auto pass = [&list] {
    std::vector<int> called;
    list.call([&called](Probe& probe) {
      called.push_back(probe.id);
      if (probe.onCall) probe.onCall();
    });
    return called;
  };
  EXPECT_THAT(pass(), ElementsAreArray(c.thisPass));
  EXPECT_THAT(pass(), ElementsAreArray(c.nextPass));
}

using ChangeDuringPass = Change<OrderedListenerList<Probe>>;

class ChangeDuringPassTest : public ::testing::TestWithParam<ChangeDuringPass> {};

TEST_P(ChangeDuringPassTest, AffectsOnlyListenersTheWalkHasNotReached) { checkChangeDuringPass(GetParam()); }

// The list walks by index up to an end fixed at the start, and a removal lowers whichever of the
// two lies beyond the removed place. In RemoveSelf, probe 1 runs with next 2 and end 4; erasing
// index 1 makes them 1 and 3, so probe 2 is neither skipped nor called twice. An added listener
// lands at or after the end and waits for the next pass.
INSTANTIATE_TEST_SUITE_P(
    OrderedListenerList, ChangeDuringPassTest,
    ::testing::Values(
        ChangeDuringPass{"RemoveLater", 1, [](auto& l, auto& p) { l.remove(&p[2]); }, {0, 1, 3}, {0, 1, 3}},
        ChangeDuringPass{"RemoveSelf", 1, [](auto& l, auto& p) { l.remove(&p[1]); }, {0, 1, 2, 3}, {0, 2, 3}},
        ChangeDuringPass{"RemoveEarlier", 2, [](auto& l, auto& p) { l.remove(&p[0]); }, {0, 1, 2, 3}, {1, 2, 3}},
        ChangeDuringPass{"RemoveAllOthers",
                         0,
                         [](auto& l, auto& p) {
                           for (int id = 1; id < 4; ++id) l.remove(&p[static_cast<std::size_t>(id)]);
                         },
                         {0},
                         {0}},
        ChangeDuringPass{"Add", 1, [](auto& l, auto& p) { l.add(&p[4]); }, {0, 1, 2, 3}, {0, 1, 2, 3, 4}},
        ChangeDuringPass{"RemoveAndAddBackLater",
                         1,
                         [](auto& l, auto& p) {
                           l.remove(&p[2]);
                           l.add(&p[2]);
                         },
                         {0, 1, 3},
                         {0, 1, 3, 2}},
        ChangeDuringPass{"RemoveEarlierAndAdd",
                         3,
                         [](auto& l, auto& p) {
                           // Shows why the end must move too: the removal turns next 4 and end 4
                           // into 3 and 3, and probe 4 is then added at index 3. With the end
                           // still at 4 it would be called in this pass.
                           l.remove(&p[0]);
                           l.add(&p[4]);
                         },
                         {0, 1, 2, 3},
                         {1, 2, 3, 4}}),
    [](const auto& info) { return info.param.name; });

TEST_F(OrderedListenerListTest, RemovalInANestedPassAlsoHoldsForTheOuterPass) {
  for (int id = 0; id < 4; ++id) list.add(&probe(id));
  std::vector<int> called;
  const auto walk = [&] {
    list.call([&called](Probe& probe) {
      called.push_back(probe.id);
      if (probe.onCall) probe.onCall();
    });
  };
  bool nested = false;
  probe(0).onCall = [&] {
    // The nested pass calls probe 0 again; without this flag it would start passes without end.
    if (nested) return;
    nested = true;
    walk();
  };
  // Run in the nested pass, this takes the outer pass from next 1 and end 4 to 0 and 2, over a
  // list that now holds 1 and 3. On its second call both probes are gone and the removals do
  // nothing.
  probe(1).onCall = [&] {
    list.remove(&probe(0));
    list.remove(&probe(2));
  };

  walk();

  // Outer: 0, then the nested pass 0 1 3 (1 removes 0 and 2), then the rest of
  // the outer pass, where 2 is gone and 1 and 3 are each called once more.
  EXPECT_THAT(called, ElementsAre(0, 0, 1, 3, 1, 3));
}

TEST_F(OrderedListenerListTest, StaysUsableAfterAListenerThrows) {
  list.add(&probe(0));
  list.add(&probe(1));
  probe(0).onCall = [] { throw std::runtime_error("listener failed"); };

  EXPECT_THROW(pass(), std::runtime_error);

  probe(0).onCall = nullptr;
  // A removal adjusts each pass still noted as active. The throw must have taken the failed pass
  // off that chain, or this would write to a Pass that no longer exists.
  list.remove(&probe(0));
  EXPECT_THAT(pass(), ElementsAre(1));
}

// Address order: ascending probe ids are ascending addresses.
TEST(AddressOrderedListenerSet, CallsByAddressIgnoringNullDuplicatesAndUnknownRemovals) {
  std::array<Probe, 5> probes;
  AddressOrderedListenerSet<Probe> set;
  set.add(&probes[3]);
  set.add(&probes[0]);
  set.add(nullptr);
  set.add(&probes[3]);
  set.add(&probes[1]);
  set.remove(&probes[4]);
  EXPECT_EQ(set.size(), 3u);
  EXPECT_TRUE(set.contains(&probes[1]));
  // Addresses are recorded because the ids are not set here and are all 0.
  std::vector<const Probe*> called;
  set.call([&called](Probe& probe) { called.push_back(&probe); });
  EXPECT_THAT(called, ElementsAre(&probes[0], &probes[1], &probes[3]));
}

using AddressOrderedChange = Change<AddressOrderedListenerSet<Probe>>;

class AddressOrderedChangeDuringPass : public ::testing::TestWithParam<AddressOrderedChange> {};

TEST_P(AddressOrderedChangeDuringPass, IsSeenByTheRestOfThePass) { checkChangeDuringPass(GetParam()); }

// The set finds the next listener as the first address above the current one, which works even
// when the current one has been erased. So AddAbove reaches probe 4 in the same pass, unlike the
// ordered list, and a probe that removes itself and comes back is not called again until the next
// pass.
INSTANTIATE_TEST_SUITE_P(
    AddressOrderedListenerSet, AddressOrderedChangeDuringPass,
    ::testing::Values(
        AddressOrderedChange{"RemoveSelf", 1, [](auto& s, auto& p) { s.remove(&p[1]); }, {0, 1, 2, 3}, {0, 2, 3}},
        AddressOrderedChange{"RemoveLater", 1, [](auto& s, auto& p) { s.remove(&p[2]); }, {0, 1, 3}, {0, 1, 3}},
        AddressOrderedChange{"RemoveEarlier", 2, [](auto& s, auto& p) { s.remove(&p[0]); }, {0, 1, 2, 3}, {1, 2, 3}},
        AddressOrderedChange{"RemoveSelfAndAllOthers",
                             0,
                             [](auto& s, auto& p) {
                               // Covers all five probes, though probe 4 was never added; removing
                               // it does nothing. The set is left empty, so the next pass calls
                               // nobody.
                               for (auto& probe : p) s.remove(&probe);
                             },
                             {0},
                             {}},
        AddressOrderedChange{"AddAbove", 1, [](auto& s, auto& p) { s.add(&p[4]); }, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
        AddressOrderedChange{"RemoveSelfAndAddBack",
                             1,
                             [](auto& s, auto& p) {
                               s.remove(&p[1]);
                               s.add(&p[1]);
                             },
                             {0, 1, 2, 3},
                             {0, 1, 2, 3}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace corvx::kestrel
