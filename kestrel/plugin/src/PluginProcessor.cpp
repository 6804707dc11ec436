#include "kestrel/plugin/PluginProcessor.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include <xmlguard/XmlGuard.h>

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

const juce::Identifier parameterType("PARAM");
const juce::Identifier idProperty("id");
const juce::Identifier valueProperty("value");
// The index of the current program; states written before it was saved lack
// it.
const juce::Identifier programProperty("program");

// JUCE's binary XML: "VC2!", a little-endian 32-bit length, the text.
constexpr uint32_t binaryXmlMagic = 0x21324356;
constexpr int binaryXmlHeaderSize = 8;

// The text as JUCE's getXmlFromBinary reads it: as long as the length says
// and the data holds, and up to a NUL.
std::optional<std::string_view> unwrapBinaryXml(const void* data, int sizeInBytes) {
  if (data == nullptr || sizeInBytes <= binaryXmlHeaderSize) return std::nullopt;
  const auto* bytes = static_cast<const char*>(data);
  if (juce::ByteOrder::littleEndianInt(bytes) != binaryXmlMagic) return std::nullopt;
  const auto length = static_cast<int32_t>(juce::ByteOrder::littleEndianInt(bytes + 4));
  if (length <= 0) return std::nullopt;
  const std::string_view text(bytes + binaryXmlHeaderSize,
                              static_cast<std::size_t>(std::min(sizeInBytes - binaryXmlHeaderSize, length)));
  return text.substr(0, text.find('\0'));
}

// What the parameter holds once JUCE has set it to value: clamped and
// snapped to its grid on the way to 0..1 and back, which JUCE does once to
// set the parameter and once more to read it.
float settledValue(const juce::RangedAudioParameter& parameter, float value) {
  const auto once = [&parameter](float v) { return parameter.convertFrom0to1(parameter.convertTo0to1(v)); };
  return once(once(value));
}

// The program a state names, when it names a factory preset in the form it
// is written in; the property itself leaves the tree, since the preset
// manager holds the current program.
std::optional<int> takeProgram(juce::ValueTree& tree) {
  const auto text = tree.getProperty(programProperty).toString();
  tree.removeProperty(programProperty, nullptr);
  const int index = text.getIntValue();
  if (index < 0 || index >= getNumFactoryPresets() || text != juce::String(index)) return std::nullopt;
  return index;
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
    // prepareToPlay, the only writer, never runs during a block, so the
    // audio thread reads the pointer plainly.
    if (monoToStereo() && buffer.getNumChannels() >= 2) {
      if (!bypass) {
        // Both engines would be fed the same input and the same parameters
        // from the start, so they would stay the same bit for bit: the first
        // computes for both, and answers for both (visualizedChannel).
        engineManager->process(buffer.getArrayOfWritePointers(), 1, static_cast<uint64_t>(samples), false);
        buffer.copyFrom(1, 0, buffer, 0, 0, samples);
        return;
      }
      // The wrapper does not clear an output-only channel between blocks: it
      // would still hold this plug-in's previous output.
      buffer.copyFrom(1, 0, buffer, 0, 0, samples);
    }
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
  auto state = parameters.copyState();
  state.setProperty(programProperty, getCurrentProgram(), nullptr);
  if (const auto xml = state.createXml()) copyXmlToBinary(*xml, destData);
}

// The text is checked before JUCE's parser sees it, which is why it is taken
// out of JUCE's wrapper here and not by getXmlFromBinary.
void PluginProcessor::setStateInformation(const void* data, int sizeInBytes) {
  const auto text = unwrapBinaryXml(data, sizeInBytes);
  if (!text) return;
  auto tree = xmlguard::readXmlTree(*text).tree;
  if (!tree.hasType(parameters.state.getType())) return;
  const auto program = takeProgram(tree);
  settleParameterChildren(tree);
  parameters.replaceState(tree);
  // After the values, and without applying the preset: the restored values
  // are the user's, whatever the program.
  if (program) presetManager.select(*program);
}

// JUCE binds the last child that carries a parameter's id to that parameter,
// gives a parameter without one its default, and writes a parameter's value
// back into its child only when restoring changed the parameter, so the next
// save would depend on what the instance held before. The tree JUCE gets has
// one child per parameter, holding the value the parameter will hold: the
// same values as JUCE would restore, saved the same way whatever came before.
void PluginProcessor::settleParameterChildren(juce::ValueTree& tree) {
  const auto parameterOf = [this](const juce::ValueTree& child) {
    return parameters.getParameter(child.getProperty(idProperty).toString());
  };
  // In identifier order, the order in which JUCE adds the missing children.
  std::map<juce::String, juce::ValueTree> bound;
  for (auto* parameter : getParameters()) bound[dynamic_cast<juce::RangedAudioParameter&>(*parameter).paramID];
  for (const auto& child : tree)
    if (auto* parameter = parameterOf(child)) bound[parameter->paramID] = child;
  for (int i = tree.getNumChildren(); --i >= 0;) {
    const auto child = tree.getChild(i);
    if (auto* parameter = parameterOf(child); parameter != nullptr && bound[parameter->paramID] != child)
      tree.removeChild(i, nullptr);
  }

  for (auto& [id, child] : bound) {
    auto& parameter = *parameters.getParameter(id);
    if (!child.isValid()) {
      child = juce::ValueTree(parameterType);
      child.setProperty(idProperty, id, nullptr);
      tree.appendChild(child, nullptr);
    }
    float value = parameter.convertFrom0to1(parameter.getDefaultValue());
    if (child.hasProperty(valueProperty)) {
      const auto stored = child.getProperty(valueProperty);
      value = isFiniteAsFloat(stored) ? static_cast<float>(stored) : parameters.getRawParameterValue(id)->load();
    }
    child.setProperty(valueProperty, settledValue(parameter, value), nullptr);
  }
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
  return getTotalNumOutputChannels() == 1 || monoToStereo() ? 0 : channel;
}

bool PluginProcessor::monoToStereo() const {
  return getTotalNumInputChannels() == 1 && getTotalNumOutputChannels() == 2;
}

juce::AudioProcessorValueTreeState& PluginProcessor::getParameterState() { return parameters; }

core::IPersistentPropertySet& PluginProcessor::getPersistentPropertySet() { return persistentPropertySet; }

core::IBoolValue& PluginProcessor::getProcessingSupported() { return processingSupported; }

}  // namespace corvx::kestrel
