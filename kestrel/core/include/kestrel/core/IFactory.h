/*
 * Lets code obtain presenters, synchronizers, values and services without depending on their
 * concrete classes; PersistentPropertySet, for one, takes this interface in its constructor.
 * Arguments show who owns what: a std::unique_ptr view passes to the product, while a plain
 * reference stays with the caller and must outlive the product that uses it. The returned
 * std::unique_ptr has to be kept, since dropping it destroys the product at once and a presenter
 * then unregisters from its view and values.
 */
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "kestrel/core/IBoolValue.h"
#include "kestrel/core/IFloatValue.h"
#include "kestrel/core/IPresenter.h"
#include "kestrel/core/IStringValue.h"
#include "kestrel/core/ISynchronizer.h"
#include "kestrel/core/Services.h"
#include "kestrel/core/Size.h"
#include "kestrel/core/Views.h"

namespace corvx::kestrel::core {

// The kit's composition root. Each operation only constructs its product with
// the arguments in the order given; owned views are moved into the product.
class IFactory {
 public:
  virtual ~IFactory() = default;

  virtual std::unique_ptr<IPinger> createPinger(int intervalMs) = 0;
  // The rvalue reference makes the handover visible at the call: a named std::function has to be
  // passed with std::move, while a lambda converts to a temporary and binds directly.
  virtual std::unique_ptr<IDelayedAction> createDelayedAction(std::function<void()>&& action,
                                                              std::chrono::milliseconds delay) = 0;
  virtual std::unique_ptr<IPresenter> createUrlButtonPresenter(std::unique_ptr<IButton> view,
                                                               IUrlOpener& urlOpener) = 0;
  virtual std::unique_ptr<IPresenter> createComponentEnablementPresenter(std::unique_ptr<IEnableable> view,
                                                                         IBoolValue& value) = 0;
  virtual std::unique_ptr<IPresenter> createTextEditorPresenter(std::unique_ptr<ITextEditor> view,
                                                                IStringValue& value) = 0;
  virtual std::unique_ptr<IPresenter> createComponentVisibilityPresenter(std::unique_ptr<IShowable> view,
                                                                         IBoolValue& value) = 0;
  // This presenter listens only to the button. A change of the value made elsewhere is not
  // reported to it, unlike the component visibility presenter above, which follows the value.
  virtual std::unique_ptr<IPresenter> createVisibilityButtonPresenter(std::unique_ptr<IButton> view,
                                                                      IBoolValue& value) = 0;
  virtual std::unique_ptr<ISynchronizer> createVisualizerVisibilitySynchronizer(
      IBoolValue& visualizerVisible, IBoolValue& visualizerVisibilityDecision, IBoolValue& overlayVisible) = 0;
  // Here overlayVisible comes first, while the call above takes it last. All of these are
  // IBoolValue references, so the compiler does not catch a mix-up.
  virtual std::unique_ptr<ISynchronizer> createWarningOverlayVisibilitySynchronizer(
      IBoolValue& overlayVisible, IBoolValue& processingSupported) = 0;
  // Press and release each negate the value, so it has to start false to mean "held": starting
  // from true, it is false while the button is down and true again afterwards.
  virtual std::unique_ptr<IPresenter> createMouseHoldPresenter(std::unique_ptr<IClickable> view, IBoolValue& value) = 0;
  virtual std::unique_ptr<IPresenter> createScalePresenter(IScaleComponent& view, IFloatValue& value) = 0;
  virtual std::unique_ptr<IPresenter> createConstrainedResizeComponentPresenter(
      IConstrainedResizeComponent& view, IFloatValue& requested, IFloatValue& effective, Size baseSize,
      int collapseHeight, IBoolValue& visualizerVisibilityDecision, IBoolValue& overlayVisible) = 0;
  // Both flags come before baseSize and collapseHeight here, whereas the constrained resize
  // presenter takes them after. The product derives effective from requested, the only direction
  // between the two.
  virtual std::unique_ptr<ISynchronizer> createUiScaleSynchronizer(IScreenSizeChangeNotifier& screenSizeChangeNotifier,
                                                                   IFloatValue& requested, IFloatValue& effective,
                                                                   IBoolValue& visualizerVisibilityDecision,
                                                                   IBoolValue& overlayVisible, Size baseSize,
                                                                   int collapseHeight) = 0;
  // Needs a named float, as a temporary does not bind to the reference. The product notifies on
  // every set, also of an equal value, whereas one from createBoolValue notifies only on a change.
  virtual std::unique_ptr<IFloatValue> createFloatValue(float& variable) = 0;
  // Same product as createFloatValue; kept for callers that bind by pointer.
  virtual std::unique_ptr<IFloatValue> createFloatValue(float* variable) = 0;
  virtual std::unique_ptr<IBoolValue> createBoolValue(bool& variable) = 0;
  // A click flips each flag on its own instead of copying one to the other: visible false and
  // decision true become true and false, so flags that differ stay different.
  virtual std::unique_ptr<IPresenter> createVisualizerTogglePresenter(std::unique_ptr<IToggleButton> view,
                                                                      IBoolValue& visualizerVisible,
                                                                      IBoolValue& visualizerVisibilityDecision) = 0;
  virtual std::unique_ptr<IPresenter> createComponentPositionTogglePresenter(std::unique_ptr<IPositionable> view,
                                                                             IBoolValue& visualizerVisibilityDecision,
                                                                             IBoolValue& overlayVisible, int expandedY,
                                                                             int collapsedY) = 0;
  virtual std::unique_ptr<ISynchronizer> createOverlayVisibilitySynchronizer(
      IBoolValue& target, IOverlaysVisibilityStateBundle& bundle) = 0;
  virtual std::unique_ptr<IPresenter> createComponentResizePresenter(std::unique_ptr<IResizable> view,
                                                                     IBoolValue& visualizerVisibilityDecision,
                                                                     IBoolValue& overlayVisible, Size expandedSize,
                                                                     Size collapsedSize) = 0;
  virtual std::unique_ptr<IPresenter> createDropDownMenuPresenter(std::unique_ptr<IDropDownMenu> view,
                                                                  IFloatValue& requested, IFloatValue& effective) = 0;
  // Source and target have the same type, so only their order tells which string is read and which
  // is written.
  virtual std::unique_ptr<ISynchronizer> createReleaseUrlSynchronizer(IStringValue& source, IStringValue& target) = 0;
};

}  // namespace corvx::kestrel::core
