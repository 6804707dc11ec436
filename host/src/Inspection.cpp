/*
 * Gathers what a loaded plug-in tells about itself and prints it as text. inspectPlugin fills a
 * PluginReport by querying the plug-in, and printReport works from that report alone. Inspection
 * is not free of side effects: to learn the latency it sets a bus layout and prepares the plug-in,
 * then releases it, so the caller has to prepare it again before processing audio.
 */
#include "host/Inspection.h"

#include <algorithm>
#include <iomanip>
#include <locale>
#include <sstream>

#include "host/Rendering.h"

namespace corvx::host {

namespace {

// Gives, for example, "mono -> stereo".
juce::String layoutName(const LayoutReport& layout) {
  const auto name = [](const juce::AudioChannelSet& set) {
    return set == juce::AudioChannelSet::mono() ? juce::String("mono") : set.getDescription().toLowerCase();
  };
  return name(layout.input) + " -> " + name(layout.output);
}

}  // namespace

// Asks the plug-in without changing its current layout. A layout that cannot be built, because the
// plug-in lacks the bus, counts as refused.
bool acceptsLayout(juce::AudioPluginInstance& plugin, const juce::AudioChannelSet& input,
                   const juce::AudioChannelSet& output) {
  const auto layout = mainBusLayout(plugin, input, output);
  return layout && plugin.checkBusesLayoutSupported(*layout);
}

PluginReport inspectPlugin(juce::AudioPluginInstance& plugin, double sampleRate, int blockSize) {
  PluginReport report;
  const juce::PluginDescription description = plugin.getPluginDescription();
  report.name = plugin.getName();
  report.manufacturer = description.manufacturerName;
  report.version = description.version;

  for (auto* parameter : plugin.getParameters()) {
    // Parameters of another type have no ID to ask for and are reported with an empty one.
    const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*>(parameter);
    report.parameters.push_back({parameter->getParameterIndex(), parameter->getName(1024),
                                 hosted != nullptr ? hosted->getParameterID() : juce::String(),
                                 parameter->getCurrentValueAsText()});
  }
  for (int i = 0; i < plugin.getNumPrograms(); ++i) report.programs.push_back(plugin.getProgramName(i));

  const auto mono = juce::AudioChannelSet::mono();
  const auto stereo = juce::AudioChannelSet::stereo();
  for (const auto& [input, output] :
       {std::pair{mono, mono}, std::pair{mono, stereo}, std::pair{stereo, stereo}, std::pair{stereo, mono}})
    report.layouts.push_back({input, output, acceptsLayout(plugin, input, output)});

  report.sampleRate = sampleRate;
  report.blockSize = blockSize;
  // preparePlugin takes 1 or 2 channels, so a main input that currently has 0 is tried as mono.
  preparePlugin(plugin, std::max(1, plugin.getMainBusNumInputChannels()), sampleRate, blockSize);
  // Read between preparing and releasing, because a plug-in may work out its latency from the rate
  // and block size it is prepared with.
  report.latencySamples = plugin.getLatencySamples();
  plugin.releaseResources();
  return report;
}

void printReport(const PluginReport& report, std::ostream& out) {
  out << "Plug-in: " << report.name << " " << report.version << " by " << report.manufacturer << "\n";
  out << "Parameters (" << report.parameters.size() << "):\n";
  for (const auto& parameter : report.parameters)
    out << "  " << juce::String(parameter.index).paddedLeft(' ', 3) << "  " << parameter.name << " = "
        << parameter.valueText << "   [id " << parameter.id << "]\n";
  out << "Latency: " << report.latencySamples << " samples at " << formatNumber(report.sampleRate) << " Hz, block "
      << report.blockSize << "\n";
  out << "Programs (" << report.programs.size() << "):\n";
  // Numbered from 0, the same index that --program takes.
  for (std::size_t i = 0; i < report.programs.size(); ++i)
    out << "  " << juce::String(static_cast<int>(i)).paddedLeft(' ', 3) << "  " << report.programs[i] << "\n";
  out << "Bus layouts:\n";
  for (const auto& layout : report.layouts)
    out << "  " << layoutName(layout).paddedRight(' ', 18) << (layout.accepted ? "accepted" : "refused") << "\n";
}

// The classic locale keeps a decimal point and adds no digit grouping. Up to 15 significant digits
// are written without trailing zeros, so 44100.0 gives "44100" and 22049.999 stays "22049.999".
std::string formatNumber(double value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << std::setprecision(15) << value;
  return text.str();
}

}  // namespace corvx::host
