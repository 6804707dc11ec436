// The entry point of every test suite. The run gets a home folder of its own
// before anything can read the user's; the JUCE suites get a message manager
// for the whole run (no display needed), and the suites that open windows get
// Xlib prepared for JUCE's threads first (they skip their tests when DISPLAY
// is not set).
#include <gtest/gtest.h>

#include "orvo/testing/TemporaryHome.h"

#if ORVO_TEST_MAIN_JUCE
#include <juce_events/juce_events.h>
#endif
#if ORVO_TEST_MAIN_XLIB
#include "orvo/testing/XlibSetup.h"
#endif

int main(int argc, char** argv) {
  const orvo::testing::TemporaryHome home;
  ::testing::InitGoogleTest(&argc, argv);
#if ORVO_TEST_MAIN_XLIB
  orvo::testing::prepareXlibForJuce();
#endif
#if ORVO_TEST_MAIN_JUCE
  const juce::ScopedJuceInitialiser_GUI juce;
#endif
  return RUN_ALL_TESTS();
}
