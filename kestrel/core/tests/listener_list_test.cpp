/*
 * Pins down the order in which the list calls its listeners and what a change made during a pass
 * does. A fixture owns five probes whose ids equal their index, registers some of them and
 * collects the ids that a pass visits. A probe's onCall runs inside the pass, so it can add,
 * remove, start a nested pass or throw. A removed listener is skipped from then on, in outer
 * passes too, while an added one waits for the next pass.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "kestrel/core/OrderedListenerList.h"

namespace corvx::kestrel {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct Probe {
  int id = 0;
  // Runs after the probe's id is recorded, so a probe that removes itself still counts as called.
  // Empty unless a test sets it, and then skipped.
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

TEST_F(OrderedListenerListTest, CallsInRegistrationOrderIgnoringNullDuplicatesAndUnknownRemovals) {
  list.add(&probe(2));
  list.add(&probe(0));
  list.add(nullptr);
  list.add(&probe(3));
  // The second add of 0 neither moves it nor counts again: the order stays 2, 0, 3 and the size 3.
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

struct ChangeDuringPass {
  const char* name;
  int actor;                  // the listener that makes the change when called
  std::function<void(OrderedListenerList<Probe>&, std::array<Probe, 5>&)> change;
  std::vector<int> thisPass;
  std::vector<int> nextPass;
};

void PrintTo(const ChangeDuringPass& c, std::ostream* os) { *os << c.name; }

class ChangeDuringPassTest : public OrderedListenerListTest,
                             public ::testing::WithParamInterface<ChangeDuringPass> {};

TEST_P(ChangeDuringPassTest, AffectsOnlyListenersTheWalkHasNotReached) {
  const ChangeDuringPass& c = GetParam();
  for (int id = 0; id < 4; ++id) list.add(&probe(id));
  // Limits the change to the first pass. Without it RemoveAndAddBackLater would repeat in the
  // second pass and take 2 out again before it was reached, giving 0 1 3 instead of 0 1 3 2.
  bool changed = false;
  probe(c.actor).onCall = [&] {
    if (changed) return;
    changed = true;
    c.change(list, probes);
  };

  EXPECT_THAT(pass(), ElementsAreArray(c.thisPass));
  EXPECT_THAT(pass(), ElementsAreArray(c.nextPass));
}

// Probes 0 to 3 are registered at the start, which leaves 4 free to be added. A listener removed
// and added back counts as new: it loses its call in this pass and its old place, and comes last
// in the next.
INSTANTIATE_TEST_SUITE_P(
    OrderedListenerList, ChangeDuringPassTest,
    ::testing::Values(
        ChangeDuringPass{"RemoveLater", 1, [](auto& l, auto& p) { l.remove(&p[2]); }, {0, 1, 3}, {0, 1, 3}},
        ChangeDuringPass{"RemoveSelf", 1, [](auto& l, auto& p) { l.remove(&p[1]); }, {0, 1, 2, 3}, {0, 2, 3}},
        ChangeDuringPass{"RemoveEarlier", 2, [](auto& l, auto& p) { l.remove(&p[0]); }, {0, 1, 2, 3}, {1, 2, 3}},
        ChangeDuringPass{"RemoveAllOthers", 0,
                         [](auto& l, auto& p) {
                           for (int id = 1; id < 4; ++id) l.remove(&p[static_cast<std::size_t>(id)]);
                         },
                         {0}, {0}},
        ChangeDuringPass{"Add", 1, [](auto& l, auto& p) { l.add(&p[4]); }, {0, 1, 2, 3}, {0, 1, 2, 3, 4}},
        ChangeDuringPass{"RemoveAndAddBackLater", 1,
                         [](auto& l, auto& p) {
                           l.remove(&p[2]);
                           l.add(&p[2]);
                         },
                         {0, 1, 3}, {0, 1, 3, 2}},
        ChangeDuringPass{"RemoveEarlierAndAdd", 3,
                         [](auto& l, auto& p) {
                           l.remove(&p[0]);
                           l.add(&p[4]);
                         },
                         {0, 1, 2, 3}, {1, 2, 3, 4}}),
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
    // The nested pass calls probe 0 again; without this check it would start passes without end.
    if (nested) return;
    nested = true;
    walk();
  };
  // Runs in the nested and in the outer pass. The second time 0 and 2 are already gone, so the
  // removals do nothing.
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
  // An exception has cut the previous pass short. This removal must still take effect as it does
  // outside a pass, leaving only 1 to be called.
  list.remove(&probe(0));
  EXPECT_THAT(pass(), ElementsAre(1));
}

}  // namespace
}  // namespace corvx::kestrel
