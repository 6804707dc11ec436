/*
 * Builds the concrete timers, presenters, synchronizers and values, and hands each out through a
 * unique_ptr to its interface, so callers depend on the interfaces alone. No method keeps
 * anything: the caller owns the result and decides how long it lives. A view given as a unique_ptr
 * is moved on into its presenter, while whatever is given by reference stays the caller's.
 * Synchronizers and bound values hold on to those references, so the referenced objects must
 * outlive them. Synchronizers also register while being constructed, so for float and string
 * values the order of the create calls settles the order of notification.
 */
#include "kestrel/core/Factory.h"

#include <stdexcept>
#include <utility>

#include "kestrel/core/Presenters.h"
#include "kestrel/core/Synchronizers.h"
#include "kestrel/core/Timers.h"
#include "kestrel/core/Values.h"

namespace corvx::kestrel {

using namespace core;

// The timer runs from this call on, so a listener added later misses the pings before it.
// Destroying the result ends the pings.
std::unique_ptr<IPinger> Factory::createPinger(int intervalMs) { return std::make_unique<Pinger>(intervalMs); }

// Nothing is scheduled until start() is called on the result. An empty action is accepted here and
// only fails when the delay runs out.
std::unique_ptr<IDelayedAction> Factory::createDelayedAction(std::function<void()>&& action,
                                                             std::chrono::milliseconds delay) {
  // A moved-from std::function need not be empty; swapping guarantees that
  // the caller's is.
  std::function<void()> taken;
  taken.swap(action);
  // The clock is left at its default, steady_clock, so changes to the system time don't shift the
  // deadline.
  return std::make_unique<DelayedAction>(std::move(taken), delay);
}

std::unique_ptr<IPresenter> Factory::createUrlButtonPresenter(std::unique_ptr<IButton> view, IUrlOpener& urlOpener) {
  return std::make_unique<UrlButtonPresenter>(std::move(view), urlOpener);
}

std::unique_ptr<IPresenter> Factory::createComponentEnablementPresenter(std::unique_ptr<IEnableable> view,
                                                                        IBoolValue& value) {
  return std::make_unique<ComponentEnablementPresenter>(std::move(view), value);
}

std::unique_ptr<IPresenter> Factory::createTextEditorPresenter(std::unique_ptr<ITextEditor> view, IStringValue& value) {
  return std::make_unique<TextEditorPresenter>(std::move(view), value);
}

std::unique_ptr<IPresenter> Factory::createComponentVisibilityPresenter(std::unique_ptr<IShowable> view,
                                                                        IBoolValue& value) {
  return std::make_unique<ComponentVisibilityPresenter>(std::move(view), value);
}

std::unique_ptr<IPresenter> Factory::createVisibilityButtonPresenter(std::unique_ptr<IButton> view, IBoolValue& value) {
  return std::make_unique<VisibilityButtonPresenter>(std::move(view), value);
}

// The first argument is written and the other two are observed. All three have the same type, so a
// mix-up compiles. The result is applied during this call: a decision of true with a visible
// overlay sets visualizerVisible to false.
std::unique_ptr<ISynchronizer> Factory::createVisualizerVisibilitySynchronizer(IBoolValue& visualizerVisible,
                                                                               IBoolValue& visualizerVisibilityDecision,
                                                                               IBoolValue& overlayVisible) {
  return std::make_unique<VisualizerVisibilitySynchronizer>(visualizerVisible, visualizerVisibilityDecision,
                                                            overlayVisible);
}

// overlayVisible is the one written: processingSupported == false sets it to true before this
// returns.
std::unique_ptr<ISynchronizer> Factory::createWarningOverlayVisibilitySynchronizer(IBoolValue& overlayVisible,
                                                                                   IBoolValue& processingSupported) {
  return std::make_unique<WarningOverlayVisibilitySynchronizer>(overlayVisible, processingSupported);
}

std::unique_ptr<IPresenter> Factory::createMouseHoldPresenter(std::unique_ptr<IClickable> view, IBoolValue& value) {
  return std::make_unique<MouseHoldPresenter>(std::move(view), value);
}

// The view comes by reference, unlike most views here, so the caller goes on owning it.
std::unique_ptr<IPresenter> Factory::createScalePresenter(IScaleComponent& view, IFloatValue& value) {
  return std::make_unique<ScalePresenter>(view, value);
}

std::unique_ptr<IPresenter> Factory::createConstrainedResizeComponentPresenter(
    IConstrainedResizeComponent& view, IFloatValue& requested, IFloatValue& effective, Size baseSize,
    int collapseHeight, IBoolValue& visualizerVisibilityDecision, IBoolValue& overlayVisible) {
  return std::make_unique<ConstrainedResizeComponentPresenter>(view, requested, effective, baseSize, collapseHeight,
                                                               visualizerVisibilityDecision, overlayVisible);
}

// requested is read and effective is written; both are IFloatValue, so the compiler won't catch a
// swap. A scale that is too large drops only one step per run, so reaching one that fits depends
// on the window's resize writing back to the same requested value.
std::unique_ptr<ISynchronizer> Factory::createUiScaleSynchronizer(IScreenSizeChangeNotifier& screenSizeChangeNotifier,
                                                                  IFloatValue& requested, IFloatValue& effective,
                                                                  IBoolValue& visualizerVisibilityDecision,
                                                                  IBoolValue& overlayVisible, Size baseSize,
                                                                  int collapseHeight) {
  return std::make_unique<UiScaleSynchronizer>(screenSizeChangeNotifier, requested, effective,
                                               visualizerVisibilityDecision, overlayVisible, baseSize, collapseHeight);
}

std::unique_ptr<IFloatValue> Factory::createFloatValue(float& variable) {
  // The address selects FloatValue's binding constructor. Passing the variable itself would also
  // compile, but would copy the number into the value's own storage, and later writes would never
  // reach the caller's variable.
  return std::make_unique<FloatValue>(&variable);
}

std::unique_ptr<IFloatValue> Factory::createFloatValue(float* variable) {
  // Must come before the dereference below, which is undefined for null.
  if (variable == nullptr) throw std::invalid_argument("A bound float value needs a variable");
  // The dereferenced variable is a float lvalue, so this calls the reference overload and doesn't
  // recurse.
  return createFloatValue(*variable);
}

// Listeners hear only of changes made through setValue; writing to the variable directly notifies
// nobody.
std::unique_ptr<IBoolValue> Factory::createBoolValue(bool& variable) { return std::make_unique<BoolValue>(&variable); }

std::unique_ptr<IPresenter> Factory::createVisualizerTogglePresenter(std::unique_ptr<IToggleButton> view,
                                                                     IBoolValue& visualizerVisible,
                                                                     IBoolValue& visualizerVisibilityDecision) {
  return std::make_unique<VisualizerTogglePresenter>(std::move(view), visualizerVisible, visualizerVisibilityDecision);
}

// expandedY comes before collapsedY; both are plain ints, so a swap goes unnoticed by the
// compiler.
std::unique_ptr<IPresenter> Factory::createComponentPositionTogglePresenter(std::unique_ptr<IPositionable> view,
                                                                            IBoolValue& visualizerVisibilityDecision,
                                                                            IBoolValue& overlayVisible, int expandedY,
                                                                            int collapsedY) {
  return std::make_unique<ComponentPositionTogglePresenter>(std::move(view), visualizerVisibilityDecision,
                                                            overlayVisible, expandedY, collapsedY);
}

// The target takes on the bundle's current warning state during this call, not just at the next
// change.
std::unique_ptr<ISynchronizer> Factory::createOverlayVisibilitySynchronizer(IBoolValue& target,
                                                                            IOverlaysVisibilityStateBundle& bundle) {
  return std::make_unique<OverlayVisibilitySynchronizer>(target, bundle);
}

std::unique_ptr<IPresenter> Factory::createComponentResizePresenter(std::unique_ptr<IResizable> view,
                                                                    IBoolValue& visualizerVisibilityDecision,
                                                                    IBoolValue& overlayVisible, Size expandedSize,
                                                                    Size collapsedSize) {
  return std::make_unique<ComponentResizePresenter>(std::move(view), visualizerVisibilityDecision, overlayVisible,
                                                    expandedSize, collapsedSize);
}

std::unique_ptr<IPresenter> Factory::createDropDownMenuPresenter(std::unique_ptr<IDropDownMenu> view,
                                                                 IFloatValue& requested, IFloatValue& effective) {
  return std::make_unique<DropDownMenuPresenter>(std::move(view), requested, effective);
}

// Here the source comes first, whereas the other synchronizers that copy or combine flags take the
// written value first. The target keeps its text until the source next changes, so a source that
// is already filled has to be copied by the caller.
std::unique_ptr<ISynchronizer> Factory::createReleaseUrlSynchronizer(IStringValue& source, IStringValue& target) {
  return std::make_unique<ReleaseUrlSynchronizer>(source, target);
}

}  // namespace corvx::kestrel
