#include "kestrel/plugin/PluginProcessor.h"

#include "kestrel/core/SafeXml.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "kestrel/engine/Factory.h"

namespace corvx::kestrel {

namespace {

constexpr float minimumSampleRate = 22050.0f;
constexpr float maximumSampleRate = 192000.0f;
constexpr uint32_t minimumBlockSize = 64;
constexpr uint32_t maximumBlockSize = 2048;
constexpr double analysisRate = 22050.0;
constexpr uint64_t samplesPerAnalysisUnit = 1024;

constexpr engine::Level unsupportedLevel{-60.0f, -60.0f};

struct Configuration {
  // D: the zero-crossing detector's timeout and the length of each of the
  // two analysis delays.
  uint64_t analysisPeriod;
  float sampleRate;
  uint64_t blockSize;
  int latency;
};

std::optional<Configuration> configurationFor(double sampleRate, int blockSize) {
  // Far outside the range the conversion to single precision could overflow.
  if (!(std::abs(sampleRate) <= 2.0 * maximumSampleRate)) return std::nullopt;
  const auto rate = static_cast<float>(sampleRate);
  if (!(rate >= minimumSampleRate && rate <= maximumSampleRate)) return std::nullopt;
  if (static_cast<uint32_t>(blockSize) - minimumBlockSize > maximumBlockSize - minimumBlockSize) return std::nullopt;
  // A rate just below 22050 Hz can still read as 22050.0 in single precision
  // and would give D = 0, a timeout the detector refuses by aborting.
  const auto analysisUnits = static_cast<uint64_t>(sampleRate / analysisRate);
  if (analysisUnits == 0) return std::nullopt;
  const uint64_t analysisPeriod = samplesPerAnalysisUnit * analysisUnits;
  const auto block = static_cast<uint64_t>(blockSize);
  return Configuration{analysisPeriod, rate, block, static_cast<int>(block + 2 * analysisPeriod)};
}

// As JUCE reads a parameter's value out of the tree: a double narrowed to
// float.
bool isFiniteAsFloat(double value) {
  return std::isfinite(value) && std::abs(value) <= static_cast<double>(std::numeric_limits<float>::max());
}

}  // namespace

// Carries the supported state into processingSupported on the message thread.
// A message posted by a prepareToPlay on another thread holds the relay, not
// the processor, so one that arrives after the processor is gone finds the
// relay detached and does nothing.
class ProcessingSupportedRelay {
 public:
  ProcessingSupportedRelay(const std::atomic<bool>& supported, core::IBoolValue& target)
      : supported(&supported), target(&target) {}

  // Message thread.
  void update() {
    const std::lock_guard<std::mutex> lock(mutex);
    if (target != nullptr) target->setValue(supported->load());
  }

  // Once it returns, no update is running or will run.
  void detach() {
    const std::lock_guard<std::mutex> lock(mutex);
    supported = nullptr;
    target = nullptr;
  }

 private:
  std::mutex mutex;
  const std::atomic<bool>* supported;
  core::IBoolValue* target;
};

PluginProcessor::PluginProcessor(EditorFactory editorFactory)
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      editorFactory(std::move(editorFactory)),
      parameters(*this, nullptr, "PARAMETERS", buildHostParameterLayout()),
      presetManager(parameters),
      persistentPropertySet(factory),
      preferenceHandler(getSharedPreferenceHandler()),
      preferenceSynchronizer(std::make_unique<core::PreferenceSynchronizer>(persistentPropertySet, preferenceHandler)),
      processingSupportedRelay(std::make_shared<ProcessingSupportedRelay>(supportedFlag, processingSupported)) {}

PluginProcessor::~PluginProcessor() { processingSupportedRelay->detach(); }

const juce::String PluginProcessor::getName() const { return "ORVO"; }

bool PluginProcessor::acceptsMidi() const { return false; }

bool PluginProcessor::producesMidi() const { return false; }

bool PluginProcessor::isMidiEffect() const { return false; }

double PluginProcessor::getTailLengthSeconds() const { return 0.0; }

bool PluginProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const {
  const auto input = layouts.getMainInputChannelSet();
  const auto output = layouts.getMainOutputChannelSet();
  const auto mono = juce::AudioChannelSet::mono();
  const auto stereo = juce::AudioChannelSet::stereo();
  return (input == mono && (output == mono || output == stereo)) || (input == stereo && output == stereo);
}

void PluginProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) {
  const auto configuration = configurationFor(sampleRate, maximumExpectedSamplesPerBlock);
  const bool supported = configuration && replaceEngines(configuration->analysisPeriod, configuration->sampleRate,
                                                         configuration->blockSize);
  if (!supported) supportedFlag.store(false);
  publishProcessingSupported();
  // Last, and with no lock held: the host may answer a new latency by
  // preparing the plug-in again from inside this call, and that call then has
  // the last word.
  if (supported) setLatencySamples(configuration->latency);
}

// Everything that can fail is built before anything is replaced, and outside
// the engine mutex; a failure leaves the previous engines and synchronizers in
// place, unused.
bool PluginProcessor::replaceEngines(uint64_t analysisPeriod, float sampleRate, uint64_t blockSize) {
  const auto channels = static_cast<uint64_t>(std::max(getTotalNumInputChannels(), getTotalNumOutputChannels()));
  std::shared_ptr<IEngineManager> nextManager;
  std::unique_ptr<StateSynchronizer> nextSynchronizer;
  try {
    engine::Factory engineFactory;
    auto manager = std::make_shared<EngineManager>(channels, analysisPeriod, sampleRate, blockSize, engineFactory);
    // Queues every current value, so the first block applies them all.
    nextSynchronizer = std::make_unique<StateSynchronizer>(parameters, *manager);
    nextManager = std::move(manager);
  } catch (const std::exception&) {
    return false;
  }

  std::shared_ptr<IEngineManager> previousManager;
  {
    const std::lock_guard<std::mutex> lock(engineMutex);
    previousManager = std::atomic_exchange(&engineManager, std::move(nextManager));
  }
  supportedFlag.store(true);
  // The previous synchronizers push into the previous manager, so they go
  // first; the manager itself goes now, or when a level read that still holds
  // it returns.
  stateSynchronizer = std::move(nextSynchronizer);
  previousManager.reset();
  return true;
}

