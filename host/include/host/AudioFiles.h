#pragma once

#include <stdexcept>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

namespace corvx::host {

// A file that cannot be read or written as audio; the message says why.
class AudioFileException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AudioFile {
  juce::AudioBuffer<float> audio;
  double sampleRate = 0.0;
};

// A mono or stereo WAV file of at most maxRenderSamples samples.
AudioFile readWavFile(const juce::File& file);

// Throws AudioFileException unless `file` could be written: its folder exists
// and it is not a folder itself.
void checkOutputDestination(const juce::File& file);

// A 32-bit float WAV file; an existing file is replaced only once the new one
// is complete.
void writeWavFile(const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate);

}  // namespace corvx::host
