#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "kestrel/engine/Analysis.h"
#include "kestrel/engine/Buffer.h"
#include "kestrel/engine/HistoryRing.h"
#include "kestrel/engine/IEngine.h"
#include "kestrel/engine/IFactory.h"
#include "kestrel/engine/Level.h"
#include "kestrel/engine/LevelAnalyzer.h"
#include "kestrel/engine/Processors.h"
#include "kestrel/engine/SignalProcessors.h"
#include "kestrel/engine/Stages.h"
#include "kestrel/engine/VisualizationData.h"
#include "kestrel/listeners/AddressOrderedListenerSet.h"
#include "kestrel/listeners/ListenerRegistration.h"

namespace corvx::kestrel::engine {

class AdditiveProcessor;

// The effect for one channel. Host blocks pass through a block adapter, so
// the chain always runs on blocks of exactly blockSize samples; the output is
// delayed by blockSize + 2 x analysisPeriod samples on both the normal and
// the bypass path.
class Engine final : public IEngine, public IVisualizationCache::Listener {
 public:
  // Builds every part through the factory, which it does not keep.
  Engine(uint64_t channel, uint64_t analysisPeriod, float sampleRate, uint64_t blockSize, IFactory& factory);

  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  void process(float* samples, uint64_t count, bool bypass) override;
  float getSampleRate() const override;
  IZeroXProcessor& getZeroXProcessor() override;
  IAdditiveProcessor& getAdditiveProcessor() override;
  IPhasorProcessor& getPhasorProcessor() override;
  IHoldProcessor& getHoldProcessor() override;
  IEqualizer& getEqualizer() override;
  // 0 % is the dry signal alone, 100 % the processed signal alone.
  void setDryWet(float percent) override;
  void setOutputLevel(float decibels) override;
  Level getLevel() const override;
  // A null listener is ignored.
  void addListener(IEngine::Listener* listener) override;
  void removeListener(IEngine::Listener* listener) override;

  void onVisualizationData(const VisualizationData& frame) override;

 private:
  friend class LockstepPair;

  // The chain: everything before the equalizer, the equalizer, the mix with
  // its snapshot and the output gain, the level analysis.
  // x is the block to fill, input its input (see BlockAdapter::Callback).
  void processChain(const Buffer& input, Buffer& x);
  // The chains of N engines (1 or 2) from the equalizers on, their filters
  // and level sums in step: each block's level into levels.
  template <int N>
  static bool equalizeMixAndSumInStep(Engine* const (&engines)[N], Buffer* const (&blocks)[N], Level (&levels)[N]);
  void beforeEqualizer(const Buffer& input, Buffer& x);
  void alignInput(const Buffer& input, Buffer& x);
  void alignMarkers(const Buffer& triggers);
  static float* readInPlace(HistoryRing& history, uint64_t delay, Buffer& fallback);
  void synthesize(Buffer& x);
  void afterEqualizer(Buffer& x);
  bool mixAndGainInOnePass(Buffer& x);
  // The mix and the gain of a block while neither ramp moves: what the
  // crossfader, the snapshot's copy and the output gain give a sample.
  struct SettledMix {
    float dryWeight;
    float wetWeight;
    float gain;
    const float* dry;
    float* mixed;

    // The output sample i for the wet sample, its mix kept for the snapshot.
    float operator()(uint64_t i, float wet) const {
      const float mix = dryWeight * dry[i] + wetWeight * wet;
      mixed[i] = mix;
      return mix * gain;
    }
  };
  // False while a ramp moves, or with parts other than this library's own.
  bool settledMix(const Buffer& x, SettledMix& mix);
  void pushSnapshot();
  void publishLevel(const Level& level);

  uint64_t channel_;
  float sampleRate_;
  std::unique_ptr<IZeroXProcessor> zeroX_;
  std::unique_ptr<IAdditiveProcessor> additive_;
  std::unique_ptr<IPhasorProcessor> phasor_;
  std::unique_ptr<IHoldProcessor> hold_;
  std::unique_ptr<IDelayProcessor> inputDelay_;
  std::unique_ptr<IDelayProcessor> dryDelay_;
  std::unique_ptr<IDelayProcessor> triggerDelay_;
  std::unique_ptr<IEqualizer> equalizer_;
  std::unique_ptr<IXFaderProcessor> xfader_;
  std::unique_ptr<ILevelProcessor> levelProcessor_;
  std::unique_ptr<ILevelAnalyzer> levelAnalyzer_;
  // The block's traces for the frames. The dry trace and the markers are
  // read where they lie (dry_, markers_): in the histories when the block
  // does not wrap around a ring's end, otherwise in the snapshot.
  VisualizationData snapshot_;
  std::unique_ptr<IVisualizationCache> visualizationCache_;
  Buffer triggerBuffer_;
  std::atomic<uint64_t> level_;
  BlockAdapter blockAdapter_;
  BypassDelayLine bypassDelay_;
  AddressOrderedListenerSet<IEngine::Listener> listeners_;
  // The crossfader and the output gain when the factory made this library's
  // own (null otherwise), whose settled values let the mix, its snapshot
  // and the gain share one pass.
  XFaderProcessor* const settledMix_;
  LevelProcessor* const settledGain_;
  // When the factory made this library's own delay lines, which only delay,
  // the input and the triggers are kept once as histories and read back at
  // D and 2 x D in their place (null otherwise).
  struct Histories {
    uint64_t analysisPeriod;
    HistoryRing input;
    HistoryRing triggers;
  };
  std::unique_ptr<Histories> histories_;
  float* dry_ = snapshot_.input.data();
  float* markers_ = snapshot_.zeroCrossings.data();
  // This library's own synthesiser, which applies the envelope as it stores
  // the tone (null otherwise).
  AdditiveProcessor* const ownAdditive_;
  // This library's own equalizer and level analyzer (null otherwise), whose
  // loops the settled mix, gain and RMS sum can share.
  Equalizer* const ownEqualizer_;
  LevelAnalyzer* const ownAnalyzer_;
  ListenerRegistration cacheRegistration_{*visualizationCache_, static_cast<IVisualizationCache::Listener*>(this)};
};

}  // namespace corvx::kestrel::engine
