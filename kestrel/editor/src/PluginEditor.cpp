/*
 * Hosts the main view in a resizable plugin window and links the window's size to the UI scale.
 * PluginEditor reports each size change to its listeners and takes limits, aspect ratio and size
 * back through its setters, which is the interface ConstrainedResizeComponentPresenter works with.
 * The effective scale is one shared value, also given to the presenters that scale the main view
 * and the resize corner. ScreenSizeChangeNotifier polls the display's work area and passes changes
 * in its size to the scale synchronizer.
 */
#include "kestrel/editor/PluginEditor.h"
#include "kestrel/editor/EmbeddedLayouts.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include <corvUI/ComponentFactory.h>

#include "kestrel/core/Presenters.h"
#include "kestrel/core/Synchronizers.h"

namespace corvx::kestrel {

namespace {

std::unique_ptr<corvUI::core::IComponentManager> readMainLayout() {
  corvUI::ComponentFactory componentFactory;
  return componentFactory.createComponentManager(mainLayoutText());
}

}  // namespace

std::optional<juce::Rectangle<int>> ScreenSizeChangeNotifier::desktopWorkArea(const juce::Component& watched) {
  // Displays are matched in desktop coordinates, so the component's local bounds are converted
  // first.
  const auto screenBounds = watched.localAreaToGlobal(watched.getLocalBounds());
  const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(screenBounds);
  if (display == nullptr || display->userArea.isEmpty()) return std::nullopt;
  return display->userArea;
}

// Without a usable display at the start, the area counts as unboundedExtent on both sides, so it
// sets no practical limit. lookUpWorkArea already reads watched and workAreaLookup here, so both
// must be declared before userArea.
ScreenSizeChangeNotifier::ScreenSizeChangeNotifier(juce::Component& watched, WorkAreaLookup workAreaLookup)
    : watched(watched),
      workAreaLookup(std::move(workAreaLookup)),
      userArea(lookUpWorkArea().value_or(juce::Rectangle<int>(unboundedExtent, unboundedExtent))) {
  startTimer(pollIntervalMs);
}

ScreenSizeChangeNotifier::~ScreenSizeChangeNotifier() { stopTimer(); }

core::Size ScreenSizeChangeNotifier::getScreenSize() const { return {userArea.getWidth(), userArea.getHeight()}; }

void ScreenSizeChangeNotifier::addListener(Listener* listener) { listeners.add(listener); }

void ScreenSizeChangeNotifier::removeListener(Listener* listener) { listeners.remove(listener); }

void ScreenSizeChangeNotifier::timerCallback() {
  const auto found = lookUpWorkArea();
  // A failed lookup keeps the last known area. Only width and height are compared, as listeners
  // receive nothing else: moving to another display of equal size reports nothing.
  if (!found || (found->getWidth() == userArea.getWidth() && found->getHeight() == userArea.getHeight())) return;
  // Stored before the listeners run, so one that calls getScreenSize gets the new size.
  userArea = *found;
  const core::Size size = getScreenSize();
  listeners.call([size](Listener& listener) { listener.screenSizeChanged(size); });
}

// An empty area would step the editor down to its smallest scale: it counts
// as no display at all.
std::optional<juce::Rectangle<int>> ScreenSizeChangeNotifier::lookUpWorkArea() const {
  if (!workAreaLookup) return std::nullopt;
  const auto found = workAreaLookup(watched);
  if (!found || found->isEmpty()) return std::nullopt;
  return found;
}

int ScaledResizableCorner::sideFor(float scale) {
  return static_cast<int>(std::round(toAppliedScale(scale) * sideAtUnitScale));
}

ScaledResizableCorner::ScaledResizableCorner(juce::Component* componentToResize,
                                             juce::ComponentBoundsConstrainer* constrainer)
    : corvUI::ResizableCorner(componentToResize, constrainer) {}

void ScaledResizableCorner::resized() {
  // JUCE takes the monitor's size for a missing parent, and without a display
  // there is no monitor to ask.
  if (const auto* parent = getParentComponent()) {
    const int side = sideFor(scale);
    // Keeps the corner at the parent's bottom right: a side of 20 in a 1000 x 600 parent goes to
    // (980, 580). A changed side makes setBounds call resized again, but that inner call finds the
    // bounds already set and goes no deeper.
    setBounds(parent->getWidth() - side, parent->getHeight() - side, side, side);
  }
  corvUI::ResizableCorner::resized();
}

void ScaledResizableCorner::setScale(float newScale) {
  scale = toAppliedScale(newScale);
  // The parent's size has not changed, so nothing else would trigger the new placement.
  resized();
}

// effectiveScaleFactor and componentManager are passed to mainComponent, and mainComponent to the
// notifier, so the members must be declared in this order. The stored scale is limited before
// anything uses it.
PluginEditor::PluginEditor(PluginProcessor& processor, core::IPersistentPropertySet& persistentPropertySet,
                           core::IBoolValue& processingSupported,
                           ScreenSizeChangeNotifier::WorkAreaLookup workAreaLookup)
    : juce::AudioProcessorEditor(processor),
      effectiveScaleFactor(toAppliedScale(persistentPropertySet.getScaleFactor().getValue())),
      componentManager(readMainLayout()),
      mainComponent(processor.getParameterState(), processor, persistentPropertySet.getVisualizerVisibilityDecision(),
                    *componentManager, processingSupported, overlayVisible, persistentPropertySet.getScaleFactor(),
                    effectiveScaleFactor),
      screenSizeChangeNotifier(mainComponent, std::move(workAreaLookup)) {
  auto corner = std::make_unique<ScaledResizableCorner>(this, getConstrainer());
  // resizableCorner has the base type, so this reference is kept to reach setScale for the
  // presenter below.
  auto& scaledCorner = *corner;
  resizableCorner = std::move(corner);
  addChildComponent(*resizableCorner);
  // mainComponent is added later and would otherwise cover the corner.
  resizableCorner->setAlwaysOnTop(true);
  // JUCE creates a corner of its own here only if resizableCorner is still empty, so the scaled
  // one has to be in place first.
  setResizable(true, true);

  const auto& canvas = componentManager->getCanvas();
  const core::Size baseSize{canvas.width, canvas.height};
  addAndMakeVisible(mainComponent);

  auto& requestedScaleFactor = persistentPropertySet.getScaleFactor();
  auto& visualizerVisibilityDecision = persistentPropertySet.getVisualizerVisibilityDecision();
  presenters.push_back(std::make_unique<core::ConstrainedResizeComponentPresenter>(
      *this, requestedScaleFactor, effectiveScaleFactor, baseSize, visualizerCollapseHeight,
      visualizerVisibilityDecision, overlayVisible));
  presenters.push_back(std::make_unique<core::ScalePresenter>(mainComponent, effectiveScaleFactor));
  presenters.push_back(std::make_unique<core::ScalePresenter>(scaledCorner, effectiveScaleFactor));
  synchronizers.push_back(std::make_unique<core::UiScaleSynchronizer>(
      screenSizeChangeNotifier, requestedScaleFactor, effectiveScaleFactor, visualizerVisibilityDecision,
      overlayVisible, baseSize, visualizerCollapseHeight));
}

// Presenters and synchronizers refer to this editor and its members, so they are destroyed while
// all of those still exist.
PluginEditor::~PluginEditor() {
  destroyLastCreatedFirst(synchronizers);
  destroyLastCreatedFirst(presenters);
}

// mainComponent is not resized here; its size on screen follows from the transform its scale
// presenter sets.
void PluginEditor::resized() {
  const core::Size size{getWidth(), getHeight()};
  resizeListeners.call(
      [size](core::IConstrainedResizeComponent::Listener& listener) { listener.componentResized(size); });
}

void PluginEditor::setFixedAspectRatio(float ratio) {
  // JUCE takes 0 as "no fixed ratio", so a ratio that is negative, zero or not finite lifts the
  // constraint.
  getConstrainer()->setFixedAspectRatio(std::isfinite(ratio) && ratio > 0.0f ? static_cast<double>(ratio) : 0.0);
}

void PluginEditor::setSizeLimits(core::Size minimum, core::Size maximum) {
  const int minimumWidth = std::max(0, minimum.width);
  const int minimumHeight = std::max(0, minimum.height);
  // The maximum is raised to the minimum where it is smaller: a minimum of 500 with a maximum of
  // 300 gives 500 for both.
  getConstrainer()->setSizeLimits(minimumWidth, minimumHeight, std::max(minimumWidth, maximum.width),
                                  std::max(minimumHeight, maximum.height));
}

// A changed size comes back through resized, so the listener that asked for it is notified as
// well.
void PluginEditor::setSize(core::Size size) { setBounds(0, 0, size.width, size.height); }

void PluginEditor::addListener(core::IConstrainedResizeComponent::Listener* listener) { resizeListeners.add(listener); }

void PluginEditor::removeListener(core::IConstrainedResizeComponent::Listener* listener) {
  resizeListeners.remove(listener);
}

}  // namespace corvx::kestrel
