#pragma once

#include <string>

#include "kestrel/core/IBoolValue.h"
#include "kestrel/core/IFloatValue.h"
#include "kestrel/core/IStringValue.h"
#include "kestrel/core/ISynchronizer.h"
#include "kestrel/core/Services.h"
#include "kestrel/core/Size.h"
#include "kestrel/core/Views.h"
#include "kestrel/listeners/ListenerRegistration.h"

// Synchronizers keep one value equal to a function of others. Each registers
// with what it observes in its constructor, in argument order, and applies its
// rule once (ReleaseUrlSynchronizer copies nothing until the source changes);
// every notification re-reads all observed values. The destructor unregisters,
// so a synchronizer goes before the values it observes.
namespace corvx::kestrel::core {

// The warning overlay shows exactly while processing is not supported.
class WarningOverlayVisibilitySynchronizer final : public ISynchronizer, public IBoolValue::Listener {
 public:
  WarningOverlayVisibilitySynchronizer(IBoolValue& overlayVisible, IBoolValue& processingSupported);

  WarningOverlayVisibilitySynchronizer(const WarningOverlayVisibilitySynchronizer&) = delete;
  WarningOverlayVisibilitySynchronizer& operator=(const WarningOverlayVisibilitySynchronizer&) = delete;

  void valueChanged(bool newValue) override;

 private:
  IBoolValue& overlayVisible;
  IBoolValue& processingSupported;
  ListenerRegistration processingSupportedRegistration{processingSupported, this};
};

// Copies the bundle's warning-overlay state into `target`.
class OverlayVisibilitySynchronizer final : public ISynchronizer, public IBoolValue::Listener {
 public:
  OverlayVisibilitySynchronizer(IBoolValue& target, IOverlaysVisibilityStateBundle& bundle);

  OverlayVisibilitySynchronizer(const OverlayVisibilitySynchronizer&) = delete;
  OverlayVisibilitySynchronizer& operator=(const OverlayVisibilitySynchronizer&) = delete;

  void valueChanged(bool newValue) override;

 private:
  IBoolValue& target;
  IOverlaysVisibilityStateBundle& bundle;
  ListenerRegistration warningOverlayRegistration{bundle.getWarningOverlayVisibility(), this};
};

// The visualizer is visible exactly when the user wants it and no overlay
// covers it.
class VisualizerVisibilitySynchronizer final : public ISynchronizer, public IBoolValue::Listener {
 public:
  VisualizerVisibilitySynchronizer(IBoolValue& visualizerVisible, IBoolValue& visualizerVisibilityDecision,
                                   IBoolValue& overlayVisible);

  VisualizerVisibilitySynchronizer(const VisualizerVisibilitySynchronizer&) = delete;
  VisualizerVisibilitySynchronizer& operator=(const VisualizerVisibilitySynchronizer&) = delete;

  void valueChanged(bool newValue) override;

 private:
  IBoolValue& visualizerVisible;
  IBoolValue& visualizerVisibilityDecision;
  IBoolValue& overlayVisible;
  ListenerRegistration decisionRegistration{visualizerVisibilityDecision, this};
  ListenerRegistration overlayRegistration{overlayVisible, this};
};

// Turns the requested UI scale into the effective one. A requested scale
// whose editor fits strictly inside the screen's usable area is taken as it
// is; otherwise the effective scale is the next step below it (2.0 above the
// steps, 0.5 at or below the first). One step per run: the window's resize
// feeds the stepped scale back as the next request until one fits.
class UiScaleSynchronizer final : public ISynchronizer,
                                  public IScreenSizeChangeNotifier::Listener,
                                  public IFloatValue::Listener,
                                  public IBoolValue::Listener {
 public:
  UiScaleSynchronizer(IScreenSizeChangeNotifier& screenSizeChangeNotifier, IFloatValue& requested,
                      IFloatValue& effective, IBoolValue& visualizerVisibilityDecision, IBoolValue& overlayVisible,
                      Size baseSize, int collapseHeight);

  UiScaleSynchronizer(const UiScaleSynchronizer&) = delete;
  UiScaleSynchronizer& operator=(const UiScaleSynchronizer&) = delete;

  void screenSizeChanged(Size newSize) override;
  void valueChanged(float newValue) override;
  void valueChanged(bool newValue) override;

 private:
  void applyScale();

  IScreenSizeChangeNotifier& screenSizeChangeNotifier;
  IFloatValue& requested;
  IFloatValue& effective;
  IBoolValue& visualizerVisibilityDecision;
  IBoolValue& overlayVisible;
  const Size baseSize;
  const int collapseHeight;
  ListenerRegistration screenSizeRegistration{screenSizeChangeNotifier, this};
  ListenerRegistration requestedRegistration{requested, static_cast<IFloatValue::Listener*>(this)};
  ListenerRegistration decisionRegistration{visualizerVisibilityDecision, static_cast<IBoolValue::Listener*>(this)};
  ListenerRegistration overlayRegistration{overlayVisible, static_cast<IBoolValue::Listener*>(this)};
};

// Copies every change of `source` into `target`.
class ReleaseUrlSynchronizer final : public ISynchronizer, public IStringValue::Listener {
 public:
  ReleaseUrlSynchronizer(IStringValue& source, IStringValue& target);

  ReleaseUrlSynchronizer(const ReleaseUrlSynchronizer&) = delete;
  ReleaseUrlSynchronizer& operator=(const ReleaseUrlSynchronizer&) = delete;

  void valueChanged(const std::string& newValue) override;

 private:
  IStringValue& source;
  IStringValue& target;
  ListenerRegistration sourceRegistration{source, this};
};

}  // namespace corvx::kestrel::core
