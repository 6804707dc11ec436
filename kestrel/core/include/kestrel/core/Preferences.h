#pragma once

#include <memory>
#include <string>

#include <juce_core/juce_core.h>

#include "kestrel/core/IBoolValue.h"
#include "kestrel/core/IFactory.h"
#include "kestrel/core/IFloatValue.h"
#include "kestrel/core/Services.h"
#include "kestrel/listeners/ListenerRegistration.h"

namespace corvx::kestrel {

// The maker's folder in the user's application data, as UTF-8 text: JUCE's
// per-user application-data folder (on Linux $XDG_CONFIG_HOME when that is an
// absolute path, else ~/.config), then "Corvane". Nothing is created.
std::string getAppDataMakerFolder();

// The preferences file of every build and instance: root "Preferences" with
// the children "scaleFactor" and "visualizerVisibilityDecision", each holding
// its value in the attribute "Value". Every call reads or rewrites the whole
// file; nothing is cached, and no folder is ever created.
class PreferenceHandler final : public core::IPreferenceHandler {
 public:
  // The file in the maker's folder: <maker folder>/ORVO/preferences.xml.
  PreferenceHandler();
  explicit PreferenceHandler(juce::File preferencesFile);

  PreferenceHandler(const PreferenceHandler&) = delete;
  PreferenceHandler& operator=(const PreferenceHandler&) = delete;

  bool hasPreferences() const override;
  // Creates the file and its missing folders (empty).
  void createPreferences() override;
  // The stored scale, or 1.0 when it is missing, not a number, not finite or
  // outside 0.5 to 2.0: a broken file must not open the editor at 0 x 0.
  float getScaleFactor() const override;
  // The stored decision; false when the file or the entry is missing.
  bool getVisualizerVisibilityDecision() const override;
  // Each setter writes both keys, carrying the other one over from the file.
  void setScaleFactor(float scaleFactor) override;
  void setVisualizerVisibilityDecision(bool decision) override;

 private:
  juce::File preferencesFile;
};

// The handler that every instance of the loaded module shares, on the default
// file; created on first use.
PreferenceHandler& getSharedPreferenceHandler();

}  // namespace corvx::kestrel

namespace corvx::kestrel::core {

// The two per-user settings of one processor instance: the requested UI scale
// (1.0 at first) and whether the waveform visualizer is shown (true at first).
class PersistentPropertySet final : public IPersistentPropertySet {
 public:
  explicit PersistentPropertySet(IFactory& factory);

  PersistentPropertySet(const PersistentPropertySet&) = delete;
  PersistentPropertySet& operator=(const PersistentPropertySet&) = delete;

  IFloatValue& getScaleFactor() override;
  IBoolValue& getVisualizerVisibilityDecision() override;

 private:
  // Each value is bound to the storage declared before it, which therefore
  // outlives it.
  float scaleFactorStorage;
  std::unique_ptr<IFloatValue> scaleFactor;
  bool visualizerVisibilityDecisionStorage;
  std::unique_ptr<IBoolValue> visualizerVisibilityDecision;
};

// Loads a property set from the preferences file, or writes the defaults when
// there is none, and then writes every change of either value. Every set of
// the scale writes (a float value notifies also an equal value); the decision
// writes only on a change.
class PreferenceSynchronizer final : public IFloatValue::Listener, public IBoolValue::Listener {
 public:
  PreferenceSynchronizer(IPersistentPropertySet& propertySet, IPreferenceHandler& preferenceHandler);

  PreferenceSynchronizer(const PreferenceSynchronizer&) = delete;
  PreferenceSynchronizer& operator=(const PreferenceSynchronizer&) = delete;

  void valueChanged(float newScaleFactor) override;
  void valueChanged(bool newDecision) override;

 private:
  IPreferenceHandler* handler;
  ListenerRegistration scaleFactorRegistration;
  ListenerRegistration decisionRegistration;
};

}  // namespace corvx::kestrel::core
