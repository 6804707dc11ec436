#include "kestrel/core/Preferences.h"

#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include <juce_data_structures/juce_data_structures.h>
#include <numbers/CNumbers.h>
#include <xmlguard/XmlGuard.h>

namespace corvx::kestrel {

namespace {

constexpr const char* rootType = "Preferences";
constexpr const char* scaleFactorKey = "scaleFactor";
constexpr const char* visualizerVisibilityDecisionKey = "visualizerVisibilityDecision";
constexpr const char* valueProperty = "Value";

constexpr float defaultScaleFactor = 1.0f;
constexpr double minimumScaleFactor = 0.5;
constexpr double maximumScaleFactor = 2.0;

juce::File getUserApplicationDataFolder() {
#if JUCE_LINUX
  // The platform's convention, which JUCE ignores; a relative value is to be
  // ignored as well.
  const auto configHome = juce::SystemStats::getEnvironmentVariable("XDG_CONFIG_HOME", {});
  if (configHome.startsWithChar('/')) return juce::File(configHome);
#endif
  return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
}

// Invalid when the file is missing or is not an XML document that may be
// parsed; every lookup in an invalid tree finds nothing.
juce::ValueTree readPreferences(const juce::File& file) {
  return xmlguard::readXmlTree(file.loadFileAsString().toStdString()).tree;
}

// Void when the file, the key or its attribute is missing. The key is looked
// up directly under the root, whatever the root is called.
juce::var readValue(const juce::File& file, const char* key) {
  return readPreferences(file).getChildWithName(key).getProperty(valueProperty);
}

// Decimal text such as "1", "-0.75", ".5" or "1.5e0" with nothing but white
// space around it, read the same in every locale. JUCE's own conversion takes
// any text and reads "abc" as 0.
std::optional<double> readDecimalNumber(const juce::String& text) {
  const auto utf8 = text.toStdString();
  const auto reading = numbers::readDecimalDouble(utf8);
  if (reading.error != std::errc{} || !numbers::isCSpaceFrom(utf8, reading.end)) return std::nullopt;
  return reading.value;
}

void writePreferences(const juce::File& file, float scaleFactor, bool decision) {
  // The folders are the installer's to create. Without them nothing is
  // written and the next write tries again; JUCE's write would fail the same
  // way, but with an assertion in debug builds.
  if (!file.getParentDirectory().isDirectory()) return;

  juce::ValueTree preferences{rootType};
  juce::ValueTree scaleFactorChild{scaleFactorKey};
  scaleFactorChild.setProperty(valueProperty, static_cast<double>(scaleFactor), nullptr);
  preferences.appendChild(scaleFactorChild, nullptr);
  juce::ValueTree decisionChild{visualizerVisibilityDecisionKey};
  decisionChild.setProperty(valueProperty, decision, nullptr);
  preferences.appendChild(decisionChild, nullptr);

  // An unwritable file stays as it is.
  if (const auto xml = preferences.createXml()) file.replaceWithText(xml->toString());
}

}  // namespace

std::string getAppDataMakerFolder() {
  return getUserApplicationDataFolder().getChildFile("Corvane").getFullPathName().toStdString();
}

PreferenceHandler::PreferenceHandler()
    : PreferenceHandler(
          juce::File(juce::String::fromUTF8((getAppDataMakerFolder() + "/ORVO/preferences.xml").c_str()))) {}

PreferenceHandler::PreferenceHandler(juce::File preferencesFile) : preferencesFile(std::move(preferencesFile)) {}

bool PreferenceHandler::hasPreferences() const { return preferencesFile.existsAsFile(); }

void PreferenceHandler::createPreferences() { preferencesFile.create(); }

float PreferenceHandler::getScaleFactor() const {
  const auto value = readValue(preferencesFile, scaleFactorKey);
  const auto scaleFactor = value.isString() ? readDecimalNumber(value.toString()) : std::nullopt;
  // Written so that "inf" and "nan" are outside as well.
  if (!scaleFactor || !(*scaleFactor >= minimumScaleFactor && *scaleFactor <= maximumScaleFactor))
    return defaultScaleFactor;
  return static_cast<float>(*scaleFactor);
}

bool PreferenceHandler::getVisualizerVisibilityDecision() const {
  return static_cast<bool>(readValue(preferencesFile, visualizerVisibilityDecisionKey));
}

void PreferenceHandler::setScaleFactor(float scaleFactor) {
  writePreferences(preferencesFile, scaleFactor, getVisualizerVisibilityDecision());
}

void PreferenceHandler::setVisualizerVisibilityDecision(bool decision) {
  writePreferences(preferencesFile, getScaleFactor(), decision);
}

PreferenceHandler& getSharedPreferenceHandler() {
  static PreferenceHandler handler;
  return handler;
}

}  // namespace corvx::kestrel

namespace corvx::kestrel::core {

PersistentPropertySet::PersistentPropertySet(IFactory& factory)
    : scaleFactorStorage(1.0f),
      scaleFactor(factory.createFloatValue(scaleFactorStorage)),
      visualizerVisibilityDecisionStorage(true),
      visualizerVisibilityDecision(factory.createBoolValue(visualizerVisibilityDecisionStorage)) {}

IFloatValue& PersistentPropertySet::getScaleFactor() { return *scaleFactor; }

IBoolValue& PersistentPropertySet::getVisualizerVisibilityDecision() { return *visualizerVisibilityDecision; }

namespace {

// Called before the synchronizer registers, so that loading writes nothing
// back.
IPersistentPropertySet& loadOrWriteDefaults(IPersistentPropertySet& propertySet, IPreferenceHandler& handler) {
  if (handler.hasPreferences()) {
    propertySet.getScaleFactor().setValue(handler.getScaleFactor());
    propertySet.getVisualizerVisibilityDecision().setValue(handler.getVisualizerVisibilityDecision());
  } else {
    handler.setScaleFactor(propertySet.getScaleFactor().getValue());
    handler.setVisualizerVisibilityDecision(propertySet.getVisualizerVisibilityDecision().getValue());
  }
  return propertySet;
}

}  // namespace

PreferenceSynchronizer::PreferenceSynchronizer(IPersistentPropertySet& propertySet,
                                               IPreferenceHandler& preferenceHandler)
    : handler(&preferenceHandler),
      scaleFactorRegistration(loadOrWriteDefaults(propertySet, preferenceHandler).getScaleFactor(),
                              static_cast<IFloatValue::Listener*>(this)),
      decisionRegistration(propertySet.getVisualizerVisibilityDecision(), static_cast<IBoolValue::Listener*>(this)) {}

void PreferenceSynchronizer::valueChanged(float newScaleFactor) { handler->setScaleFactor(newScaleFactor); }

void PreferenceSynchronizer::valueChanged(bool newDecision) { handler->setVisualizerVisibilityDecision(newDecision); }

}  // namespace corvx::kestrel::core
