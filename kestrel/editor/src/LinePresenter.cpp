/*
 * Drives the threshold and gate lines of the waveform views. LinePresenter copies both parameters
 * into one view's levels, first at construction and then on every change, while
 * LineVisibilityResponder shows a line for as long as the mouse is over its knob.
 */
#include "kestrel/editor/LinePresenter.h"

#include "kestrel/editor/VisualizerComponent.h"

namespace corvx::kestrel {

namespace {

const juce::String thresholdId{"threshold"};
const juce::String gateId{"gate"};

}  // namespace

// The listeners are registered before the values are read, so a change that follows the read is
// still reported. A parameter that does not exist leaves the view's level as it was.
LinePresenter::LinePresenter(Visualizer& visualizer, juce::AudioProcessorValueTreeState& parameters)
    : visualizer(visualizer),
      thresholdRegistration(registerParameterListener(parameters, thresholdId, this)),
      gateRegistration(registerParameterListener(parameters, gateId, this)) {
  if (const auto* threshold = parameters.getParameter(thresholdId)) visualizer.setThresholdLevel(threshold->getValue());
  if (const auto* gate = parameters.getParameter(gateId)) visualizer.setGateLevel(gate->getValue());
}

// The listener receives the parameter's own units, unlike getValue() above, which is already 0 ...
// 1: a threshold of 75 becomes 0.75. The call can come from whichever thread changed the
// parameter, which the view's setters allow.
void LinePresenter::parameterChanged(const juce::String& parameterID, float newValue) {
  if (parameterID == thresholdId)
    visualizer.setThresholdLevel(newValue / 100.0f);
  else if (parameterID == gateId)
    visualizer.setGateLevel(newValue / 100.0f);
}

LineVisibilityResponder::LineVisibilityResponder(juce::Component& thresholdKnob, juce::Component& gateKnob,
                                                 VisualizerComponent& visualizerComponent)
    : thresholdKnob(thresholdKnob), gateKnob(gateKnob), visualizerComponent(visualizerComponent) {}

void LineVisibilityResponder::mouseEnter(const juce::MouseEvent& event) { showLinesOf(event.eventComponent, true); }

void LineVisibilityResponder::mouseExit(const juce::MouseEvent& event) { showLinesOf(event.eventComponent, false); }

// A component other than the threshold knob counts as the gate knob, so events of a knob's child
// components must not be routed here.
void LineVisibilityResponder::showLinesOf(const juce::Component* knob, bool visible) {
  // Only the two knobs' own events arrive here.
  if (knob == &thresholdKnob)
    visualizerComponent.setThresholdLinesVisible(visible);
  else
    visualizerComponent.setGateLinesVisible(visible);
}

}  // namespace corvx::kestrel
