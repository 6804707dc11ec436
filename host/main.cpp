// orvo_host: the project's VST3 host. JUCE runs as a console program here;
// only --screenshot opens a window and needs a display.
#include <iostream>
#include <string>
#include <vector>

#include <juce_events/juce_events.h>

#include "host/HostCommand.h"
#include "orvo/testing/XlibSetup.h"

int main(int argc, char* argv[]) {
  orvo::testing::prepareXlibForJuce();
  const juce::ScopedJuceInitialiser_GUI juce;
  return corvx::host::runHost(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
