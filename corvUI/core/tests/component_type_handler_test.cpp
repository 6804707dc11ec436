/*
 * A hand-written table of the expected component types is compared with what ComponentTypeHandler
 * reports by name, by id and by visiting. The table is the common source for the lookup and the
 * visiting tests, so a new type needs a row here, placed by its id. The other tests cover names
 * and ids that match nothing, and whether default sets and type names stay independent of the
 * handler that supplied them.
 */
#include <corvUI/core/ComponentTypeHandler.h>
#include <corvUI/core/ParameterSets.h>

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

namespace corvx::corvUI {
namespace {

// The kind is held by pointer because std::type_info cannot be copied.
struct ExpectedType {
  std::int32_t id;
  const char* name;
  std::int32_t width;
  std::int32_t height;
  const std::type_info* kind;
};

// The parameter set type is given as a template argument, so a row cannot name a type that does
// not exist. The address stays valid, as type_info objects live until the program ends.
template <typename ParameterSet>
ExpectedType row(std::int32_t id, const char* name, std::int32_t width, std::int32_t height) {
  return {id, name, width, height, &typeid(ParameterSet)};
}

// Rows must stay in ascending id order, because the visiting test compares by position. Ids 27 and
// 28 are left out: they name no type, and visiting passes over them. Several names may share one
// kind, as the three toggles do.
const std::vector<ExpectedType>& expectedTypes() {
  static const std::vector<ExpectedType> types{
      row<TextButtonParameterSet>(1, "TextButton", 100, 30),
      row<LabelParameterSet>(2, "Label", 100, 30),
      row<EmptyParameterSet>(3, "Separator", 300, 10),
      row<EmptyParameterSet>(4, "CogButton", 30, 30),
      row<EmptyParameterSet>(5, "CrossButton", 30, 30),
      row<EmptyParameterSet>(6, "MusicNoteButton", 12, 12),
      row<EmptyParameterSet>(7, "LeftArrowButton", 14, 12),
      row<EmptyParameterSet>(8, "RightArrowButton", 14, 12),
      row<EmptyParameterSet>(9, "IconLinkButton", 12, 12),
      row<EmptyParameterSet>(10, "DimmerComponent", 200, 200),
      row<TextFieldParameterSet>(11, "TextField", 250, 30),
      row<EmptyParameterSet>(12, "RotarySlider", 50, 50),
      row<EmptyParameterSet>(13, "ComboBox", 80, 20),
      row<DropDownMenuParameterSet>(14, "DropDownMenu", 100, 21),
      row<TextToggleParameterSet>(15, "TextToggle", 80, 40),
      row<TextToggleParameterSet>(16, "OutlinedTextToggle", 46, 20),
      row<EmptyParameterSet>(17, "DisclosureTriangle", 7, 6),
      row<EmptyParameterSet>(18, "CheckBox", 10, 10),
      row<TextToggleParameterSet>(19, "VisualizerToggle", 75, 20),
      row<EmptyParameterSet>(20, "PowerToggle", 28, 20),
      row<KnobParameterSet>(21, "Knob", 60, 60),
      row<SliderParameterSet>(22, "LinearSlider", 200, 30),
      row<PanelParameterSet>(23, "Panel", 72, 72),
      row<EmptyParameterSet>(24, "TrianglePad", 228, 204),
      row<EmptyParameterSet>(25, "TrianglePadMicro", 228, 204),
      row<MeterParameterSet>(26, "Meter", 20, 200),
      row<ValueFieldParameterSet>(29, "ValueField", 36, 12),
      row<EmptyParameterSet>(30, "LowShelfFilterIcon", 12, 6),
      row<EmptyParameterSet>(31, "BellFilterIcon", 12, 6),
      row<EmptyParameterSet>(32, "HighShelfFilterIcon", 12, 6),
      row<EmptyParameterSet>(33, "CorvaneTextLogo", 60, 24),
      row<EmptyParameterSet>(34, "CorvanePictureLogo", 15, 20),
      row<EmptyParameterSet>(35, "VelmoraLogo", 76, 24),
      row<EmptyParameterSet>(36, "VelmoraMicroLogo", 122, 16),
      row<EmptyParameterSet>(37, "OrvoLogo", 69, 24),
  };
  return types;
}

// Fails when nothing is thrown or the message differs. An exception of another type is not caught
// here and fails the calling test.
template <typename Call>
void expectRuntimeError(Call&& call, const char* message) {
  try {
    call();
    ADD_FAILURE() << "expected std::runtime_error \"" << message << "\"";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), message);
  }
}

