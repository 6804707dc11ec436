/*
 * Derives values from other values: each class writes one target, computed from its sources when
 * they change and, ReleaseUrlSynchronizer apart, also once at construction. Wired over the same
 * values they form a chain: unsupported processing shows the overlay, the overlay hides the
 * visualizer, and the overlay and the decision together set the extent from which the effective
 * scale is chosen. Handlers that take a bool ignore it and read their sources.
 */
#include "kestrel/core/Synchronizers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "kestrel/core/Presenters.h"

namespace corvx::kestrel::core {
namespace {

// Strictly inside: an editor exactly as wide or as high as the screen's
// usable area does not fit. Compared in double so that no float beyond the
// integer range (or NaN) needs converting; neither of those fits.
bool fitsStrictlyInside(float extent, float scale, int32_t screenExtent) {
  return static_cast<double>(std::roundf(extent * scale)) < static_cast<double>(screenExtent);
}

// The largest step strictly below `scale`: 2.0 above the steps, and 0.5 when
// no step lies below it (scales of 0.5 or less, and NaN).
float stepBelow(float scale) {
  // Relies on the steps ascending. The negated test stops at the first step for NaN, because no
  // comparison with NaN holds.
  const auto firstNotSmaller =
      std::find_if(uiScaleSteps.begin(), uiScaleSteps.end(), [scale](float step) { return !(step < scale); });
  // Stepping back from the first element would leave the array. A scale above the steps stops at
  // end() instead, whose predecessor is the last step.
  if (firstNotSmaller == uiScaleSteps.begin()) return uiScaleSteps.front();
  return *std::prev(firstNotSmaller);
}

}  // namespace

WarningOverlayVisibilitySynchronizer::WarningOverlayVisibilitySynchronizer(IBoolValue& overlayVisible,
                                                                           IBoolValue& processingSupported)
    : overlayVisible(overlayVisible), processingSupported(processingSupported) {
  valueChanged(processingSupported.getValue());
}

void WarningOverlayVisibilitySynchronizer::valueChanged(bool) {
  overlayVisible.setValue(!processingSupported.getValue());
}

OverlayVisibilitySynchronizer::OverlayVisibilitySynchronizer(IBoolValue& target, IOverlaysVisibilityStateBundle& bundle)
    : target(target), bundle(bundle) {
  valueChanged(bundle.getWarningOverlayVisibility().getValue());
}

void OverlayVisibilitySynchronizer::valueChanged(bool) {
  target.setValue(bundle.getWarningOverlayVisibility().getValue());
}

VisualizerVisibilitySynchronizer::VisualizerVisibilitySynchronizer(IBoolValue& visualizerVisible,
                                                                   IBoolValue& visualizerVisibilityDecision,
                                                                   IBoolValue& overlayVisible)
    : visualizerVisible(visualizerVisible),
      visualizerVisibilityDecision(visualizerVisibilityDecision),
      overlayVisible(overlayVisible) {
  valueChanged(visualizerVisibilityDecision.getValue());
}

// Either the decision or the overlay may have changed, and the argument does not say which, so
// both are read afresh.
void VisualizerVisibilitySynchronizer::valueChanged(bool) {
  visualizerVisible.setValue(visualizerVisibilityDecision.getValue() && !overlayVisible.getValue());
}

UiScaleSynchronizer::UiScaleSynchronizer(IScreenSizeChangeNotifier& screenSizeChangeNotifier, IFloatValue& requested,
                                         IFloatValue& effective, IBoolValue& visualizerVisibilityDecision,
                                         IBoolValue& overlayVisible, Size baseSize, int collapseHeight)
    : screenSizeChangeNotifier(screenSizeChangeNotifier),
      requested(requested),
      effective(effective),
      visualizerVisibilityDecision(visualizerVisibilityDecision),
      overlayVisible(overlayVisible),
      baseSize(baseSize),
      collapseHeight(collapseHeight) {
  applyScale();
}

void UiScaleSynchronizer::screenSizeChanged(Size) { applyScale(); }

void UiScaleSynchronizer::valueChanged(float) { applyScale(); }

void UiScaleSynchronizer::valueChanged(bool) { applyScale(); }

void UiScaleSynchronizer::applyScale() {
  const BaseExtent base =
      editorBaseExtent(baseSize, collapseHeight, visualizerVisibilityDecision.getValue(), overlayVisible.getValue());
  const Size screen = screenSizeChangeNotifier.getScreenSize();
  // `requested` is read and not corrected, so a scale that had to give way comes back once the
  // screen or the extent leaves room for it.
  const float scale = requested.getValue();
  const bool fits =
      fitsStrictlyInside(base.width, scale, screen.width) && fitsStrictlyInside(base.height, scale, screen.height);
  // With a base of 1024 x 500 and a scale of 1.5, 1536 x 750 fits a screen of 1920 x 1040 and is
  // kept; on a screen 1536 wide it does not fit and a step below 1.5 is used.
  effective.setValue(fits ? scale : stepBelow(scale));
}

ReleaseUrlSynchronizer::ReleaseUrlSynchronizer(IStringValue& source, IStringValue& target)
    : source(source), target(target) {}

// The constructor makes no first copy: the target keeps its own text until the source changes.
void ReleaseUrlSynchronizer::valueChanged(const std::string& newValue) { target.setValue(newValue); }

}  // namespace corvx::kestrel::core
