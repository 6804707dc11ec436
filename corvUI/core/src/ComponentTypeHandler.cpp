/*
 * Answers questions about component types from one table in which the position of an entry fixes
 * its id. Lookups by name search the table for an exact match, and ids are converted to positions
 * by subtracting one. The parameter-set type stored with an entry links it to a second table of
 * factories, which produces the default settings. Both tables are built once, on first use, and
 * are not changed afterwards, so the handler itself holds no state.
 */
#include <corvUI/core/ComponentTypeHandler.h>

#include <corvUI/core/ParameterSets.h>

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <vector>

namespace corvx::corvUI {

namespace {

// 35 types plus the two reserved ids. A new type at the end needs a larger count: surplus
// initialisers do not compile, while missing ones would leave empty slots.
constexpr std::size_t typeSlotCount = 37;

using TypeTable = std::array<std::optional<core::ComponentType>, typeSlotCount>;

// The parameter set cannot be deduced from the arguments and must be named at the call. Storing
// the address of the typeid result is sound because that object lives until the program ends.
template <typename ParameterSet>
core::ComponentType type(const char* name, std::int32_t width, std::int32_t height) {
  return {name, &typeid(ParameterSet), width, height};
}

// Built on first use rather than during static initialisation, so no other
// static initialiser can observe it half-built. Slot i holds id i + 1; the
// two empty slots are the reserved ids 27 and 28.
const TypeTable& typeTable() {
  // Order is significant, since moving or inserting an entry renumbers those behind it. TextButton
  // in slot 0 has id 1, Meter in slot 25 has id 26, and ValueField in slot 28 has id 29 because
  // the empty slots keep their places.
  static const TypeTable table{
      type<TextButtonParameterSet>("TextButton", 100, 30),
      type<LabelParameterSet>("Label", 100, 30),
      type<EmptyParameterSet>("Separator", 300, 10),
      type<EmptyParameterSet>("CogButton", 30, 30),
      type<EmptyParameterSet>("CrossButton", 30, 30),
      type<EmptyParameterSet>("MusicNoteButton", 12, 12),
      type<EmptyParameterSet>("LeftArrowButton", 14, 12),
      type<EmptyParameterSet>("RightArrowButton", 14, 12),
      type<EmptyParameterSet>("IconLinkButton", 12, 12),
      type<EmptyParameterSet>("DimmerComponent", 200, 200),
      type<TextFieldParameterSet>("TextField", 250, 30),
      type<EmptyParameterSet>("RotarySlider", 50, 50),
      type<EmptyParameterSet>("ComboBox", 80, 20),
      type<DropDownMenuParameterSet>("DropDownMenu", 100, 21),
      type<TextToggleParameterSet>("TextToggle", 80, 40),
      type<TextToggleParameterSet>("OutlinedTextToggle", 46, 20),
      type<EmptyParameterSet>("DisclosureTriangle", 7, 6),
      type<EmptyParameterSet>("CheckBox", 10, 10),
      type<TextToggleParameterSet>("VisualizerToggle", 75, 20),
      type<EmptyParameterSet>("PowerToggle", 28, 20),
      type<KnobParameterSet>("Knob", 60, 60),
      type<SliderParameterSet>("LinearSlider", 200, 30),
      type<PanelParameterSet>("Panel", 72, 72),
      type<EmptyParameterSet>("TrianglePad", 228, 204),
      type<EmptyParameterSet>("TrianglePadMicro", 228, 204),
      type<MeterParameterSet>("Meter", 20, 200),
      std::nullopt,
      std::nullopt,
      type<ValueFieldParameterSet>("ValueField", 36, 12),
      type<EmptyParameterSet>("LowShelfFilterIcon", 12, 6),
      type<EmptyParameterSet>("BellFilterIcon", 12, 6),
      type<EmptyParameterSet>("HighShelfFilterIcon", 12, 6),
      type<EmptyParameterSet>("CorvaneTextLogo", 60, 24),
      type<EmptyParameterSet>("CorvanePictureLogo", 15, 20),
      type<EmptyParameterSet>("VelmoraLogo", 76, 24),
      type<EmptyParameterSet>("VelmoraMicroLogo", 122, 16),
      type<EmptyParameterSet>("OrvoLogo", 69, 24),
  };
  return table;
}

// Index into the type table of the first type with exactly this name.
std::size_t findType(const std::string& typeName) {
  // The empty slots are tested before the name is read. The comparison is case-sensitive, so
  // "textbutton" does not find TextButton.
  const auto& table = typeTable();
  const auto found = std::find_if(table.begin(), table.end(),
                                  [&](const auto& slot) { return slot.has_value() && slot->name == typeName; });
  if (found == table.end()) throw std::runtime_error("no such type");
  return static_cast<std::size_t>(found - table.begin());
}

// The dereference relies on findType() returning only filled slots and throwing otherwise. The
// reference stays valid because the table is static.
const core::ComponentType& typeNamed(const std::string& typeName) { return *typeTable()[findType(typeName)]; }

// Pairs a parameter-set type with the function that makes its default. Several component types
// share one entry, as TextToggle and VisualizerToggle do.
struct DefaultParameterSetEntry {
  const std::type_info* kind;
  std::any (*create)();
};

}  // namespace

std::int32_t ComponentTypeHandler::getTypeId(const std::string& typeName) const {
  return static_cast<std::int32_t>(findType(typeName)) + 1;
}

const std::string& ComponentTypeHandler::getTypeName(std::int32_t id) const {
  const auto& table = typeTable();
  // The range is tested first, so the slot is read only with a valid index. Ids 0 and 38 fail the
  // range test; id 27 passes it but finds slot 26 empty.
  if (id < 1 || id > static_cast<std::int32_t>(table.size()) || !table[static_cast<std::size_t>(id - 1)])
    throw std::runtime_error("no such id");
  return table[static_cast<std::size_t>(id - 1)]->name;
}

const std::type_info& ComponentTypeHandler::getParameterSetType(const std::string& typeName) const {
  return *typeNamed(typeName).parameterSetType;
}

std::pair<std::int32_t, std::int32_t> ComponentTypeHandler::getDefaultSize(const std::string& typeName) const {
  const auto& type = typeNamed(typeName);
  return {type.defaultWidth, type.defaultHeight};
}

std::any ComponentTypeHandler::createDefaultParameterSet(const std::string& typeName) const {
  // An unknown name ends here with "no such type", before the factories are searched.
  const std::type_info& kind = getParameterSetType(typeName);

  static const std::vector<DefaultParameterSetEntry> defaults{
      {&typeid(TextButtonParameterSet), &defaultTextButtonParameterSet},
      {&typeid(TextFieldParameterSet), &defaultTextFieldParameterSet},
      {&typeid(LabelParameterSet), &defaultLabelParameterSet},
      {&typeid(SliderParameterSet), &defaultSliderParameterSet},
      {&typeid(KnobParameterSet), &defaultKnobParameterSet},
      {&typeid(PanelParameterSet), &defaultPanelParameterSet},
      {&typeid(DropDownMenuParameterSet), &defaultDropDownMenuParameterSet},
      {&typeid(EmptyParameterSet), &defaultEmptyParameterSet},
      {&typeid(ValueFieldParameterSet), &defaultValueFieldParameterSet},
      {&typeid(TextToggleParameterSet), &defaultTextToggleParameterSet},
      {&typeid(MeterParameterSet), &defaultMeterParameterSet},
  };

  // type_info objects of one type may differ in address across shared
  // libraries, so compare them by equality.
  const auto found = std::find_if(defaults.begin(), defaults.end(),
                                  [&](const DefaultParameterSetEntry& entry) { return *entry.kind == kind; });
  // Reached when the type table uses a parameter set that has no factory above, so a new parameter
  // set needs an entry in both places.
  if (found == defaults.end()) throw std::runtime_error("Unknown parameter set");
  // The factory runs on each call, so every caller gets a set of its own to modify.
  return found->create();
}

void ComponentTypeHandler::forEachType(std::function<void(const core::ComponentType&)> visitor) const {
  // Refuses an empty visitor up front, before the table is walked.
  if (!visitor) throw std::bad_function_call();
  // Visits in ascending id order and skips the reserved slots. The visitor is not given the id,
  // and because of the gap it cannot get it by counting calls: the 27th call is for id 29.
  for (const auto& slot : typeTable())
    if (slot) visitor(*slot);
}

}  // namespace corvx::corvUI
