#pragma once

#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "kestrel/core/Services.h"
#include "kestrel/core/Views.h"
#include "kestrel/editor/LinePresenter.h"
#include "kestrel/editor/Visualizer.h"
#include "kestrel/engine/VisualizationData.h"

namespace corvx::kestrel {

// The waveform area: the views of channels 0 (top) and 1 (bottom) in a framed
// box. The views are added hidden and shown 50 ms after construction, so that
// their OpenGL contexts come up only after the box has been placed and sized,
// and likewise 50 ms after the box was last shown again.
class VisualizerComponent final : public juce::Component, public core::IShowable, public core::IScaleComponent {
 public:
  static constexpr int showDelayMs = 50;

  VisualizerComponent(engine::IVisualizationDataProvider& visualizationDataProvider,
                      juce::AudioProcessorValueTreeState& parameters);
  ~VisualizerComponent() override = default;

  VisualizerComponent(const VisualizerComponent&) = delete;
  VisualizerComponent& operator=(const VisualizerComponent&) = delete;

  void setThresholdLinesVisible(bool visible);
  void setGateLinesVisible(bool visible);

  void paint(juce::Graphics& g) override;
  void resized() override;

  // Shows or hides the box; the views leave with it at once and follow it
  // back after showDelayMs.
  void setVisible(bool visible) override;
  void setScale(float scale) override;

 private:
  void showViews(bool shown);

  Visualizer visualizer0;
  Visualizer visualizer1;
  juce::AudioProcessorValueTreeState& parameters;
  LinePresenter linePresenter0;
  LinePresenter linePresenter1;
  std::unique_ptr<core::IDelayedAction> showAction;
};

}  // namespace corvx::kestrel
