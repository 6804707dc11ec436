/*
 * Creates the plugin's processor and gives it a callback that builds the editor from the
 * processor's own persisted properties and support flag.
 */
#include "kestrel/editor/PluginEditor.h"
#include "kestrel/plugin/PluginProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() {
  return new corvx::kestrel::PluginProcessor([](corvx::kestrel::PluginProcessor& processor) {
    return new corvx::kestrel::PluginEditor(processor, processor.getPersistentPropertySet(),
                                            processor.getProcessingSupported());
  });
}
