/*
 * Creates a plug-in instance from a VST3 bundle folder in three stages: check the path, scan the
 * bundle for plug-in descriptions, instantiate one. Each stage that fails throws a LoadException
 * with the path and a reason, so a returned pointer is not null.
 */
#include "host/PluginLoader.h"

namespace corvx::host {

std::unique_ptr<juce::AudioPluginInstance> loadPlugin(const juce::File& bundle, double sampleRate, int blockSize) {
  const juce::String path = bundle.getFullPathName();
  if (!bundle.exists()) throw LoadException("cannot load '" + path.toStdString() + "': no such file or folder");
  if (!bundle.isDirectory() || !bundle.hasFileExtension(".vst3"))
    throw LoadException("cannot load '" + path.toStdString() + "': not a .vst3 bundle folder");

  juce::AudioPluginFormatManager formats;
  // The manager takes ownership of the format, hence the bare new.
  formats.addFormat(new juce::VST3PluginFormat());
  juce::OwnedArray<juce::PluginDescription> descriptions;
  formats.getFormat(0)->findAllTypesForFile(descriptions, path);
  if (descriptions.isEmpty())
    throw LoadException("cannot load '" + path.toStdString() +
                        "': the bundle holds no loadable VST3 audio effect for this machine");

  juce::String error;
  // If the bundle describes several plug-ins, the first is the one created.
  auto instance = formats.createPluginInstance(*descriptions[0], sampleRate, blockSize, error);
  if (instance == nullptr)
    throw LoadException("cannot load '" + path.toStdString() + "': " +
                        (error.isEmpty() ? juce::String("the plug-in could not be created") : error).toStdString());
  return instance;
}

}  // namespace corvx::host
