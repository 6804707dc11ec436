/*
 * Sets up a plug-in's buses, applies programs and parameter values, and renders audio through it
 * block by block. preparePlugin comes first: it fixes the channels, rate and block size, and
 * renderThroughPlugin reads channels and block size back from the plug-in instead of taking them
 * as arguments. selectProgram processes a block too, so it also belongs after preparation.
 * makeTestSignal needs no plug-in and supplies repeatable input.
 */
#include "host/Rendering.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace corvx::host {

namespace {

juce::AudioChannelSet inputChannelSet(int channels) {
  if (channels == 1) return juce::AudioChannelSet::mono();
  if (channels == 2) return juce::AudioChannelSet::stereo();
  throw RenderException("only mono and stereo audio is rendered, not " + std::to_string(channels) + " channels");
}

// False means either that the plug-in lacks a needed bus or that it refused the layout.
bool applyLayout(juce::AudioPluginInstance& plugin, const juce::AudioChannelSet& input,
                 const juce::AudioChannelSet& output) {
  const auto layout = mainBusLayout(plugin, input, output);
  return layout && plugin.setBusesLayout(*layout);
}

// JUCE passes input and output in one shared buffer, which must hold the larger of the two totals
// over all buses. Mono in and stereo out need 2 channels; a stereo input with a stereo side-chain
// and a stereo output need 4.
int channelCount(const juce::AudioPluginInstance& plugin) {
  return std::max(plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
}

}  // namespace

// Takes the plug-in's current layout and replaces the first input and output bus, so further buses
// such as a side-chain keep their channels. Gives nullopt if channels are asked of a bus that does
// not exist; asking for a disabled set there is already met.
std::optional<juce::AudioProcessor::BusesLayout> mainBusLayout(const juce::AudioProcessor& plugin,
                                                               const juce::AudioChannelSet& input,
                                                               const juce::AudioChannelSet& output) {
  auto layout = plugin.getBusesLayout();
  for (auto [buses, set] : {std::pair{&layout.inputBuses, &input}, std::pair{&layout.outputBuses, &output}}) {
    if (!buses->isEmpty())
      buses->getReference(0) = *set;
    else if (!set->isDisabled())
      return std::nullopt;
  }
  return layout;
}

void preparePlugin(juce::AudioPluginInstance& plugin, int inputChannels, double sampleRate, int blockSize) {
  const juce::AudioChannelSet input = inputChannelSet(inputChannels);
  // Comes before the layout is touched, since a VST3 plug-in's bus arrangement may be changed only
  // while it is inactive.
  plugin.releaseResources();
  // A stereo output is preferred: mono input is tried as mono to stereo first and as mono to mono
  // if that is refused.
  if (!applyLayout(plugin, input, juce::AudioChannelSet::stereo()) && !applyLayout(plugin, input, input)) {
    const std::string name = inputChannels == 1 ? "mono" : "stereo";
    throw RenderException("the plug-in accepts neither " + name + " to stereo nor " + name + " to " + name);
  }
  // As JUCE's own players do; a hosted VST3 plug-in sets these itself as well.
  plugin.setRateAndBufferSizeDetails(sampleRate, blockSize);
  plugin.prepareToPlay(sampleRate, blockSize);
  plugin.releaseResources();
  plugin.prepareToPlay(sampleRate, blockSize);
}

void selectProgram(juce::AudioPluginInstance& plugin, int index) {
  if (index < 0 || index >= plugin.getNumPrograms()) throw std::out_of_range("no such program");
  plugin.setCurrentProgram(index);
  // A VST3 plug-in answers a program change with the preset's values as output
  // parameter changes of its next block, and JUCE's host hands them back to the
  // plug-in's controller: they would overwrite any value set after the program.
  // An empty block collects them now.
  juce::AudioBuffer<float> noAudio(channelCount(plugin), 0);
  juce::MidiBuffer noMidi;
  plugin.processBlock(noAudio, noMidi);
}

// Returns the first match in the plug-in's own order, or null. Names ignore case and IDs do not,
// so "dry / wet" finds "Dry / Wet". Where one parameter's name equals another's ID, the earlier
// parameter wins.
juce::AudioProcessorParameter* findParameter(juce::AudioPluginInstance& plugin, const juce::String& nameOrId) {
  for (auto* parameter : plugin.getParameters()) {
    const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*>(parameter);
    if (parameter->getName(1024).equalsIgnoreCase(nameOrId) ||
        (hosted != nullptr && hosted->getParameterID() == nameOrId))
      return parameter;
  }
  return nullptr;
}

juce::String setParameterValue(juce::AudioProcessorParameter& parameter, double value) {
  parameter.setValueNotifyingHost(parameter.getValueForText(juce::String(value)));
  return parameter.getText(parameter.getValue(), 1024);
}

// Feeds the input and then enough silence to flush the latency, and drops as many samples from the
// start of the output, so the result is as long as the input. With 1000 samples, latency 100 and
// blocks of 512, it processes 1100 samples as 512, 512 and 76. The first block gives output 0 to
// 411, the second 412 to 923 and the third 924 to 999.
juce::AudioBuffer<float> renderThroughPlugin(juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                                             bool compensateLatency) {
  const int inputChannels = plugin.getMainBusNumInputChannels();
  if (input.getNumChannels() != inputChannels)
    throw RenderException("the audio has " + std::to_string(input.getNumChannels()) +
                          " channels; the plug-in is prepared for " + std::to_string(inputChannels));
  const int length = input.getNumSamples();
  if (length > maxRenderSamples)
    throw RenderException("the audio is " + std::to_string(length) + " samples long; at most " +
                          std::to_string(maxRenderSamples) + " are rendered");

  const int blockSize = plugin.getBlockSize();
  if (blockSize < 1) throw RenderException("the plug-in is not prepared");
  const int skipped = compensateLatency ? std::max(0, plugin.getLatencySamples()) : 0;
  // 64-bit, because length plus latency may exceed the range of int.
  const int64_t total = int64_t{length} + skipped;
  juce::AudioBuffer<float> output(plugin.getMainBusNumOutputChannels(), length);
  juce::AudioBuffer<float> block(channelCount(plugin), blockSize);
  juce::MidiBuffer midi;

  for (int64_t start = 0; start < total; start += blockSize) {
    const int count = static_cast<int>(std::min<int64_t>(blockSize, total - start));
    // The plug-in overwrites the block in place. Without clearing, old output would be fed back in
    // past the end of the input and on channels the input does not fill.
    block.clear();
    const int inputCount = static_cast<int>(std::clamp<int64_t>(length - start, 0, count));
    if (inputCount > 0)
      for (int channel = 0; channel < inputChannels; ++channel)
        block.copyFrom(channel, 0, input, channel, static_cast<int>(start), inputCount);

    // A view onto the block's own memory, cut to `count` samples, so a short last block is not
    // processed at full size and the result can be read from `block`.
    juce::AudioBuffer<float> view(block.getArrayOfWritePointers(), block.getNumChannels(), count);
    plugin.processBlock(view, midi);
    // Events the plug-in wrote as output would otherwise reach it as input with the next block.
    midi.clear();

    // Output sample `i` of this block lands at start + i - skipped.
    const int firstKept = static_cast<int>(std::clamp<int64_t>(skipped - start, 0, count));
    // A block that lies wholly within the latency is dropped. With latency 600 and blocks of 512,
    // the first keeps nothing and the second starts at its sample 88, which lands at output 0.
    if (firstKept < count)
      for (int channel = 0; channel < output.getNumChannels(); ++channel)
        output.copyFrom(channel, static_cast<int>(start + firstKept - skipped), block, channel, firstKept,
                        count - firstKept);
  }
  return output;
}

juce::AudioBuffer<float> makeTestSignal(double sampleRate, double seconds, int channels) {
  const double length = std::round(sampleRate * seconds);
  // Written as a negated range so that NaN fails too. The bound also keeps the conversion to int
  // below in range.
  if (!(length >= 0.0 && length <= maxRenderSamples))
    throw RenderException("the test signal must be 0 to " + std::to_string(maxRenderSamples) + " samples long");
  juce::AudioBuffer<float> signal(channels, static_cast<int>(length));
  // A fixed seed makes the signal the same on each run. The channels draw on from one sequence, so
  // they share the sine but differ in noise.
  juce::Random noise(110);
  constexpr double frequency = 110.0;
  for (int channel = 0; channel < channels; ++channel) {
    float* samples = signal.getWritePointer(channel);
    for (int i = 0; i < signal.getNumSamples(); ++i) {
      // Computed from the index instead of being summed up, so rounding errors do not build up
      // over a long signal.
      const double phase = juce::MathConstants<double>::twoPi * frequency * (static_cast<double>(i) / sampleRate);
      samples[i] = static_cast<float>(0.5 * std::sin(phase) + 0.01 * (2.0 * noise.nextDouble() - 1.0));
    }
  }
  return signal;
}

}  // namespace corvx::host
