#pragma once

#include <optional>
#include <stdexcept>

#include <juce_audio_processors/juce_audio_processors.h>

namespace corvx::host {

// A configuration the plug-in refuses, or audio it cannot be given.
class RenderException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The longest audio rendered, per channel (23 minutes at 48 kHz): input and
// output are held in memory.
inline constexpr int maxRenderSamples = 1 << 26;

// The plug-in's current layout with its main input and output buses set to the
// given channel sets; nothing when the plug-in lacks a bus that a set other
// than disabled would need.
std::optional<juce::AudioProcessor::BusesLayout> mainBusLayout(const juce::AudioProcessor& plugin,
                                                               const juce::AudioChannelSet& input,
                                                               const juce::AudioChannelSet& output);

// Sets the main input to `inputChannels` channels (1 mono, 2 stereo) and the
// main output to stereo, or to the input's layout when the plug-in refuses
// stereo, then prepares the plug-in. Its reported latency is current on
// return: JUCE's host reads the latency before activating the plug-in, which
// is when the plug-in computes it, so the plug-in is activated twice.
// Throws RenderException for other channel counts and when the plug-in
// accepts neither layout.
void preparePlugin(juce::AudioPluginInstance& plugin, int inputChannels, double sampleRate, int blockSize);

// Selects a program of a prepared plug-in; parameter values set afterwards
// apply on top of it. Throws std::out_of_range for an index outside the
// plug-in's programs.
void selectProgram(juce::AudioPluginInstance& plugin, int index);

// The parameter whose name matches `nameOrId` (ignoring case) or whose id
// equals it; the first by index when several do. Nullptr when none does.
juce::AudioProcessorParameter* findParameter(juce::AudioPluginInstance& plugin, const juce::String& nameOrId);

// Sets the parameter to a value in its own units, converted by the
// parameter's own text parser; answers the parameter's text for its new value.
juce::String setParameterValue(juce::AudioProcessorParameter& parameter, double value);

// Passes `input` through a prepared plug-in in blocks of its prepared size and
// answers its main output, as long as the input. With `compensateLatency` the
// input is followed by as many silent samples as the reported latency and the
// output starts that much later, so that it lines up with the input; without,
// the output is exactly what the plug-in produced. Throws RenderException when
// the plug-in is not prepared, when the input's channel count is not the
// plug-in's main input's, or when the input is longer than maxRenderSamples.
juce::AudioBuffer<float> renderThroughPlugin(juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                                             bool compensateLatency);

// The test signal: a 110 Hz sine of amplitude 0.5 with uniform noise of
// amplitude 0.01, different on each channel and the same on every call.
// Throws RenderException unless its length is 0 to maxRenderSamples.
juce::AudioBuffer<float> makeTestSignal(double sampleRate, double seconds, int channels = 2);

}  // namespace corvx::host
