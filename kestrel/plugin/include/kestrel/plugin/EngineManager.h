#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include <boost/lockfree/queue.hpp>

#include "kestrel/engine/IEngine.h"
#include "kestrel/engine/IFactory.h"
#include "kestrel/engine/Lockstep.h"
#include "kestrel/engine/VisualizationData.h"
#include "kestrel/listeners/ListenerRegistration.h"
#include "kestrel/plugin/ParameterDefinitions.h"

namespace corvx::kestrel {

// One element of the parameter queue.
struct ParameterChange {
  // hashParameterName of the parameter's display name.
  uint64_t nameHash;
  // The new value in real units.
  float value;
};

class IParameterSetter {
 public:
  virtual ~IParameterSetter() = default;
  // Safe from any thread; never blocks.
  virtual void setParameter(uint64_t nameHash, float value) = 0;
};

class IEngineManager : public IParameterSetter, public engine::IVisualizationDataProvider {
 public:
  ~IEngineManager() override = default;
  // Audio thread. channels holds channelCount sample pointers; channel i goes
  // to engine i, and pointers beyond the engines are ignored.
  virtual void process(float* const* channels, uint64_t channelCount, uint64_t sampleCount, bool bypass) = 0;
};

// Carries parameter changes from any number of producer threads to one
// consumer (the audio thread) without locks or allocation. A push into a full
// queue is dropped; the next drain reports it, so that the consumer can
// re-apply every current value instead of keeping a stale one for good.
class ParameterChangeQueue {
 public:
  static constexpr std::size_t capacity = 1024;

  // Any thread. False when the queue was full and the change was dropped.
  bool push(const ParameterChange& change) noexcept {
    // Counted before the push, so that the count a drain reads covers every
    // change that is already in the queue ahead of one it must apply.
    started_.fetch_add(1);
    if (queue_.bounded_push(change)) return true;
    started_.fetch_sub(1);
    overflowed_.store(true);
    return false;
  }

  // Consumer thread only. Applies, oldest first, at most the changes pending
  // when the call starts (later ones wait for the next drain), and returns
  // whether a push was dropped before that point.
  template <typename Apply>
  bool drain(Apply&& apply) {
    // Read before the count: every change queued before the dropped one is
    // then applied by this drain, ahead of the caller's re-application.
    const bool overflowed = overflowed_.exchange(false);
    const uint64_t pending = started_.load() - taken_;
    ParameterChange change{};
    // A counted push may still be under way; it is taken by the next drain.
    for (uint64_t i = 0; i < pending && queue_.pop(change); ++i) {
      ++taken_;
      apply(change);
    }
    return overflowed;
  }

 private:
  boost::lockfree::queue<ParameterChange, boost::lockfree::capacity<capacity>> queue_;
  // Pushes started minus pushes dropped.
  std::atomic<uint64_t> started_{0};
  // Consumer-side count of changes taken out of the queue.
  uint64_t taken_ = 0;
  std::atomic<bool> overflowed_{false};
};

// Owns the engines of one prepared configuration, one per channel, and is the
// only way other threads reach them.
class EngineManager : public IEngineManager, public engine::IEngine::Listener {
 public:
  EngineManager(uint64_t channels, uint64_t analysisPeriod, float sampleRate, uint64_t blockSize,
                engine::IFactory& factory);

  EngineManager(const EngineManager&) = delete;
  EngineManager& operator=(const EngineManager&) = delete;

  void setParameter(uint64_t nameHash, float value) override;
  void process(float* const* channels, uint64_t channelCount, uint64_t sampleCount, bool bypass) override;

  // A channel beyond the engines reads as a zero frame and {-150, -150}.
  engine::VisualizationData getVisualizationData(uint64_t channel) override;
  engine::Level getLevel(uint64_t channel) override;

  void onVisualizationData(uint64_t channel, const engine::VisualizationData& frame) override;

 private:
  void apply(std::size_t row, float value);
  void applyCurrentValues();

  std::vector<std::unique_ptr<engine::IEngine>> engines_;
  // The two engines of a stereo configuration, run in step; null otherwise.
  std::unique_ptr<engine::LockstepPair> lockstep_;
  ParameterChangeQueue queue_;
  // The last finite value set for each row, for the re-application after a
  // dropped change.
  std::array<std::atomic<float>, parameterCount> currentValues_;
  std::mutex visualizationMutex_;
  std::vector<engine::VisualizationData> visualizationData_;
  // One per engine, last so that they go first; a deque, since a registration
  // cannot move.
  std::deque<ListenerRegistration> engineRegistrations_;
};

}  // namespace corvx::kestrel