TEST(ComponentTypeHandler, AnswersEveryQuestionForEveryTypeFromOneTable) {
  const ComponentTypeHandler handler;
  for (const auto& expected : expectedTypes()) {
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(handler.getTypeId(expected.name), expected.id);
    EXPECT_EQ(handler.getTypeName(expected.id), expected.name);
    // Dereferenced so that the type_info objects are compared by value; their addresses need not
    // be equal for the same type.
    EXPECT_EQ(handler.getParameterSetType(expected.name), *expected.kind);
    EXPECT_EQ(handler.getDefaultSize(expected.name), std::make_pair(expected.width, expected.height));
    // The default table must have an entry for the registry's kind.
    EXPECT_EQ(handler.createDefaultParameterSet(expected.name).type(), *expected.kind);
  }
}

TEST(ComponentTypeHandler, ForEachTypeVisitsTheTableInIdOrderSkippingReservedIds) {
  const ComponentTypeHandler handler;
  std::vector<core::ComponentType> visited;
  handler.forEachType([&](const core::ComponentType& type) { visited.push_back(type); });

  // Catches a type that is missing from either side and stops before the loop could index past the
  // shorter list.
  ASSERT_EQ(visited.size(), expectedTypes().size());
  for (std::size_t i = 0; i < visited.size(); ++i) {
    // No id is compared here. The position stands for it, so a swapped pair shows up as a wrong
    // name.
    const auto& expected = expectedTypes()[i];
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(visited[i].name, expected.name);
    EXPECT_EQ(*visited[i].parameterSetType, *expected.kind);
    EXPECT_EQ(visited[i].defaultWidth, expected.width);
    EXPECT_EQ(visited[i].defaultHeight, expected.height);
  }
}

TEST(ComponentTypeHandler, ForEachTypeWithAnEmptyVisitorFailsBeforeVisiting) {
  const ComponentTypeHandler handler;
  // The braces make an empty std::function. The handler must report it with the standard exception
  // and not with its own runtime_error.
  EXPECT_THROW(handler.forEachType({}), std::bad_function_call);
}

TEST(ComponentTypeHandler, NameLookupsAreExactAndFailWithNoSuchType) {
  const ComponentTypeHandler handler;
  // Case and surrounding spaces count, so "knob" and "Knob " both miss "Knob". The empty name and
  // "Reserved" make sure that the gap in the ids cannot be reached by name.
  for (const char* name : {"knob", " Knob", "Knob ", "", "KNOB", "Reserved"}) {
    SCOPED_TRACE(name);
    expectRuntimeError([&] { handler.getTypeId(name); }, "no such type");
    expectRuntimeError([&] { handler.getParameterSetType(name); }, "no such type");
    expectRuntimeError([&] { handler.getDefaultSize(name); }, "no such type");
    expectRuntimeError([&] { handler.createDefaultParameterSet(name); }, "no such type");
  }
}

TEST(ComponentTypeHandler, IdsThatNameNoTypeFailWithNoSuchId) {
  const ComponentTypeHandler handler;
  // 0 and 38 lie just outside the range 1 to 37, and 27 and 28 lie in its gap. The two limits
  // check that the range is tested before any arithmetic: subtracting 1 from the smallest value
  // would overflow.
  for (const std::int32_t id :
       {0, -3, 27, 28, 38, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
    SCOPED_TRACE(id);
    expectRuntimeError([&] { handler.getTypeName(id); }, "no such id");
  }
}

TEST(ComponentTypeHandler, DefaultParameterSetsAreDefaultAndIndependent) {
  const ComponentTypeHandler handler;
  const auto expected = std::any_cast<TextToggleParameterSet>(defaultTextToggleParameterSet());

  // Not const, because it is edited below. The two names share one kind, so both must start from
  // equal defaults.
  auto outlined = handler.createDefaultParameterSet("OutlinedTextToggle");
  const auto visualizer = handler.createDefaultParameterSet("VisualizerToggle");
  EXPECT_TRUE(std::any_cast<TextToggleParameterSet>(outlined) == expected);
  EXPECT_TRUE(std::any_cast<const TextToggleParameterSet&>(visualizer) == expected);

  // The cast to a reference edits the set inside the std::any. If the handler handed out shared
  // state, the set created next would read "changed" in place of "ON".
  std::any_cast<TextToggleParameterSet&>(outlined).buttonOnText = "changed";
  const auto later = handler.createDefaultParameterSet("OutlinedTextToggle");
  EXPECT_EQ(std::any_cast<const TextToggleParameterSet&>(later).buttonOnText, "ON");
}

TEST(ComponentTypeHandler, TypeNamesAreStoredOnceForTheLifeOfTheLibrary) {
  // Each temporary handler is gone at the end of its statement, so the pointer can be used later
  // only if the name does not belong to the handler. Equal addresses show that both handlers refer
  // to the same string.
  const std::string* first = &ComponentTypeHandler{}.getTypeName(29);
  EXPECT_EQ(first, &ComponentTypeHandler{}.getTypeName(29));
  EXPECT_EQ(*first, "ValueField");
}

}  // namespace
}  // namespace corvx::corvUI
