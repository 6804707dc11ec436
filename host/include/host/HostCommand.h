#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace corvx::host {

// The orvo_host program: `arguments` without the program name, the report and
// progress to `out`, errors to `err`. Answers the exit status (see usageText).
// Runs on the message thread of a live JUCE (ScopedJuceInitialiser_GUI).
int runHost(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace corvx::host
