#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "kestrel/editor/JuceRegistrations.h"
#include "kestrel/editor/Visualizer.h"

namespace corvx::kestrel {

class VisualizerComponent;

// Feeds one view with the "threshold" and "gate" parameters as fractions
// 0 ... 1. Parameter changes arrive on whatever thread made them; the view's
// setters are atomic stores. A parameter the state lacks is left alone.
class LinePresenter final : public juce::AudioProcessorValueTreeState::Listener {
 public:
  LinePresenter(Visualizer& visualizer, juce::AudioProcessorValueTreeState& parameters);

  LinePresenter(const LinePresenter&) = delete;
  LinePresenter& operator=(const LinePresenter&) = delete;

  // The value in parameter units, 0 ... 100 %.
  void parameterChanged(const juce::String& parameterID, float newValue) override;

 private:
  Visualizer& visualizer;
  ListenerRegistration thresholdRegistration;
  ListenerRegistration gateRegistration;
};

// Shows the threshold or gate lines of both views while the pointer is over
// the knob of that parameter.
class LineVisibilityResponder final : public juce::MouseListener {
 public:
  LineVisibilityResponder(juce::Component& thresholdKnob, juce::Component& gateKnob,
                          VisualizerComponent& visualizerComponent);

  LineVisibilityResponder(const LineVisibilityResponder&) = delete;
  LineVisibilityResponder& operator=(const LineVisibilityResponder&) = delete;

  void mouseEnter(const juce::MouseEvent& event) override;
  void mouseExit(const juce::MouseEvent& event) override;

 private:
  void showLinesOf(const juce::Component* knob, bool visible);

  juce::Component& thresholdKnob;
  juce::Component& gateKnob;
  VisualizerComponent& visualizerComponent;
  ListenerRegistration thresholdKnobRegistration = registerMouseListener(thresholdKnob, this);
  ListenerRegistration gateKnobRegistration = registerMouseListener(gateKnob, this);
};

}  // namespace corvx::kestrel
