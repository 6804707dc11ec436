#include "kestrel/engine/Engine.h"

#include "kestrel/engine/KernelProcessors.h"

namespace corvx::kestrel::engine {

namespace {

// The followers read the detector's triggers, which come at least every
// analysis period (its timeout), in chain blocks of blockSize. Their queues
// never hold more periods than this, each period lasting at least a sample,
// so no block ever has to grow them on the audio thread.
uint64_t maximumPendingPeriods(uint64_t analysisPeriod, uint64_t blockSize) { return analysisPeriod + blockSize - 1; }

// x times the held envelope, stored in x and in the snapshot's trace in one
// pass, for synthesisers other than this library's own, which do it as they
// store; all three are chain blocks, of the same size.
void applyEnvelope(Buffer& x, const Buffer& envelope, Buffer& synthesized) {
  float* const samples = x.data();
  const float* const gains = envelope.data();
  float* const kept = synthesized.data();
  for (uint64_t i = 0; i < x.size(); ++i) {
    const float product = samples[i] * gains[i];
    samples[i] = product;
    kept[i] = product;
  }
}

bool delaysOnly(const std::unique_ptr<IDelayProcessor>& delay) {
  return dynamic_cast<DelayProcessor*>(delay.get()) != nullptr;
}

// Readers on other threads take the level with one load, never a lock.
static_assert(std::atomic<uint64_t>::is_always_lock_free);

}  // namespace

Engine::Engine(uint64_t channel, uint64_t analysisPeriod, float sampleRate, uint64_t blockSize, IFactory& factory)
    : channel_(channel),
      sampleRate_(sampleRate),
      zeroX_(factory.createZeroXProcessor(analysisPeriod)),
      additive_(factory.createAdditiveProcessor()),
      phasor_(factory.createPhasorProcessor(maximumPendingPeriods(analysisPeriod, blockSize))),
      hold_(factory.createHoldProcessor(maximumPendingPeriods(analysisPeriod, blockSize))),
      inputDelay_(factory.createDelayProcessor(analysisPeriod)),
      dryDelay_(factory.createDelayProcessor(analysisPeriod)),
      triggerDelay_(factory.createDelayProcessor(analysisPeriod)),
      equalizer_(factory.createEqualizer(sampleRate)),
      xfader_(factory.createXFaderProcessor(sampleRate, blockSize)),
      levelProcessor_(factory.createLevelProcessor(sampleRate, blockSize)),
      levelAnalyzer_(factory.createLevelAnalyzer(sampleRate)),
      snapshot_(blockSize),
      visualizationCache_(factory.createVisualizationCache(analysisPeriod, visualizationFramePoints)),
      triggerBuffer_(blockSize, 0.0f),
      level_(packLevel(Level{})),
      blockAdapter_(blockSize, [this](const Buffer& input, Buffer& x) { processChain(input, x); }),
      bypassDelay_(blockSize + 2 * analysisPeriod, blockSize),
      settledMix_(dynamic_cast<XFaderProcessor*>(xfader_.get())),
      settledGain_(dynamic_cast<LevelProcessor*>(levelProcessor_.get())),
      ownAdditive_(dynamic_cast<AdditiveProcessor*>(additive_.get())),
      ownEqualizer_(dynamic_cast<Equalizer*>(equalizer_.get())),
      ownAnalyzer_(dynamic_cast<LevelAnalyzer*>(levelAnalyzer_.get())) {
  if (delaysOnly(inputDelay_) && delaysOnly(dryDelay_) && delaysOnly(triggerDelay_))
    histories_.reset(new Histories{analysisPeriod, HistoryRing(2 * analysisPeriod, blockSize),
                                   HistoryRing(analysisPeriod, blockSize)});
}

void Engine::process(float* samples, uint64_t count, bool bypass) {
  Buffer block(samples, count);
  if (bypass) {
    bypassDelay_.process(block);
  } else {
    blockAdapter_.process(block);
  }
}

void Engine::processChain(const Buffer& input, Buffer& x) {
  beforeEqualizer(input, x);
  Engine* const engines[1] = {this};
  Buffer* const blocks[1] = {&x};
  Level levels[1];
  if (!equalizeMixAndSumInStep(engines, blocks, levels)) {
    equalizer_->process(x);
    afterEqualizer(x);
    levels[0] = levelAnalyzer_->analyze(x);
  }
  publishLevel(levels[0]);
}

// Each sample of the filters' recursions waits on the one before, and the
// mix, the gain and the square of each output sample fit into those waits:
// they run in the filters' loop, by the operations and in the order of the
// separate passes. False, having done
// nothing, while a ramp moves, with parts other than this library's own, or
// for engines whose blocks or level windows are not in step.
template <int N>
bool Engine::equalizeMixAndSumInStep(Engine* const (&engines)[N], Buffer* const (&blocks)[N], Level (&levels)[N]) {
  SettledMix mixes[N]{};
  cvcl::RmsDetector* detectors[N];
  for (int c = 0; c < N; ++c) {
    Engine& engine = *engines[c];
    if (engine.ownEqualizer_ == nullptr || engine.ownAnalyzer_ == nullptr || blocks[c]->size() != blocks[0]->size() ||
        !engine.settledMix(*blocks[c], mixes[c]))
      return false;
    detectors[c] = engine.ownAnalyzer_->rmsDetector.get();
  }
  if (!cvcl::RmsSumsInStep<N>::inStep(detectors)) return false;
  {
    // Copies that no other code sees, so that they stay in registers.
    SettledMix tails[N]{};
    float* samples[N];
    for (int c = 0; c < N; ++c) {
      tails[c] = mixes[c];
      samples[c] = blocks[c]->data();
    }
    cvcl::RmsSumsInStep<N> sums(detectors);
    const auto tail = [&tails, &samples, &sums](uint64_t i, const float(&wet)[N]) {
      float out[N];
      for (int c = 0; c < N; ++c) {
        out[c] = tails[c](i, wet[c]);
        samples[c][i] = out[c];
      }
      sums.add(out);
    };
    if constexpr (N == 1) {
      engines[0]->ownEqualizer_->processThen(*blocks[0], [&tail](uint64_t i, float wet) { tail(i, {wet}); });
    } else {
      Equalizer::processTogetherThen(*engines[0]->ownEqualizer_, *blocks[0], *engines[1]->ownEqualizer_, *blocks[1],
                                     [&tail](uint64_t i, float wetA, float wetB) {
                                       tail(i, {wetA, wetB});
                                     });
    }
  }
  for (int c = 0; c < N; ++c) {
    engines[c]->pushSnapshot();
    levels[c] = engines[c]->ownAnalyzer_->levelAfterRms(*blocks[c]);
  }
  return true;
}

template bool Engine::equalizeMixAndSumInStep<1>(Engine* const (&)[1], Buffer* const (&)[1], Level (&)[1]);
template bool Engine::equalizeMixAndSumInStep<2>(Engine* const (&)[2], Buffer* const (&)[2], Level (&)[2]);

void Engine::beforeEqualizer(const Buffer& input, Buffer& x) {
  alignInput(input, x);
  zeroX_->process(x);
  triggerBuffer_.copyFrom(x);
  alignMarkers(x);
  phasor_->process(x);
  hold_->process(triggerBuffer_);
  synthesize(x);
}

// x, the phase, becomes the tone times the envelope in triggerBuffer_, kept
// in the snapshot as well.
void Engine::synthesize(Buffer& x) {
  if (ownAdditive_ != nullptr) {
    ownAdditive_->processEnveloped(x, triggerBuffer_, snapshot_.synthesized);
    return;
  }
  additive_->process(x);
  applyEnvelope(x, triggerBuffer_, snapshot_.synthesized);
}

// x becomes the input delayed by D and dry_ the input delayed by 2 x D.
// With delay lines, the dry signal is delayed where the snapshot keeps it, so
// it is copied once; with the history, it is read where it lies whenever it
// can be.
void Engine::alignInput(const Buffer& input, Buffer& x) {
  if (histories_ == nullptr) {
    if (&input != &x) x.copyFrom(input);
    inputDelay_->process(x);
    snapshot_.input.copyFrom(x);
    dryDelay_->process(snapshot_.input);
    return;
  }
  histories_->input.push(input);
  histories_->input.read(histories_->analysisPeriod, x);
  dry_ = readInPlace(histories_->input, 2 * histories_->analysisPeriod, snapshot_.input);
}

// The block of the history at delay, in place where it lies in one run,
// otherwise copied into fallback.
float* Engine::readInPlace(HistoryRing& history, uint64_t delay, Buffer& fallback) {
  if (float* const samples = history.view(delay, fallback.size())) return samples;
  history.read(delay, fallback);
  return fallback.data();
}

// The snapshot's markers are the triggers delayed by D.
void Engine::alignMarkers(const Buffer& triggers) {
  if (histories_ == nullptr) {
    snapshot_.zeroCrossings.copyFrom(triggers);
    triggerDelay_->process(snapshot_.zeroCrossings);
    return;
  }
  histories_->triggers.push(triggers);
  markers_ = readInPlace(histories_->triggers, histories_->analysisPeriod, snapshot_.zeroCrossings);
}

void Engine::afterEqualizer(Buffer& x) {
  // The gain reads only x and the frame only the snapshot: their order does
  // not matter.
  if (mixAndGainInOnePass(x)) {
    pushSnapshot();
    return;
  }
  const Buffer dry(dry_, x.size());
  xfader_->process(x, dry);
  snapshot_.output.copyFrom(x);
  pushSnapshot();
  levelProcessor_->process(x);
}

void Engine::pushSnapshot() {
  const uint64_t size = snapshot_.output.size();
  const VisualizationData traces(Buffer(dry_, size), Buffer(snapshot_.synthesized.data(), size),
                                 Buffer(snapshot_.output.data(), size), Buffer(markers_, size));
  visualizationCache_->push(traces);
}

bool Engine::mixAndGainInOnePass(Buffer& x) {
  SettledMix mix{};
  if (!settledMix(x, mix)) return false;
  float* const samples = x.data();
  for (uint64_t i = 0; i < x.size(); ++i) samples[i] = mix(i, samples[i]);
  return true;
}

bool Engine::settledMix(const Buffer& x, SettledMix& mix) {
  if (settledMix_ == nullptr || settledGain_ == nullptr || x.size() != snapshot_.output.size()) return false;
  const XFaderProcessor::Weights* const weights = settledMix_->settledWeights();
  if (weights == nullptr || !settledGain_->settledGain(mix.gain)) return false;
  mix.dryWeight = weights->dry;
  mix.wetWeight = weights->wet;
  mix.dry = dry_;
  mix.mixed = snapshot_.output.data();
  return true;
}

void Engine::publishLevel(const Level& level) { level_.exchange(packLevel(level)); }

float Engine::getSampleRate() const { return sampleRate_; }

IZeroXProcessor& Engine::getZeroXProcessor() { return *zeroX_; }

IAdditiveProcessor& Engine::getAdditiveProcessor() { return *additive_; }

IPhasorProcessor& Engine::getPhasorProcessor() { return *phasor_; }

IHoldProcessor& Engine::getHoldProcessor() { return *hold_; }

IEqualizer& Engine::getEqualizer() { return *equalizer_; }

void Engine::setDryWet(float percent) { xfader_->setPosition(-(percent - 50.0f) / 50.0f); }

void Engine::setOutputLevel(float decibels) { levelProcessor_->setLevel(decibels); }

Level Engine::getLevel() const { return unpackLevel(level_.load()); }

void Engine::addListener(IEngine::Listener* listener) { listeners_.add(listener); }

void Engine::removeListener(IEngine::Listener* listener) { listeners_.remove(listener); }

void Engine::onVisualizationData(const VisualizationData& frame) {
  listeners_.call([this, &frame](IEngine::Listener& listener) { listener.onVisualizationData(channel_, frame); });
}

}  // namespace corvx::kestrel::engine
