/*
 * Ties each JUCE add-listener call to its matching remove call in one ListenerRegistration, so
 * whoever holds the returned object decides how long the listener stays registered.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "kestrel/listeners/ListenerRegistration.h"

namespace corvx::kestrel {

// The listener gets the mouse events of the component itself (not of its
// children) while the registration lives.
inline ListenerRegistration registerMouseListener(juce::Component& component, juce::MouseListener* listener) {
  return ListenerRegistration([&component, listener] { component.addMouseListener(listener, false); },
                              [&component, listener] { component.removeMouseListener(listener); });
}

// The state is captured by reference and the listener as a plain pointer, so both must outlive the
// registration; the parameter id is copied, because the removal runs after the caller's string may
// be gone.
inline ListenerRegistration registerParameterListener(juce::AudioProcessorValueTreeState& state,
                                                      const juce::String& parameterId,
                                                      juce::AudioProcessorValueTreeState::Listener* listener) {
  return ListenerRegistration(
      [&state, parameterId, listener] { state.addParameterListener(parameterId, listener); },
      [&state, parameterId, listener] { state.removeParameterListener(parameterId, listener); });
}

}  // namespace corvx::kestrel
