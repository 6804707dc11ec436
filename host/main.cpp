// orvo_host: the project's headless VST3 host. JUCE runs as a console program
// here; no window is ever created, so no display is needed.
#include <iostream>
#include <string>
#include <vector>

#include <juce_events/juce_events.h>

#include "host/HostCommand.h"

int main(int argc, char* argv[]) {
  const juce::ScopedJuceInitialiser_GUI juce;
  return corvx::host::runHost(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
