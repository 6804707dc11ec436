/*
 * Feeds the values of a JUCE parameter state to an IParameterSetter, with one ParameterSource and
 * one ParameterSynchronizer per row of parameterDefinitions. Building a pair sends the row's
 * current value at once, under its name hash. A source notifies from an immutable listener set and
 * takes no lock of its own to do so; a writer copies that set, swaps the copy in and waits until
 * no notification runs before the old set is freed.
 */
#include "kestrel/plugin/StateSynchronizer.h"

#include <thread>

namespace corvx::kestrel {

namespace {

class NotificationGuard {
 public:
  explicit NotificationGuard(std::atomic<int>& notifying) : notifying_(notifying) { notifying_.fetch_add(1); }
  ~NotificationGuard() { notifying_.fetch_sub(1); }
  NotificationGuard(const NotificationGuard&) = delete;
  NotificationGuard& operator=(const NotificationGuard&) = delete;

 private:
  std::atomic<int>& notifying_;
};

}  // namespace

ParameterSource::ParameterSource(juce::AudioProcessorValueTreeState& state, std::string_view parameterId)
    : state_(state),
      parameterId_(juce::String::fromUTF8(parameterId.data(), static_cast<int>(parameterId.size()))),
      listeners_(nullptr) {
  // The set exists before the state can call parameterChanged.
  auto initial = std::make_unique<const ListenerSet>();
  // The unique_ptr keeps ownership during registration, so the set is freed if
  // addParameterListener throws.
  listeners_.store(initial.get());
  state_.addParameterListener(parameterId_, this);
  // NOLINTNEXTLINE(bugprone-unused-return-value): listeners_ owns the set now.
  initial.release();
}

ParameterSource::~ParameterSource() {
  // First of all: once the state has let go, no notification runs here (the
  // state holds the parameter's listener lock while it notifies).
  state_.removeParameterListener(parameterId_, this);
  delete listeners_.load();
}

void ParameterSource::addListener(IParameterSource::Listener* listener) {
  changeListeners([listener](ListenerSet& listeners) { listeners.insert(listener); });
}

void ParameterSource::removeListener(IParameterSource::Listener* listener) {
  changeListeners([listener](ListenerSet& listeners) { listeners.erase(listener); });
}

float ParameterSource::getValue() const {
  // An id the state does not know gives a null pointer and reads as 0.
  if (const std::atomic<float>* value = state_.getRawParameterValue(parameterId_)) return value->load();
  return 0.0f;
}

void ParameterSource::parameterChanged(const juce::String&, float newValue) {
  // The count goes up before the set is loaded. In the other order a writer could read zero and
  // free the set that was just loaded.
  const NotificationGuard guard(notifying_);
  for (IParameterSource::Listener* listener : *listeners_.load()) listener->valueChanged(newValue);
}

template <typename Change>
void ParameterSource::changeListeners(Change&& change) {
  // Must not be reached from inside valueChanged: the wait below would then be for the caller's
  // own notification, which cannot end.
  const std::lock_guard<std::mutex> lock(listenersWriteMutex_);
  auto next = std::make_unique<ListenerSet>(*listeners_.load());
  change(*next);
  const std::unique_ptr<const ListenerSet> previous(listeners_.exchange(next.release()));
  // A notification that started before the exchange may still be walking the
  // previous set, or calling a listener just removed.
  while (notifying_.load() != 0) std::this_thread::yield();
}

ParameterSynchronizer::ParameterSynchronizer(IParameterSource& source, uint64_t nameHash, IParameterSetter& setter)
    : source_(source), nameHash_(nameHash), setter_(setter) {
  setter_.setParameter(nameHash_, source_.getValue());
}

void ParameterSynchronizer::valueChanged(float value) { setter_.setParameter(nameHash_, value); }

StateSynchronizer::StateSynchronizer(juce::AudioProcessorValueTreeState& state, IParameterSetter& setter) {
  pairs_.reserve(parameterDefinitions.size());
  for (const auto& definition : parameterDefinitions) {
    auto source = std::make_unique<ParameterSource>(state, definition.id);
    auto synchronizer = std::make_unique<ParameterSynchronizer>(*source, definition.nameHash, setter);
    pairs_.emplace_back(std::move(source), std::move(synchronizer));
  }
}

StateSynchronizer::~StateSynchronizer() {
  for (auto& [source, synchronizer] : pairs_) {
    // The synchronizer holds a reference to the source, so it goes first.
    synchronizer.reset();
    source.reset();
  }
}

}  // namespace corvx::kestrel
