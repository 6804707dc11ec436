/*
 * Checks ComponentManager through its public calls, looking at both the resulting state and the
 * exact order of notifications. The fixture registers a RecordingListener, and fillABC gives many
 * of the tests three known components and an empty recording. A typical test then acts, compares
 * listener.take() with the expected lines and inspects the components. Reordering runs as a table
 * of cases, and makeComponentUuid is tested on its own at the end.
 */
#include <corvUI/core/ComponentManager.h>
#include <corvUI/core/ParameterSets.h>

#include "RecordingListener.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace corvx::corvUI::core {
namespace {

using test_support::RecordingListener;

// The fixed values double as expectations: later tests compare against the name "n" and the bounds
// 1, 2, 3, 4 to show that nothing was changed.
ComponentDescription description(const std::string& uuid, const std::string& name = "n") {
  ComponentDescription d;
  d.uuid = uuid;
  d.name = name;
  d.bounds = {1, 2, 3, 4};
  d.typeName = "Panel";
  d.parameterSet = PanelParameterSet{};
  d.isVisible = true;
  return d;
}

// Keeps the list order, which the reorder tests rely on: the front component is the last in the
// list.
std::vector<std::string> uuids(const IComponentReader& manager) {
  std::vector<std::string> result;
  for (const auto& d : manager.getComponents()) result.push_back(d.uuid);
  return result;
}

class ComponentManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { manager.addListener(&listener); }

  // Components A, B, C, with the given index selected; the recording starts
  // afterwards.
  void fillABC(std::optional<std::size_t> selected) {
    for (const char* uuid : {"A", "B", "C"}) manager.addComponent(description(uuid));
    // The selection has to follow the additions, because an index beyond the list is ignored.
    manager.setSelection(selected);
    listener.take();
  }

  // Declared before the listener, so it is constructed before the object that refers to it and
  // destroyed after it.
  ComponentManager manager;
  RecordingListener listener{manager};
};

using Events = std::vector<std::string>;

// Uses a manager of its own without a listener, so these are the bare starting values.
TEST(ComponentManager, StartsEmptyWithTheDefaultCanvasAndOptions) {
  ComponentManager manager;
  EXPECT_TRUE(manager.getComponents().empty());
  EXPECT_EQ(manager.getCanvas().width, 600);
  EXPECT_EQ(manager.getCanvas().height, 400);
  EXPECT_EQ(manager.getCanvas().color, "FF000000");
  EXPECT_FALSE(manager.getSelection());
  EXPECT_EQ(manager.getSelectedComponent(), nullptr);
  EXPECT_FALSE(manager.getNotifyingOption());
  EXPECT_TRUE(manager.getSilentOption());
  EXPECT_EQ(manager.getNumericOption(), 0.0f);
}

