/*
 * Implements core::IFactory in one final class, so code that holds only the interface gets working
 * objects without naming their concrete types. A caller first wraps its own variables in values,
 * then passes those values, with views or services, to the calls for presenters and synchronizers.
 * Each product comes back as a sole owning pointer. Products are linked through the values they
 * share, so teardown runs backwards: presenters and synchronizers first, then the values, then the
 * wrapped variables.
 */
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "kestrel/core/IFactory.h"

namespace corvx::kestrel {

// The kit's composition root. Stateless: it may be used from any thread, and
// its products are then used on the message thread. Each operation only
// constructs its product; owned views move into it.
class Factory final : public core::IFactory {
 public:
  std::unique_ptr<core::IPinger> createPinger(int intervalMs) override;
  // Takes the action: the caller's callable is left empty.
  std::unique_ptr<core::IDelayedAction> createDelayedAction(std::function<void()>&& action,
                                                            std::chrono::milliseconds delay) override;
  // The presenter owns the button but only refers to urlOpener, so the opener has to outlive it. A
  // null view ends in std::invalid_argument.
  std::unique_ptr<core::IPresenter> createUrlButtonPresenter(std::unique_ptr<core::IButton> view,
                                                             core::IUrlOpener& urlOpener) override;
  std::unique_ptr<core::IPresenter> createComponentEnablementPresenter(std::unique_ptr<core::IEnableable> view,
                                                                       core::IBoolValue& value) override;
  // The presenter listens to the editor, not to the value: a later setValue from elsewhere does
  // not reach the editor through it.
  std::unique_ptr<core::IPresenter> createTextEditorPresenter(std::unique_ptr<core::ITextEditor> view,
                                                              core::IStringValue& value) override;
  std::unique_ptr<core::IPresenter> createComponentVisibilityPresenter(std::unique_ptr<core::IShowable> view,
                                                                       core::IBoolValue& value) override;
  std::unique_ptr<core::IPresenter> createVisibilityButtonPresenter(std::unique_ptr<core::IButton> view,
                                                                    core::IBoolValue& value) override;
  std::unique_ptr<core::ISynchronizer> createVisualizerVisibilitySynchronizer(
      core::IBoolValue& visualizerVisible, core::IBoolValue& visualizerVisibilityDecision,
      core::IBoolValue& overlayVisible) override;
  std::unique_ptr<core::ISynchronizer> createWarningOverlayVisibilitySynchronizer(
      core::IBoolValue& overlayVisible, core::IBoolValue& processingSupported) override;
  std::unique_ptr<core::IPresenter> createMouseHoldPresenter(std::unique_ptr<core::IClickable> view,
                                                             core::IBoolValue& value) override;
  // The view is borrowed here, not moved in: the caller keeps it alive until the presenter is
  // gone.
  std::unique_ptr<core::IPresenter> createScalePresenter(core::IScaleComponent& view,
                                                         core::IFloatValue& value) override;
  // Sizes come from effective, while a resize by the user goes to requested. With a baseSize of
  // 600 by 400 and a collapseHeight of 150, the base height is 250 while both flags are false and
  // 400 once either is true; at scale 1.5 the collapsed window is 900 by 375.
  std::unique_ptr<core::IPresenter> createConstrainedResizeComponentPresenter(
      core::IConstrainedResizeComponent& view, core::IFloatValue& requested, core::IFloatValue& effective,
      core::Size baseSize, int collapseHeight, core::IBoolValue& visualizerVisibilityDecision,
      core::IBoolValue& overlayVisible) override;
  std::unique_ptr<core::ISynchronizer> createUiScaleSynchronizer(
      core::IScreenSizeChangeNotifier& screenSizeChangeNotifier, core::IFloatValue& requested,
      core::IFloatValue& effective, core::IBoolValue& visualizerVisibilityDecision, core::IBoolValue& overlayVisible,
      core::Size baseSize, int collapseHeight) override;
  // The value works on the caller's variable itself, which must outlive it; PersistentPropertySet
  // declares each storage member before its value for that reason.
  std::unique_ptr<core::IFloatValue> createFloatValue(float& variable) override;
  // Throws std::invalid_argument for a null variable.
  std::unique_ptr<core::IFloatValue> createFloatValue(float* variable) override;
  std::unique_ptr<core::IBoolValue> createBoolValue(bool& variable) override;
  std::unique_ptr<core::IPresenter> createVisualizerTogglePresenter(
      std::unique_ptr<core::IToggleButton> view, core::IBoolValue& visualizerVisible,
      core::IBoolValue& visualizerVisibilityDecision) override;
  // Either flag being true selects expandedY; collapsedY applies only while both are false. The
  // two heights are plain ints, so a swapped pair still compiles.
  std::unique_ptr<core::IPresenter> createComponentPositionTogglePresenter(
      std::unique_ptr<core::IPositionable> view, core::IBoolValue& visualizerVisibilityDecision,
      core::IBoolValue& overlayVisible, int expandedY, int collapsedY) override;
  std::unique_ptr<core::ISynchronizer> createOverlayVisibilitySynchronizer(
      core::IBoolValue& target, core::IOverlaysVisibilityStateBundle& bundle) override;
  std::unique_ptr<core::IPresenter> createComponentResizePresenter(std::unique_ptr<core::IResizable> view,
                                                                   core::IBoolValue& visualizerVisibilityDecision,
                                                                   core::IBoolValue& overlayVisible,
                                                                   core::Size expandedSize,
                                                                   core::Size collapsedSize) override;
  // The menu listens to effective, not to requested. Item indices follow uiScaleSteps, so item 3
  // stands for 1.25.
  std::unique_ptr<core::IPresenter> createDropDownMenuPresenter(std::unique_ptr<core::IDropDownMenu> view,
                                                                core::IFloatValue& requested,
                                                                core::IFloatValue& effective) override;
  std::unique_ptr<core::ISynchronizer> createReleaseUrlSynchronizer(core::IStringValue& source,
                                                                    core::IStringValue& target) override;
};

}  // namespace corvx::kestrel
