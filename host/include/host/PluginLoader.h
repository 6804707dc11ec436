#pragma once

#include <memory>
#include <stdexcept>

#include <juce_audio_processors/juce_audio_processors.h>

namespace corvx::host {

// A bundle that yields no plug-in instance; the message says why.
class LoadException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The first audio effect of the .vst3 bundle at `bundle`, created for the
// given rate and block size but not yet prepared. Runs on the message thread.
// A missing path, a file or folder that is not a bundle and a bundle whose
// library does not load or holds no audio effect all throw LoadException.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin(const juce::File& bundle, double sampleRate, int blockSize);

}  // namespace corvx::host
