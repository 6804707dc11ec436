#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

namespace corvx::host {

struct ParameterReport {
  int index = 0;
  juce::String name;
  juce::String id;
  juce::String valueText;
};

struct LayoutReport {
  juce::AudioChannelSet input;
  juce::AudioChannelSet output;
  bool accepted = false;
};

// What a host sees of a plug-in.
struct PluginReport {
  juce::String name;
  juce::String manufacturer;
  juce::String version;
  std::vector<ParameterReport> parameters;
  double sampleRate = 0.0;
  int blockSize = 0;
  int latencySamples = 0;
  std::vector<juce::String> programs;
  // Mono to mono, mono to stereo, stereo to stereo and stereo to mono.
  std::vector<LayoutReport> layouts;
};

// Whether the plug-in would accept these channel sets on its main buses; asks
// the plug-in itself, so the plug-in must not be prepared.
bool acceptsLayout(juce::AudioPluginInstance& plugin, const juce::AudioChannelSet& input,
                   const juce::AudioChannelSet& output);

// Reads the report of an unprepared plug-in; the latency is the one it reports
// when prepared at this rate and block size on its current main input. The
// plug-in is left unprepared.
PluginReport inspectPlugin(juce::AudioPluginInstance& plugin, double sampleRate, int blockSize);

void printReport(const PluginReport& report, std::ostream& out);

// A rate or a duration as plain text with up to 15 significant digits
// ("48000", "22049.999"), whatever the process locale.
std::string formatNumber(double value);

}  // namespace corvx::host
