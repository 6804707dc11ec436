#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <corvUI/core/IComponentManager.h>
#include <corvUI/widgets/ResizableCorner.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "kestrel/core/IBoolValue.h"
#include "kestrel/core/IPresenter.h"
#include "kestrel/core/ISynchronizer.h"
#include "kestrel/core/Services.h"
#include "kestrel/core/Values.h"
#include "kestrel/core/Views.h"
#include "kestrel/editor/MainComponent.h"
#include "kestrel/listeners/OrderedListenerList.h"
#include "kestrel/plugin/PluginProcessor.h"

namespace corvx::kestrel {

// Polls, every 50 ms, the work area of the display that shows the watched
// component and reports changes of its size (a work area that only moved is
// not reported). Where no display is found (no X server, or the component is
// on none) the last known area stays; before any area is known the screen
// counts as unbounded, so that the requested scale is taken as it is.
class ScreenSizeChangeNotifier final : public juce::Timer, public core::IScreenSizeChangeNotifier {
 public:
  using WorkAreaLookup = std::function<std::optional<juce::Rectangle<int>>(const juce::Component& watched)>;

  static constexpr int pollIntervalMs = 50;
  // Large enough for any scaled editor, small enough to stay exact in float.
  static constexpr int unboundedExtent = 1 << 30;

  // The user area of the desktop display with the largest share of the
  // watched component's screen bounds; none without displays or for an
  // empty area.
  static std::optional<juce::Rectangle<int>> desktopWorkArea(const juce::Component& watched);

  explicit ScreenSizeChangeNotifier(juce::Component& watched, WorkAreaLookup workAreaLookup = desktopWorkArea);
  ~ScreenSizeChangeNotifier() override;

  ScreenSizeChangeNotifier(const ScreenSizeChangeNotifier&) = delete;
  ScreenSizeChangeNotifier& operator=(const ScreenSizeChangeNotifier&) = delete;

  core::Size getScreenSize() const override;
  // Registration order is calling order; null and duplicates are ignored.
  void addListener(Listener* listener) override;
  void removeListener(Listener* listener) override;

  void timerCallback() override;

 private:
  std::optional<juce::Rectangle<int>> lookUpWorkArea() const;

  juce::Component& watched;
  WorkAreaLookup workAreaLookup;
  juce::Rectangle<int> userArea;
  OrderedListenerList<Listener> listeners;
};

// The editor's resize grip, sized 10 pixels times the editor's scale in the
// editor's bottom-right corner.
class ScaledResizableCorner final : public corvUI::ResizableCorner, public core::IScaleComponent {
 public:
  static constexpr float sideAtUnitScale = 10.0f;

  // The side in pixels at a scale, halves rounded away from zero.
  static int sideFor(float scale);

  ScaledResizableCorner(juce::Component* componentToResize, juce::ComponentBoundsConstrainer* constrainer);

  // Without a parent there is no corner to sit in; only the grip is laid out.
  void resized() override;
  void setScale(float newScale) override;

 private:
  float scale = 1.0f;
};

// The plug-in's window: the main component drawn at the effective scale, the
// resize grip, and the binders that turn the requested scale into a window
// size that fits the screen. Message thread only; the processor and its
// values outlive the editor.
class PluginEditor final : public juce::AudioProcessorEditor, public core::IConstrainedResizeComponent {
 public:
  // Throws what the layout reader throws for a layout that cannot be read,
  // and std::runtime_error for one without a component the editor binds.
  PluginEditor(PluginProcessor& processor, core::IPersistentPropertySet& persistentPropertySet,
               core::IBoolValue& processingSupported,
               ScreenSizeChangeNotifier::WorkAreaLookup workAreaLookup = ScreenSizeChangeNotifier::desktopWorkArea);
  ~PluginEditor() override;

  PluginEditor(const PluginEditor&) = delete;
  PluginEditor& operator=(const PluginEditor&) = delete;

  using juce::Component::setSize;

  void resized() override;

  // A ratio that is not positive means none.
  void setFixedAspectRatio(float ratio) override;
  // Negative minima become 0 and a maximum below its minimum is raised to it.
  void setSizeLimits(core::Size minimum, core::Size maximum) override;
  void setSize(core::Size size) override;
  void addListener(core::IConstrainedResizeComponent::Listener* listener) override;
  void removeListener(core::IConstrainedResizeComponent::Listener* listener) override;

 private:
  FloatValue effectiveScaleFactor;
  BoolValue overlayVisible;
  std::unique_ptr<corvUI::core::IComponentManager> componentManager;
  MainComponent mainComponent;
  OrderedListenerList<core::IConstrainedResizeComponent::Listener> resizeListeners;
  ScreenSizeChangeNotifier screenSizeChangeNotifier;
  std::vector<std::unique_ptr<core::IPresenter>> presenters;
  std::vector<std::unique_ptr<core::ISynchronizer>> synchronizers;
};

}  // namespace corvx::kestrel

// JUCE's plug-in wrappers create every instance through this function: a
// processor whose editor is the PluginEditor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();
