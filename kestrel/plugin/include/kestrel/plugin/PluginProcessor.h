#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include <juce_audio_processors/juce_audio_processors.h>

#include "kestrel/core/Factory.h"
#include "kestrel/core/IBoolValue.h"
#include "kestrel/core/Preferences.h"
#include "kestrel/core/Services.h"
#include "kestrel/core/Values.h"
#include "kestrel/engine/Level.h"
#include "kestrel/engine/VisualizationData.h"
#include "kestrel/plugin/EngineManager.h"
#include "kestrel/plugin/FactoryPresets.h"
#include "kestrel/plugin/StateSynchronizer.h"

namespace corvx::kestrel {

class ProcessingSupportedRelay;

// The object the host drives through JUCE's plug-in wrapper: buses, the 15
// host parameters, the check of the host's configuration, the engines of the
// prepared configuration, latency, saved state, factory programs, and the
// editor's level and waveform requests. The editor comes from the factory
// given at construction, so that this library does not depend on the editor's.
//
// Threads. processBlock and processBlockBypassed run on the audio thread and
// never lock, wait or allocate; prepareToPlay runs on a host thread while no
// block is processed; getVisualizationData runs on render threads, getLevel
// and everything that touches processingSupported on the message thread.
class PluginProcessor : public juce::AudioProcessor, public engine::IVisualizationDataProvider {
 public:
  // Makes the editor for createEditor; it may throw.
  using EditorFactory = std::function<juce::AudioProcessorEditor*(PluginProcessor& processor)>;

  explicit PluginProcessor(EditorFactory editorFactory = {});
  ~PluginProcessor() override;

  PluginProcessor(const PluginProcessor&) = delete;
  PluginProcessor& operator=(const PluginProcessor&) = delete;

  const juce::String getName() const override;
  bool acceptsMidi() const override;
  bool producesMidi() const override;
  bool isMidiEffect() const override;
  double getTailLengthSeconds() const override;

  // Mono to mono, mono to stereo and stereo to stereo.
  bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

  // Supported: a rate from 22050 to 192000 Hz (compared in single precision)
  // that gives an analysis period D of at least 1024 samples, and a maximum
  // block of 64 to 2048 samples. A supported call builds fresh engines and
  // reports a latency of the block size plus 2 x D; an unsupported one (or one
  // whose engines cannot be built) silences the output and changes nothing
  // else.
  void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
  void releaseResources() override;
  // With one input and two outputs the input is copied to the second channel
  // first, so both outputs carry it processed.
  void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
  // The input delayed by exactly the latency.
  void processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;

  // The factory's editor; JUCE's generic editor when there is no factory, or
  // when it fails or throws. No exception leaves this call.
  juce::AudioProcessorEditor* createEditor() override;
  bool hasEditor() const override;

  int getNumPrograms() override;
  int getCurrentProgram() override;
  // An index with no factory preset is ignored.
  void setCurrentProgram(int index) override;
  // Empty for an index with no factory preset.
  const juce::String getProgramName(int index) override;
  void changeProgramName(int index, const juce::String& newName) override;

  // Binary XML of the parameter tree "PARAMETERS", whose attribute "program"
  // holds the current program.
  void getStateInformation(juce::MemoryBlock& destData) override;
  // Data that does not read as such a tree changes nothing; a value that is
  // not a finite number keeps that parameter's current value. The program it
  // names becomes the current one without being applied; a state without one
  // keeps the current program.
  void setStateInformation(const void* data, int sizeInBytes) override;

  // With a single output channel every channel reads as channel 0. Zero data
  // and {-60, -60} while processing is not supported.
  engine::VisualizationData getVisualizationData(uint64_t channel) override;
  engine::Level getLevel(uint64_t channel) override;

  juce::AudioProcessorValueTreeState& getParameterState();
  core::IPersistentPropertySet& getPersistentPropertySet();
  // Whether the prepared configuration is processed; false until the first
  // prepareToPlay. Message thread only: changes made by a prepareToPlay on
  // another thread arrive through the message loop.
  core::IBoolValue& getProcessingSupported();

 private:
  void process(juce::AudioBuffer<float>& buffer, bool bypass) noexcept;
  bool replaceEngines(uint64_t analysisPeriod, float sampleRate, uint64_t blockSize);
  void publishProcessingSupported();
  void settleParameterChildren(juce::ValueTree& tree);
  // Channel 0 answers for every channel when it is the only one computed.
  uint64_t visualizedChannel(uint64_t channel) const;
  bool monoToStereo() const;

  EditorFactory editorFactory;
  Factory factory;
  juce::AudioProcessorValueTreeState parameters;
  // Shared only so that a level read on the message thread keeps the manager
  // it is reading alive across a replacement; the processor alone replaces it.
  std::shared_ptr<IEngineManager> engineManager;
  std::unique_ptr<StateSynchronizer> stateSynchronizer;
  PresetManager presetManager;
  core::PersistentPropertySet persistentPropertySet;
  PreferenceHandler& preferenceHandler;
  std::unique_ptr<core::PreferenceSynchronizer> preferenceSynchronizer;
  // Set only once the engines it describes are in place.
  std::atomic<bool> supportedFlag{false};
  std::mutex engineMutex;
  BoolValue processingSupported;
  std::shared_ptr<ProcessingSupportedRelay> processingSupportedRelay;
};

}  // namespace corvx::kestrel
