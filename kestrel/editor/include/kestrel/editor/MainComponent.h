#pragma once

#include <array>
#include <memory>
#include <vector>

#include <corvUI/core/IComponentManager.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "kestrel/core/IBoolValue.h"
#include "kestrel/core/IFactory.h"
#include "kestrel/core/IFloatValue.h"
#include "kestrel/core/IPresenter.h"
#include "kestrel/core/ISynchronizer.h"
#include "kestrel/core/Timers.h"
#include "kestrel/core/Values.h"
#include "kestrel/core/Views.h"
#include "kestrel/editor/LinePresenter.h"
#include "kestrel/editor/Overlays.h"
#include "kestrel/editor/VisualizerComponent.h"
#include "kestrel/engine/VisualizationData.h"
#include "kestrel/plugin/ParameterDefinitions.h"

namespace corvx::kestrel {

// The height the waveform area gives up when it collapses; the lower
// components move up and the editor shrinks by as much. In Design.xml: the
// top panel's 336 pixels less the 42 it keeps, and one pixel of the 6-pixel
// gap between the panel (y 3 to 339) and the sections below it (from y 345).
inline constexpr int visualizerCollapseHeight = 295;
// The height "topPanel" keeps when the waveform area collapses: the bar with
// the logo, the version and the switch.
inline constexpr int collapsedTopPanelHeight = 42;

// The scale a component is actually drawn at: 0.5 ... 2.0, and 1.0 for a value
// that is not a finite number, so that no transform is ever singular whatever
// reaches the scale values.
float toAppliedScale(float scale);

// Binders go last created first: each may observe what an earlier one set up.
template <typename Binder>
void destroyLastCreatedFirst(std::vector<std::unique_ptr<Binder>>& binders) {
  while (!binders.empty()) binders.pop_back();
}

// The editor's content at the layout's canvas size: every component of the
// main layout, the waveform area inside the top panel and the warning overlay
// over everything, with the knobs and sliders bound to their parameters and
// the rest bound to the observable values. Components are found by their
// layout name, the first child with it winning.
//
// The layout must hold every component named here with the widget type the
// bindings need; otherwise the constructor throws std::runtime_error naming
// the component. Message thread only.
class MainComponent final : public juce::Component, public core::IScaleComponent {
 public:
  // The components that keep their place when the waveform area collapses.
  static const std::array<const char*, 5> topBarComponentIds;
  // The knob or slider of each parameter, in the parameter table's order.
  static const std::array<const char*, parameterCount> parameterComponentIds;

  // Keeps references to the provider, the decision, overlayVisible and the
  // requested scale; the rest is used only while constructing.
  MainComponent(juce::AudioProcessorValueTreeState& parameters,
                engine::IVisualizationDataProvider& visualizationDataProvider,
                core::IBoolValue& visualizerVisibilityDecision, const corvUI::core::IComponentManager& componentManager,
                core::IBoolValue& processingSupported, core::IBoolValue& overlayVisible,
                core::IFloatValue& requestedScaleFactor, core::IFloatValue& effectiveScaleFactor);
  ~MainComponent() override;

  MainComponent(const MainComponent&) = delete;
  MainComponent& operator=(const MainComponent&) = delete;

  void paint(juce::Graphics& g) override;
  // Positions come from the layout and the binders alone.
  void resized() override;

  void setScale(float scale) override;

 private:
  // The constructor's steps, in the order the binders must be made.
  void addLayout(const corvUI::core::IComponentManager& componentManager);
  void placeVisualizer();
  void bindParameters(juce::AudioProcessorValueTreeState& parameters);
  void bindVersionLabel(core::IFactory& factory);
  void bindMeters();
  void addWarningOverlay(core::IFactory& factory, core::IBoolValue& processingSupported);
  void bindVisualizer(core::IFactory& factory, core::IFloatValue& effectiveScaleFactor);
  void bindCollapse(core::IFactory& factory);
  void bindScaleMenu(core::IFactory& factory, core::IFloatValue& effectiveScaleFactor);

  core::IBoolValue& overlayVisible;
  BoolValue versionLabelVisible;
  core::IBoolValue& visualizerVisibilityDecision;
  BoolValue visualizerVisible;
  OverlaysVisibilityStateBundle overlaysVisibilityStateBundle;
  core::IFloatValue& requestedScaleFactor;
  std::vector<std::unique_ptr<juce::Component>> topBarComponents;
  std::vector<std::unique_ptr<juce::Component>> lowerComponents;
  VisualizerComponent visualizerComponent;
  engine::IVisualizationDataProvider& visualizationDataProvider;
  Pinger pinger;
  std::vector<std::unique_ptr<core::IPresenter>> presenters;
  std::vector<std::unique_ptr<core::ISynchronizer>> synchronizers;
  std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
  juce::Colour backgroundColour;
  std::unique_ptr<LineVisibilityResponder> lineVisibilityResponder;
  std::unique_ptr<WarningOverlayComponent> warningOverlay;
};

}  // namespace corvx::kestrel
