// Entry point of the host's suites: a JUCE message manager on the main
// thread for the whole run, as orvo_host has; no display is needed.
#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const juce::ScopedJuceInitialiser_GUI juce;
  return RUN_ALL_TESTS();
}
