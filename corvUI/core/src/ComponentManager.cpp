/*
 * Implements the layout model as a vector whose order is the stacking order, with the last
 * component at the front. A mutator checks its target, changes the state and then runs the
 * matching callback on a snapshot of the listener set. The edits of the selected component all
 * resolve it through getSelectedComponent() and do nothing when that returns null. Moves and
 * removals must also update the selection index, because it names a position and not a component.
 */
#include <corvUI/core/ComponentManager.h>

#include <algorithm>
#include <random>

namespace corvx::corvUI::core {

namespace {

using Listeners = std::set<IComponentManager::Listener*>;

// Iterates over a copy, so the set may change under a listener without
// invalidating the iteration.
template <typename Call>
void notify(const Listeners& listeners, Call&& call) {
  const Listeners snapshot = listeners;
  for (auto* listener : snapshot) call(*listener);
}

// Stores the new selection and reports whether it differs from the old one.
bool changeSelection(std::optional<std::size_t>& selection, std::optional<std::size_t> next) {
  if (selection == next) return false;
  selection = next;
  return true;
}

}  // namespace

const std::vector<ComponentDescription>& ComponentManager::getComponents() const { return components; }

const Canvas& ComponentManager::getCanvas() const { return canvas; }

// Uuids are not checked for uniqueness. Listeners receive the caller's description rather than the
// stored copy.
void ComponentManager::addComponent(const ComponentDescription& description) {
  components.push_back(description);
  notify(listeners, [&](Listener& l) { l.componentAdded(description); });
}

// Listeners are told even when the new name equals the old one, since the values are not compared.
void ComponentManager::setSelectedComponentName(const std::string& name) {
  auto* selected = getSelectedComponent();
  if (selected == nullptr) return;
  selected->name = name;
  notify(listeners, [&](Listener& l) { l.componentChanged(*selected); });
}

// Works by uuid and leaves the selection alone. If a uuid occurs more than once, the first
// component in the list is the one changed.
void ComponentManager::setComponentVisible(const std::string& uuid, bool visible) {
  const auto found =
      std::find_if(components.begin(), components.end(), [&](const ComponentDescription& d) { return d.uuid == uuid; });
  // Nothing changed for an unknown uuid, so there is nothing to tell.
  if (found == components.end()) return;
  found->isVisible = visible;
  notify(listeners, [&](Listener& l) { l.componentVisibilityChanged(uuid, visible); });
}

void ComponentManager::setSelectedComponentBounds(const Bounds& bounds) {
  auto* selected = getSelectedComponent();
  if (selected == nullptr) return;
  selected->bounds = bounds;
  notify(listeners, [&](Listener& l) { l.componentChanged(*selected); });
}

void ComponentManager::setSelectedComponentParameterSet(std::any parameterSet) {
  auto* selected = getSelectedComponent();
  if (selected == nullptr) return;
  selected->parameterSet = std::move(parameterSet);
  notify(listeners, [&](Listener& l) { l.componentChanged(*selected); });
}

void ComponentManager::removeSelectedComponent() {
  if (getSelectedComponent() == nullptr) return;
  const auto index = *selection;
  // Copied before the erase, which destroys the string that the listeners are about to be given.
  const std::string uuid = components[index].uuid;
  components.erase(components.begin() + static_cast<std::ptrdiff_t>(index));
  notify(listeners, [&](Listener& l) { l.componentRemoved(uuid); });
  // Emptied before selectionChanged goes out, so a listener that asks for the selection then finds
  // none.
  selection.reset();
  notify(listeners, [](Listener& l) { l.selectionChanged(); });
}

// The canvas and the options survive. A dropped selection is not announced separately, so
// listeners have to treat componentsCleared as the end of the selection too.
void ComponentManager::clear() {
  components.clear();
  selection.reset();
  notify(listeners, [](Listener& l) { l.componentsCleared(); });
}

void ComponentManager::setSelection(std::optional<std::size_t> index) {
  // An index past the end would let the selection-based operations reach
  // beyond the list.
  if (index && *index >= components.size()) return;
  // Selecting the current index again stays silent, which keeps a listener that sets the selection
  // in response from looping.
  if (changeSelection(selection, index)) notify(listeners, [](Listener& l) { l.selectionChanged(); });
}

// A uuid that is not in the list leaves index empty and so clears the selection, unlike
// setSelection(), which ignores an index out of range and keeps the old one.
void ComponentManager::selectComponent(const std::string& uuid) {
  const auto found =
      std::find_if(components.begin(), components.end(), [&](const ComponentDescription& d) { return d.uuid == uuid; });
  std::optional<std::size_t> index;
  if (found != components.end()) index = static_cast<std::size_t>(found - components.begin());
  if (changeSelection(selection, index)) notify(listeners, [](Listener& l) { l.selectionChanged(); });
}

void ComponentManager::duplicateSelectedComponent() {
  const auto* selected = getSelectedComponent();
  if (selected == nullptr) return;
  // A copy, because adding may reallocate the list the selection points into.
  ComponentDescription duplicate = *selected;
  // The duplicate needs its own uuid, or lookups by uuid would find the original. The name and
  // bounds stay equal, and the original remains selected.
  duplicate.uuid = makeComponentUuid();
  addComponent(duplicate);
}

bool ComponentManager::getNotifyingOption() const { return notifyingOption; }

void ComponentManager::setNotifyingOption(bool flag) {
  notifyingOption = flag;
  notify(listeners, [&](Listener& l) { l.notifyingOptionChanged(flag); });
}

bool ComponentManager::getSilentOption() const { return silentOption; }

void ComponentManager::setSilentOption(bool flag) { silentOption = flag; }

float ComponentManager::getNumericOption() const { return numericOption; }

void ComponentManager::setNumericOption(float value) { numericOption = value; }

// The moved component's new index is selected directly rather than looked up
// by uuid: uuids may repeat, and a lookup would select an earlier namesake.
void ComponentManager::bringSelectedComponentToFront() {
  if (getSelectedComponent() == nullptr) return;
  const auto moved = components.begin() + static_cast<std::ptrdiff_t>(*selection);
  // Rotating keeps the order of the other components, which a swap would not. With A, B, C, D and
  // index 1 selected, the list becomes A, C, D, B and the selection moves from 1 to 3.
  std::rotate(moved, moved + 1, components.end());
  notify(listeners, [&](Listener& l) { l.componentBroughtToFront(components.back()); });
  // The list holds at least the selected component here, so the subtraction cannot wrap. A
  // component already at the front changes no index and triggers no selectionChanged.
  if (changeSelection(selection, components.size() - 1)) notify(listeners, [](Listener& l) { l.selectionChanged(); });
}

void ComponentManager::sendSelectedComponentToBack() {
  if (getSelectedComponent() == nullptr) return;
  const auto moved = components.begin() + static_cast<std::ptrdiff_t>(*selection);
  // The mirror image of moving to the front: with A, B, C, D and index 2 selected, the list
  // becomes C, A, B, D and the selection moves from 2 to 0.
  std::rotate(components.begin(), moved, moved + 1);
  notify(listeners, [&](Listener& l) { l.componentSentToBack(components.front()); });
  if (changeSelection(selection, std::size_t{0})) notify(listeners, [](Listener& l) { l.selectionChanged(); });
}

ComponentDescription* ComponentManager::getSelectedComponent() {
  // The size test matters while componentRemoved is being delivered: after the last of three
  // components is erased, the selection still holds 2 but the size is 2.
  if (!selection || *selection >= components.size()) return nullptr;
  return &components[*selection];
}

std::optional<std::size_t> ComponentManager::getSelection() const { return selection; }

void ComponentManager::setCanvas(const Canvas& newCanvas) {
  canvas = newCanvas;
  notify(listeners, [](Listener& l) { l.canvasChanged(); });
}

void ComponentManager::addListener(Listener* listener) { listeners.insert(listener); }

void ComponentManager::removeListener(Listener* listener) { listeners.erase(listener); }

std::string makeComponentUuid() {
  static constexpr char hexDigits[] = "0123456789abcdef";
  // Bytes per group: 16 in total, giving 32 hex digits, which with four hyphens and two braces
  // make 38 characters.
  static constexpr int groupSizes[] = {4, 2, 2, 2, 6};

  std::random_device entropy;
  std::uniform_int_distribution<int> byteDistribution(0, 255);
  std::string uuid = "{";
  for (const int groupSize : groupSizes) {
    // Only the opening brace is present before the first group, so the hyphen is put between
    // groups and not in front of them.
    if (uuid.size() > 1) uuid += '-';
    for (int i = 0; i < groupSize; ++i) {
      // Each byte from its own freshly seeded engine.
      std::mt19937 engine(entropy());
      const int byte = byteDistribution(engine);
      // High half first: a byte of 0xa7 appends 'a' and then '7'.
      uuid += hexDigits[byte >> 4];
      uuid += hexDigits[byte & 0x0f];
    }
  }
  uuid += '}';
  return uuid;
}

}  // namespace corvx::corvUI::core