void PluginProcessor::publishProcessingSupported() {
  if (juce::MessageManager::existsAndIsCurrentThread()) {
    processingSupported.setValue(supportedFlag.load());
    return;
  }
  try {
    juce::MessageManager::callAsync([relay = processingSupportedRelay] { relay->update(); });
  } catch (const std::exception&) {
    // Without memory for the message the editor keeps showing the previous
    // state until the next prepareToPlay; the audio follows the flag anyway.
  }
}

void PluginProcessor::releaseResources() {}

void PluginProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) { process(buffer, false); }

void PluginProcessor::processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) {
  process(buffer, true);
}

void PluginProcessor::process(juce::AudioBuffer<float>& buffer, bool bypass) noexcept {
  // The filters decay into subnormal numbers in silence.
  const juce::ScopedNoDenormals noDenormals;
  try {
    if (!supportedFlag.load()) {
      buffer.clear();
      return;
    }
    const int samples = buffer.getNumSamples();
    // The wrapper does not clear an output-only channel between blocks: it
    // would still hold this plug-in's previous output.
    if (getTotalNumInputChannels() == 1 && getTotalNumOutputChannels() == 2 && buffer.getNumChannels() >= 2)
      buffer.copyFrom(1, 0, buffer, 0, 0, samples);
    // prepareToPlay, the only writer, never runs during a block, so the
    // audio thread reads the pointer plainly.
    engineManager->process(buffer.getArrayOfWritePointers(), static_cast<uint64_t>(buffer.getNumChannels()),
                           static_cast<uint64_t>(samples), bypass);
  } catch (...) {
    buffer.clear();
  }
}

// An exception here would end the host: a broken editor gives way to the
// generic one, and without memory even for that the host gets no editor.
juce::AudioProcessorEditor* PluginProcessor::createEditor() {
  if (editorFactory) {
    try {
      if (auto* editor = editorFactory(*this)) return editor;
    } catch (...) {
    }
  }
  try {
    return new juce::GenericAudioProcessorEditor(*this);
  } catch (...) {
    return nullptr;
  }
}

bool PluginProcessor::hasEditor() const { return true; }

int PluginProcessor::getNumPrograms() { return getNumFactoryPresets(); }

int PluginProcessor::getCurrentProgram() { return presetManager.getCurrentPreset(); }

void PluginProcessor::setCurrentProgram(int index) { presetManager.apply(index); }

const juce::String PluginProcessor::getProgramName(int index) {
  if (index < 0 || index >= getNumFactoryPresets()) return {};
  const auto name = getFactoryPreset(index).name;
  return juce::String::fromUTF8(name.data(), static_cast<int>(name.size()));
}

void PluginProcessor::changeProgramName(int, const juce::String&) {}

void PluginProcessor::getStateInformation(juce::MemoryBlock& destData) {
  if (const auto xml = parameters.copyState().createXml()) copyXmlToBinary(*xml, destData);
}

void PluginProcessor::setStateInformation(const void* data, int sizeInBytes) {
  if (data == nullptr || sizeInBytes <= 0 || !isSafeToParseXml({static_cast<const char*>(data), static_cast<std::size_t>(sizeInBytes)})) return;
  const auto xml = getXmlFromBinary(data, sizeInBytes);
  if (xml == nullptr || xml->getTagName() != parameters.state.getType().toString()) return;
  auto tree = juce::ValueTree::fromXml(*xml);
  static const juce::Identifier idProperty("id");
  static const juce::Identifier valueProperty("value");
  for (auto child : tree) {
    const std::atomic<float>* current = parameters.getRawParameterValue(child.getProperty(idProperty).toString());
    if (current == nullptr || !child.hasProperty(valueProperty)) continue;
    if (!isFiniteAsFloat(child.getProperty(valueProperty))) child.setProperty(valueProperty, current->load(), nullptr);
  }
  parameters.replaceState(tree);
}

engine::VisualizationData PluginProcessor::getVisualizationData(uint64_t channel) {
  if (supportedFlag.load()) {
    const std::lock_guard<std::mutex> lock(engineMutex);
    if (engineManager != nullptr) return engineManager->getVisualizationData(visualizedChannel(channel));
  }
  return engine::VisualizationData(engine::visualizationFramePoints);
}

// Without the engine mutex: the copy taken here keeps the manager alive until
// the read is done, even if prepareToPlay replaces it meanwhile.
engine::Level PluginProcessor::getLevel(uint64_t channel) {
  if (supportedFlag.load()) {
    if (const auto manager = std::atomic_load(&engineManager)) return manager->getLevel(visualizedChannel(channel));
  }
  return unsupportedLevel;
}

uint64_t PluginProcessor::visualizedChannel(uint64_t channel) const {
  return getTotalNumOutputChannels() == 1 ? 0 : channel;
}

juce::AudioProcessorValueTreeState& PluginProcessor::getParameterState() { return parameters; }

core::IPersistentPropertySet& PluginProcessor::getPersistentPropertySet() { return persistentPropertySet; }

core::IBoolValue& PluginProcessor::getProcessingSupported() { return processingSupported; }

}  // namespace corvx::kestrel
