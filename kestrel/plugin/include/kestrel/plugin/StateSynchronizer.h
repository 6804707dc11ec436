#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "kestrel/core/ISynchronizer.h"
#include "kestrel/listeners/ListenerRegistration.h"
#include "kestrel/plugin/EngineManager.h"

namespace corvx::kestrel {

// One parameter's value and its changes, in real units.
class IParameterSource {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    // Called on the thread that changed the parameter.
    virtual void valueChanged(float value) = 0;
  };

  virtual ~IParameterSource() = default;
  virtual void addListener(Listener* listener) = 0;
  virtual void removeListener(Listener* listener) = 0;
  virtual float getValue() const = 0;
};

// A parameter of the processor's parameter state. Changes arrive on whichever
// thread made them (the audio thread among them) and are passed on without a
// lock; adding and removing listeners may run at the same time on another
// thread. Listeners must not add or remove listeners of their source from
// inside valueChanged.
class ParameterSource : public IParameterSource, private juce::AudioProcessorValueTreeState::Listener {
 public:
  ParameterSource(juce::AudioProcessorValueTreeState& state, std::string_view parameterId);
  ~ParameterSource() override;

  ParameterSource(const ParameterSource&) = delete;
  ParameterSource& operator=(const ParameterSource&) = delete;

  void addListener(IParameterSource::Listener* listener) override;
  // Once it returns, the listener is not being called and will not be.
  void removeListener(IParameterSource::Listener* listener) override;
  // The parameter's current value (0 for an identifier the state lacks). Read
  // from the parameter itself: the state's value tree follows only on a
  // message-thread timer.
  float getValue() const override;

 private:
  using ListenerSet = std::set<IParameterSource::Listener*>;

  void parameterChanged(const juce::String& parameterId, float newValue) override;
  template <typename Change>
  void changeListeners(Change&& change);

  juce::AudioProcessorValueTreeState& state_;
  juce::String parameterId_;
  // The set is replaced, never changed in place, so a notification running on
  // another thread always walks a complete set; the replaced one is released
  // once no notification is running.
  std::atomic<const ListenerSet*> listeners_;
  std::atomic<int> notifying_{0};
  std::mutex listenersWriteMutex_;
};

// Queues every change of one parameter, and its value at construction.
class ParameterSynchronizer : public core::ISynchronizer, public IParameterSource::Listener {
 public:
  ParameterSynchronizer(IParameterSource& source, uint64_t nameHash, IParameterSetter& setter);

  ParameterSynchronizer(const ParameterSynchronizer&) = delete;
  ParameterSynchronizer& operator=(const ParameterSynchronizer&) = delete;

  void valueChanged(float value) override;

 private:
  IParameterSource& source_;
  uint64_t nameHash_;
  IParameterSetter& setter_;
  ListenerRegistration sourceRegistration_{source_, this};
};

// One source and synchronizer per parameter, in table order; building it
// queues every current value into the setter.
class StateSynchronizer : public core::ISynchronizer {
 public:
  StateSynchronizer(juce::AudioProcessorValueTreeState& state, IParameterSetter& setter);
  ~StateSynchronizer() override;

  StateSynchronizer(const StateSynchronizer&) = delete;
  StateSynchronizer& operator=(const StateSynchronizer&) = delete;

 private:
  std::vector<std::pair<std::unique_ptr<ParameterSource>, std::unique_ptr<ParameterSynchronizer>>> pairs_;
};

}  // namespace corvx::kestrel
