#pragma once

// Recording stand-ins for the service interfaces. Their fields are public so a
// test can arrange a state, read what was recorded and fire what it needs.

#include <string>
#include <vector>

#include "kestrel/core/Services.h"
#include "kestrel/core/Values.h"

namespace corvx::kestrel::fakes {

// An in-memory preferences file. `calls` names every operation in call order;
// the arguments of the two setters are kept in `scaleFactorWrites` and
// `decisionWrites`.
class FakePreferenceHandler final : public core::IPreferenceHandler {
 public:
  // The file's state; what the getters return while it exists.
  bool exists = false;
  float scaleFactor = 0.0f;
  bool visualizerVisibilityDecision = false;
  // False stands for a missing folder: writes are recorded but change nothing.
  bool writable = true;

  mutable std::vector<std::string> calls;
  std::vector<float> scaleFactorWrites;
  std::vector<bool> decisionWrites;

  bool hasPreferences() const override {
    calls.emplace_back("hasPreferences");
    return exists;
  }
  void createPreferences() override { calls.emplace_back("createPreferences"); }
  float getScaleFactor() const override {
    calls.emplace_back("getScaleFactor");
    return scaleFactor;
  }
  bool getVisualizerVisibilityDecision() const override {
    calls.emplace_back("getVisualizerVisibilityDecision");
    return visualizerVisibilityDecision;
  }
  // Like the real handler, a write of one key carries the other over from the
  // file, which reads false for a missing decision.
  void setScaleFactor(float newScaleFactor) override {
    calls.emplace_back("setScaleFactor");
    scaleFactorWrites.push_back(newScaleFactor);
    if (!writable) return;
    if (!exists) visualizerVisibilityDecision = false;
    scaleFactor = newScaleFactor;
    exists = true;
  }
  void setVisualizerVisibilityDecision(bool newDecision) override {
    calls.emplace_back("setVisualizerVisibilityDecision");
    decisionWrites.push_back(newDecision);
    if (!writable) return;
    if (!exists) scaleFactor = 1.0f;
    visualizerVisibilityDecision = newDecision;
    exists = true;
  }
};

// Hands out two values that the test owns.
class FakePersistentPropertySet final : public core::IPersistentPropertySet {
 public:
  FakePersistentPropertySet(core::IFloatValue& scaleFactor, core::IBoolValue& visualizerVisibilityDecision)
      : scaleFactor(scaleFactor), visualizerVisibilityDecision(visualizerVisibilityDecision) {}

  core::IFloatValue& getScaleFactor() override { return scaleFactor; }
  core::IBoolValue& getVisualizerVisibilityDecision() override { return visualizerVisibilityDecision; }

 private:
  core::IFloatValue& scaleFactor;
  core::IBoolValue& visualizerVisibilityDecision;
};

// Hands out `handedOut` (its own value unless a test points it elsewhere) and
// counts the calls, so a test sees which value a binder takes and when.
class FakeOverlaysVisibilityStateBundle final : public core::IOverlaysVisibilityStateBundle {
 public:
  BoolValue warningOverlayVisibility;
  core::IBoolValue* handedOut = &warningOverlayVisibility;
  int getCalls = 0;

  core::IBoolValue& getWarningOverlayVisibility() override {
    ++getCalls;
    return *handedOut;
  }
};

}  // namespace corvx::kestrel::fakes
