/*
 * Connects views with observable values in both directions: a user's action on a view is written
 * into a value, and a change of a value is pushed into a view. A presenter that shows state pushes
 * it in its constructor and again from valueChanged, which ignores its argument and reads the
 * value itself. Views are either owned through a unique_ptr that must not be null, or held by
 * reference. For the scale, input goes to `requested`, while what is shown follows `effective`.
 */
#include "kestrel/core/Presenters.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <utility>

namespace corvx::kestrel::core {
namespace {

// Runs inside the member initialisers, so a null view throws before the constructor body can use
// it.
template <typename View>
std::unique_ptr<View> requireView(std::unique_ptr<View> view) {
  if (view == nullptr) throw std::invalid_argument("A presenter needs a view");
  return view;
}

// Nearest integer, halves away from zero. NaN and floats beyond the 32-bit
// range cannot become pixels as they are; they are pinned instead.
int32_t toPixels(float x) {
  const float rounded = std::roundf(x);
  // NaN would fail both range tests below and reach the cast, which is undefined for it.
  if (std::isnan(rounded)) return 0;
  // 2147483648 is a power of two and exact as a float, unlike the integer maximum 2147483647. The
  // next float below it is 2147483520, so what passes this test fits.
  if (rounded >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (rounded <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(rounded);
}

// `percent` is already a whole number, or NaN or out of range, which are
// pinned like pixels so that no scale can break the label.
std::string percentText(double percent) {
  long long n = 0;
  // The bound lies a little inside the 64-bit limit of about 9.223e18, so the cast further down
  // gets a number it can hold. NaN takes no branch and reads 0%.
  if (percent >= 9.2e18) {
    n = std::numeric_limits<long long>::max();
  } else if (percent <= -9.2e18) {
    n = std::numeric_limits<long long>::min();
  } else if (!std::isnan(percent)) {
    n = static_cast<long long>(percent);
  }
  return std::to_string(n) + "%";
}

}  // namespace

// UiScaleSynchronizer measures with this as well, so the size tested against the screen and the
// size given to the window come from one rule. A base of 1024 x 500 with a collapse height of 295
// gives 1024 x 205 when collapsed.
BaseExtent editorBaseExtent(Size baseSize, int collapseHeight, bool visualizerVisibilityDecision, bool overlayVisible) {
  const auto width = static_cast<float>(baseSize.width);
  const auto height = static_cast<float>(baseSize.height);
  if (isExpanded(visualizerVisibilityDecision, overlayVisible)) return {width, height};
  return {width, height - static_cast<float>(collapseHeight)};
}

DropDownMenuPresenter::DropDownMenuPresenter(std::unique_ptr<IDropDownMenu> view, IFloatValue& requested,
                                             IFloatValue& effective)
    : view(requireView(std::move(view))), requested(requested), effective(effective) {
  // The first label truncates the scale in double precision, so that 0.57
  // reads 56%; the single-precision product would already be 57.
  this->view->setText(percentText(std::trunc(static_cast<double>(effective.getValue()) * 100.0)));
}

// Later labels are rounded instead: the same 0.57 reads 57% here.
void DropDownMenuPresenter::valueChanged(float) {
  view->setText(percentText(std::roundf(effective.getValue() * 100.0f)));
}

void DropDownMenuPresenter::itemSelected(int64_t itemIndex) {
  // The menu has exactly the seven steps; any other index has no scale.
  if (itemIndex < 0 || itemIndex >= static_cast<int64_t>(uiScaleSteps.size())) return;
  // Goes to `requested` alone; the label is left until `effective` reports a change. Index 0 asks
  // for 0.5.
  requested.setValue(uiScaleSteps[static_cast<std::size_t>(itemIndex)]);
}

ScalePresenter::ScalePresenter(IScaleComponent& view, IFloatValue& value) : view(view), value(value) {
  view.setScale(value.getValue());
}

void ScalePresenter::valueChanged(float) { view.setScale(value.getValue()); }

VisibilityButtonPresenter::VisibilityButtonPresenter(std::unique_ptr<IButton> view, IBoolValue& value)
    : view(requireView(std::move(view))), value(value) {}

void VisibilityButtonPresenter::buttonClicked() { value.setValue(!value.getValue()); }

ComponentEnablementPresenter::ComponentEnablementPresenter(std::unique_ptr<IEnableable> view, IBoolValue& value)
    : view(requireView(std::move(view))), value(value) {
  this->view->setEnabled(value.getValue());
}

void ComponentEnablementPresenter::valueChanged(bool) { view->setEnabled(value.getValue()); }

UrlButtonPresenter::UrlButtonPresenter(std::unique_ptr<IButton> view, IUrlOpener& urlOpener)
    : view(requireView(std::move(view))), urlOpener(urlOpener) {}

void UrlButtonPresenter::buttonClicked() { urlOpener.openUrl(); }

ComponentVisibilityPresenter::ComponentVisibilityPresenter(std::unique_ptr<IShowable> view, IBoolValue& value)
    : view(requireView(std::move(view))), value(value) {
  this->view->setVisible(value.getValue());
}

void ComponentVisibilityPresenter::valueChanged(bool) { view->setVisible(value.getValue()); }

ConstrainedResizeComponentPresenter::ConstrainedResizeComponentPresenter(IConstrainedResizeComponent& view,
                                                                         IFloatValue& requested, IFloatValue& effective,
                                                                         Size baseSize, int collapseHeight,
                                                                         IBoolValue& visualizerVisibilityDecision,
                                                                         IBoolValue& overlayVisible)
    : view(view),
      requested(requested),
      effective(effective),
      visualizerVisibilityDecision(visualizerVisibilityDecision),
      overlayVisible(overlayVisible),
      baseSize(baseSize),
      collapseHeight(collapseHeight) {
  applySize();
}

// A window 1536 wide over a base of 1024 asks for 1.5, and one 3000 wide is held at 2.0. A
// positive width over a zero base is infinite and takes the upper limit.
void ConstrainedResizeComponentPresenter::componentResized(Size newSize) {
  // Only the width counts. A NaN ratio (a zero base width) ends at the
  // lower limit too.
  float scale = static_cast<float>(newSize.width) / static_cast<float>(baseSize.width);
  if (scale > 2.0f) {
    scale = 2.0f;
  } else if (!(scale >= 0.5f)) {
    scale = 0.5f;
  }
  requested.setValue(scale);
}

void ConstrainedResizeComponentPresenter::valueChanged(float) { applySize(); }

void ConstrainedResizeComponentPresenter::valueChanged(bool) { applySize(); }

// Collapsed example with an extent of 1024 x 205 and a scale of 0.75: the limits become 512 x 103
// (102.5 rounds up) and 2048 x 410, the size 768 x 154 (153.75 rounds up).
void ConstrainedResizeComponentPresenter::applySize() {
  const BaseExtent base =
      editorBaseExtent(baseSize, collapseHeight, visualizerVisibilityDecision.getValue(), overlayVisible.getValue());
  const float scale = effective.getValue();
  view.setFixedAspectRatio(base.width / base.height);
  view.setSizeLimits({toPixels(base.width * 0.5f), toPixels(base.height * 0.5f)},
                     {toPixels(base.width + base.width), toPixels(base.height + base.height)});
  // May bring the view back into componentResized, which writes `requested`: 768 over 1024 gives
  // 0.75 again. The ratio and limits are set first so that they already match the new extent by
  // then.
  view.setSize({toPixels(base.width * scale), toPixels(base.height * scale)});
}

MouseHoldPresenter::MouseHoldPresenter(std::unique_ptr<IClickable> view, IBoolValue& value)
    : view(requireView(std::move(view))), value(value) {}

void MouseHoldPresenter::mouseDown() { value.setValue(!value.getValue()); }

// The release flips whatever is held now rather than restoring a saved state, so press and release
// cancel out as long as nothing else writes the value in between.
void MouseHoldPresenter::mouseUp() { value.setValue(!value.getValue()); }

ComponentResizePresenter::ComponentResizePresenter(std::unique_ptr<IResizable> view,
                                                   IBoolValue& visualizerVisibilityDecision, IBoolValue& overlayVisible,
                                                   Size expandedSize, Size collapsedSize)
    : view(requireView(std::move(view))),
      visualizerVisibilityDecision(visualizerVisibilityDecision),
      overlayVisible(overlayVisible),
      expandedSize(expandedSize),
      collapsedSize(collapsedSize) {
  applySize();
}

void ComponentResizePresenter::valueChanged(bool) { applySize(); }

void ComponentResizePresenter::applySize() {
  view->setSize(isExpanded(visualizerVisibilityDecision.getValue(), overlayVisible.getValue()) ? expandedSize
                                                                                               : collapsedSize);
}

VisualizerTogglePresenter::VisualizerTogglePresenter(std::unique_ptr<IToggleButton> view, IBoolValue& visualizerVisible,
                                                     IBoolValue& visualizerVisibilityDecision)
    : view(requireView(std::move(view))),
      visualizerVisible(visualizerVisible),
      visualizerVisibilityDecision(visualizerVisibilityDecision) {
  // Shows the decision rather than the current visibility, so the button starts as on even while
  // an overlay hides the visualizer.
  this->view->setToggleState(visualizerVisibilityDecision.getValue());
}

void VisualizerTogglePresenter::buttonClicked() {
  // The decision must be flipped second. A VisualizerVisibilitySynchronizer on the same values
  // answers that flip by writing the visibility, and so has the last word. In the other order,
  // starting from true and true, it would write false and this flip would turn it back to true.
  visualizerVisible.setValue(!visualizerVisible.getValue());
  visualizerVisibilityDecision.setValue(!visualizerVisibilityDecision.getValue());
}

TextEditorPresenter::TextEditorPresenter(std::unique_ptr<ITextEditor> view, IStringValue& value)
    : view(requireView(std::move(view))), value(value) {}

void TextEditorPresenter::textChanged(const std::string& text) { value.setValue(text); }

ComponentPositionTogglePresenter::ComponentPositionTogglePresenter(std::unique_ptr<IPositionable> view,
                                                                   IBoolValue& visualizerVisibilityDecision,
                                                                   IBoolValue& overlayVisible, int expandedY,
                                                                   int collapsedY)
    : view(requireView(std::move(view))),
      visualizerVisibilityDecision(visualizerVisibilityDecision),
      overlayVisible(overlayVisible),
      expandedY(expandedY),
      collapsedY(collapsedY) {
  applyPosition();
}

void ComponentPositionTogglePresenter::valueChanged(bool) { applyPosition(); }

void ComponentPositionTogglePresenter::applyPosition() {
  view->setY(isExpanded(visualizerVisibilityDecision.getValue(), overlayVisible.getValue()) ? expandedY : collapsedY);
}

}  // namespace corvx::kestrel::core
