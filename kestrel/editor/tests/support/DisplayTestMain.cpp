// Test entry point for suites that open windows: a message manager exists for
// the whole run, and Xlib is prepared for JUCE's threads first. Suites skip
// their tests when DISPLAY is not set.
#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include "orvo/testing/XlibSetup.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  orvo::testing::prepareXlibForJuce();
  const juce::ScopedJuceInitialiser_GUI juce;
  return RUN_ALL_TESTS();
}
