#include "kestrel/editor/VisualizerComponent.h"

#include <chrono>

#include "kestrel/core/Factory.h"

namespace corvx::kestrel {

VisualizerComponent::VisualizerComponent(engine::IVisualizationDataProvider& visualizationDataProvider,
                                         juce::AudioProcessorValueTreeState& parameters)
    : visualizer0(0, visualizationDataProvider),
      visualizer1(1, visualizationDataProvider),
      parameters(parameters),
      linePresenter0(visualizer0, parameters),
      linePresenter1(visualizer1, parameters) {
  Factory factory;
  showAction = factory.createDelayedAction([this] { showViews(isVisible()); }, std::chrono::milliseconds(showDelayMs));
  addChildComponent(visualizer0);
  addChildComponent(visualizer1);
  showAction->start();
}

void VisualizerComponent::setThresholdLinesVisible(bool visible) {
  visualizer0.setThresholdLineVisible(visible);
  visualizer1.setThresholdLineVisible(visible);
}

void VisualizerComponent::setGateLinesVisible(bool visible) {
  visualizer0.setGateLineVisible(visible);
  visualizer1.setGateLineVisible(visible);
}

void VisualizerComponent::paint(juce::Graphics& g) {
  const auto width = static_cast<float>(getWidth());
  const auto height = static_cast<float>(getHeight());
  g.setColour(juce::Colour(0x80363737));
  g.drawRoundedRectangle(0.0f, 0.0f, width, height, 4.0f, 2.0f);
  g.drawLine(0.0f, height / 2.0f, width, height / 2.0f);
}

void VisualizerComponent::resized() {
  const int width = getWidth();
  const int half = getHeight() / 2;
  visualizer0.setBounds(2, 2, width - 4, half - 3);
  visualizer1.setBounds(2, half + 1, width - 4, half - 3);
}

// A view's context starts as the view comes on screen and stops as it leaves:
// a start makes a native window and context and hands them to the render
// thread, a stop waits for that thread. A click under the overlay shows and
// hides the box within one message-thread event, and a burst of clicks toggles
// it many times over. So the views leave with the box at once but come back
// only once the box has stayed shown for showDelayMs: within one event a
// context may stop, never start, and a burst of toggles starts none.
void VisualizerComponent::setVisible(bool visible) {
  if (!visible) showViews(false);
  juce::Component::setVisible(visible);
  if (visible) showAction->start();
}

void VisualizerComponent::showViews(bool shown) {
  visualizer0.setVisible(shown);
  visualizer1.setVisible(shown);
}

void VisualizerComponent::setScale(float scale) {
  visualizer0.setScale(scale);
  visualizer1.setScale(scale);
}

}  // namespace corvx::kestrel
