#pragma once

#include "kestrel/core/IBoolValue.h"
#include "kestrel/core/IFloatValue.h"

namespace corvx::kestrel::core {

class IPinger {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void ping() = 0;
  };

  virtual ~IPinger() = default;
  virtual void addListener(Listener* listener) = 0;
  virtual void removeListener(Listener* listener) = 0;
};

// Runs its action once, a set delay after the latest start.
class IDelayedAction {
 public:
  virtual ~IDelayedAction() = default;
  virtual void start() = 0;
};

// The per-user settings of one instance; both values belong to the set.
class IPersistentPropertySet {
 public:
  virtual ~IPersistentPropertySet() = default;
  virtual IFloatValue& getScaleFactor() = 0;
  virtual IBoolValue& getVisualizerVisibilityDecision() = 0;
};

// Reads and writes the preferences file, one key at a time.
class IPreferenceHandler {
 public:
  virtual ~IPreferenceHandler() = default;
  virtual bool hasPreferences() const = 0;
  virtual void createPreferences() = 0;
  virtual float getScaleFactor() const = 0;
  virtual bool getVisualizerVisibilityDecision() const = 0;
  virtual void setScaleFactor(float scaleFactor) = 0;
  virtual void setVisualizerVisibilityDecision(bool decision) = 0;
};

class IOverlaysVisibilityStateBundle {
 public:
  virtual ~IOverlaysVisibilityStateBundle() = default;
  virtual IBoolValue& getWarningOverlayVisibility() = 0;
};

}  // namespace corvx::kestrel::core