TEST_F(ComponentManagerTest, AddingCopiesTheDescriptionDeeplyAndKeepsTheSelection) {
  fillABC(1);
  auto added = description("D");
  manager.addComponent(added);
  // Changes the caller's set after it was added. The stored copy must still have the default
  // corner size of 6, not 99.
  std::any_cast<PanelParameterSet&>(added.parameterSet).cornerSize = 99.0f;

  EXPECT_EQ(listener.take(), (Events{"componentAdded D"}));
  EXPECT_EQ(uuids(manager), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(std::any_cast<const PanelParameterSet&>(manager.getComponents().back().parameterSet).cornerSize, 6.0f);
  EXPECT_EQ(manager.getSelection(), 1u);
}

TEST_F(ComponentManagerTest, EditsOfTheSelectedComponentChangeItAndNotify) {
  fillABC(1);
  manager.setSelectedComponentName("renamed");
  manager.setSelectedComponentBounds({5, 6, 7, 8});
  MeterParameterSet meter;
  meter.indicatorColor = juce::Colour(0xff123456);
  manager.setSelectedComponentParameterSet(meter);

  // The first line already shows the new name, so listeners are told after the change is stored.
  // Each setter sends its own notification.
  EXPECT_EQ(listener.take(),
            (Events{"componentChanged B renamed", "componentChanged B renamed", "componentChanged B renamed"}));
  const auto& b = manager.getComponents()[1];
  EXPECT_EQ(b.name, "renamed");
  EXPECT_EQ(b.bounds, (Bounds{5, 6, 7, 8}));
  // The kind is not checked against the type name.
  EXPECT_EQ(std::any_cast<const MeterParameterSet&>(b.parameterSet).indicatorColor, juce::Colour(0xff123456));
}

TEST_F(ComponentManagerTest, EditsWithoutASelectionChangeNothingAndNotifyNobody) {
  fillABC(std::nullopt);
  manager.setSelectedComponentName("renamed");
  manager.setSelectedComponentBounds({5, 6, 7, 8});
  manager.setSelectedComponentParameterSet(MeterParameterSet{});
  manager.removeSelectedComponent();
  manager.duplicateSelectedComponent();
  manager.bringSelectedComponentToFront();
  manager.sendSelectedComponentToBack();

  EXPECT_TRUE(listener.take().empty());
  EXPECT_EQ(uuids(manager), (std::vector<std::string>{"A", "B", "C"}));
  for (const auto& d : manager.getComponents()) {
    EXPECT_EQ(d.name, "n");
    EXPECT_EQ(d.bounds, (Bounds{1, 2, 3, 4}));
    EXPECT_EQ(d.parameterSet.type(), typeid(PanelParameterSet));
  }
}

TEST_F(ComponentManagerTest, SelectionNotifiesOnlyOnChangeAndIgnoresIndicesBeyondTheList) {
  fillABC(std::nullopt);
  manager.setSelection(std::nullopt);
  manager.setSelection(2);
  manager.setSelection(2);
  manager.setSelection(3);
  // A range check written as index + 1 <= size would wrap to 0 for this value and accept it.
  manager.setSelection(std::numeric_limits<std::size_t>::max());
  EXPECT_EQ(manager.getSelection(), 2u);
  manager.setSelection(std::nullopt);

  EXPECT_EQ(listener.take(), (Events{"selectionChanged 2", "selectionChanged none"}));
}

TEST_F(ComponentManagerTest, SelectComponentTakesTheFirstMatchOrEmptiesTheSelection) {
  fillABC(1);
  // This second "A" lands at index 3, so the expected selection of 0 shows that the search starts
  // from the beginning. Repeating either call adds no line, because the selection no longer
  // changes.
  manager.addComponent(description("A"));
  manager.selectComponent("A");
  manager.selectComponent("A");
  manager.selectComponent("missing");
  manager.selectComponent("missing");

  EXPECT_EQ(listener.take(), (Events{"componentAdded A", "selectionChanged 0", "selectionChanged none"}));
}

TEST_F(ComponentManagerTest, ClearEmptiesComponentsAndSelectionButKeepsTheCanvas) {
  fillABC(1);
  manager.setCanvas({10, 20, "FF112233"});
  manager.clear();

  // Index 1 was selected, yet no selectionChanged arrives: listeners have to take
  // componentsCleared as the end of the selection too.
  EXPECT_EQ(listener.take(), (Events{"canvasChanged", "componentsCleared"}));
  EXPECT_TRUE(manager.getComponents().empty());
  EXPECT_FALSE(manager.getSelection());
  EXPECT_EQ(manager.getCanvas().width, 10);
  EXPECT_EQ(manager.getCanvas().height, 20);
  EXPECT_EQ(manager.getCanvas().color, "FF112233");
}

TEST_F(ComponentManagerTest, RemoveErasesTheSelectedComponentThenEmptiesTheSelection) {
  fillABC(1);
  manager.removeSelectedComponent();

  // The selection becomes empty and does not pass to C, which now has index 1.
  EXPECT_EQ(listener.take(), (Events{"componentRemoved B", "selectionChanged none"}));
  EXPECT_EQ(uuids(manager), (std::vector<std::string>{"A", "C"}));
}

// One row of the reorder table: the uuids to add, the index to select, the direction, and the
// order and notifications expected afterwards. GoogleTest uses the label in the test name, so it
// must be unique and free of spaces.
struct ReorderCase {
  const char* label;
  std::vector<std::string> start;
  std::size_t selected;
  bool toFront;
  std::vector<std::string> order;
  Events events;
};

class ComponentManagerReorderTest : public ComponentManagerTest, public ::testing::WithParamInterface<ReorderCase> {};

TEST_P(ComponentManagerReorderTest, MovesTheSelectedComponentAndKeepsItSelected) {
  const auto& c = GetParam();
  for (const auto& uuid : c.start)
    manager.addComponent(description(uuid, uuid + std::to_string(manager.getComponents().size())));
  manager.setSelection(c.selected);
  const std::string movedName = manager.getSelectedComponent()->name;
  listener.take();

  if (c.toFront)
    manager.bringSelectedComponentToFront();
  else
    manager.sendSelectedComponentToBack();

  EXPECT_EQ(listener.take(), c.events);
  EXPECT_EQ(uuids(manager), c.order);
  ASSERT_NE(manager.getSelectedComponent(), nullptr);
  // Compares names because uuids are not enough: after X1 moves to the front the order is A0, B2,
  // X3, X1, and a search for "X" would stop at X3.
  EXPECT_EQ(manager.getSelectedComponent()->name, movedName);
}

// Moving B from index 1 to the front gives A, C, B, and the selection follows it to 2. When the
// component is already at its destination, as in LastToFront and FirstToBack, the move is still
// announced, but the index stays the same and no selectionChanged follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComponentManagerReorderTest,
    ::testing::Values(ReorderCase{"MiddleToFront",
                                  {"A", "B", "C"},
                                  1,
                                  true,
                                  {"A", "C", "B"},
                                  {"componentBroughtToFront B", "selectionChanged 2"}},
                      ReorderCase{"MiddleToBack",
                                  {"A", "B", "C"},
                                  1,
                                  false,
                                  {"B", "A", "C"},
                                  {"componentSentToBack B", "selectionChanged 0"}},
                      ReorderCase{
                          "LastToFront", {"A", "B", "C"}, 2, true, {"A", "B", "C"}, {"componentBroughtToFront C"}},
                      ReorderCase{"FirstToBack", {"A", "B", "C"}, 0, false, {"A", "B", "C"}, {"componentSentToBack A"}},
                      // With a repeated uuid a lookup by uuid would select the namesake.
                      ReorderCase{"RepeatedUuidToFront",
                                  {"A", "X", "B", "X"},
                                  1,
                                  true,
                                  {"A", "B", "X", "X"},
                                  {"componentBroughtToFront X", "selectionChanged 3"}},
                      ReorderCase{"RepeatedUuidToBack",
                                  {"X", "A", "X"},
                                  2,
                                  false,
                                  {"X", "X", "A"},
                                  {"componentSentToBack X", "selectionChanged 0"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ComponentManagerTest, DuplicateAppendsACopyWithAFreshUuidAndKeepsTheSelection) {
  fillABC(1);
  manager.duplicateSelectedComponent();

  ASSERT_EQ(manager.getComponents().size(), 4u);
  const auto& original = manager.getComponents()[1];
  const auto& copy = manager.getComponents()[3];
  EXPECT_EQ(listener.take(), (Events{"componentAdded " + copy.uuid}));
  // 32 hex digits, four hyphens and two braces make 38 characters.
  EXPECT_EQ(copy.uuid.size(), 38u);
  EXPECT_NE(copy.uuid, original.uuid);
  EXPECT_EQ(copy.name, original.name);
  EXPECT_EQ(copy.bounds, original.bounds);
  EXPECT_EQ(copy.typeName, original.typeName);
  EXPECT_EQ(copy.isVisible, original.isVisible);
  EXPECT_TRUE(std::any_cast<const PanelParameterSet&>(copy.parameterSet) ==
              std::any_cast<const PanelParameterSet&>(original.parameterSet));
  // The copy sits at index 3 but is not selected; the original stays so.
  EXPECT_EQ(manager.getSelection(), 1u);
}

TEST_F(ComponentManagerTest, VisibilityGoesToTheFirstMatchAndAnUnknownUuidIsIgnoredSilently) {
  fillABC(std::nullopt);
  // A second "A" at index 3. It must remain visible, since just the first match is hidden.
  manager.addComponent(description("A"));
  listener.take();
  manager.setComponentVisible("A", false);
  manager.setComponentVisible("missing", false);

  EXPECT_EQ(listener.take(), (Events{"componentVisibilityChanged A 0"}));
  const auto& components = manager.getComponents();
  EXPECT_FALSE(components[0].isVisible);
  for (std::size_t i = 1; i < components.size(); ++i) EXPECT_TRUE(components[i].isVisible);
}

TEST_F(ComponentManagerTest, OptionsAreStoredAndOnlyTheNotifyingOneNotifiesEvenWhenUnchanged) {
  // The option is false from the start, yet setting it to false again is reported, unlike a
  // repeated selection.
  manager.setNotifyingOption(false);
  manager.setNotifyingOption(true);
  manager.setSilentOption(false);
  manager.setNumericOption(2.5f);

  EXPECT_EQ(listener.take(), (Events{"notifyingOptionChanged 0", "notifyingOptionChanged 1"}));
  EXPECT_TRUE(manager.getNotifyingOption());
  EXPECT_FALSE(manager.getSilentOption());
  EXPECT_EQ(manager.getNumericOption(), 2.5f);
}

TEST_F(ComponentManagerTest, ListenersAreHeldOnceAndRemovable) {
  RecordingListener second{manager};
  manager.addListener(&second);
  // Adding the same listener again has no effect: the canvas change below reaches it once. The
  // second removal is harmless as well.
  manager.addListener(&second);
  manager.setCanvas({1, 2, "0"});
  manager.removeListener(&second);
  manager.removeListener(&second);
  // The same canvas as before still notifies, so the manager does not filter out unchanged values.
  manager.setCanvas({1, 2, "0"});

  EXPECT_EQ(second.take(), (Events{"canvasChanged"}));
  EXPECT_EQ(listener.take(), (Events{"canvasChanged", "canvasChanged"}));
}

// A listener that removes itself and another listener during a notification:
// iteration over a copy calls every listener registered when it began.
class SelfRemovingListener : public RecordingListener {
 public:
  SelfRemovingListener(IComponentManager& manager, IComponentManager::Listener*& other)
      : RecordingListener(manager), manager(manager), other(other) {}
  void canvasChanged() override {
    // Recorded before the removals, so the line is there whatever they do to the registration.
    RecordingListener::canvasChanged();
    manager.removeListener(this);
    manager.removeListener(other);
  }

 private:
  // The base class keeps its reference private, so this class needs one of its own to remove
  // listeners.
  IComponentManager& manager;
  IComponentManager::Listener*& other;
};

TEST_F(ComponentManagerTest, ListenersChangingTheSetDuringANotificationDoNotBreakIt) {
  IComponentManager::Listener* other = &listener;
  SelfRemovingListener remover{manager, other};
  manager.addListener(&remover);
  manager.setCanvas({1, 2, "0"});
  // By now both listeners are removed, so this change adds no line and each record holds just the
  // first one.
  manager.setCanvas({1, 2, "0"});

  EXPECT_EQ(remover.take(), (Events{"canvasChanged"}));
  EXPECT_EQ(listener.take(), (Events{"canvasChanged"}));
}

TEST(MakeComponentUuid, GivesBracedLowerCaseHexIdentifiersThatDiffer) {
  const std::regex form("\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}");
  // A repeated identifier would collapse in the set and leave fewer than 64 entries.
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    const auto uuid = makeComponentUuid();
    EXPECT_TRUE(std::regex_match(uuid, form)) << uuid;
    seen.insert(uuid);
  }
  EXPECT_EQ(seen.size(), 64u);
}

}  // namespace
}  // namespace corvx::corvUI::core
