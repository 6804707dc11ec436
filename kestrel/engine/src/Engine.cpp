#include "kestrel/engine/Engine.h"

namespace corvx::kestrel::engine {

namespace {

// The followers read the detector's triggers, which come at least every
// analysis period (its timeout), in chain blocks of blockSize. Their queues
// never hold more periods than this, each period lasting at least a sample,
// so no block ever has to grow them on the audio thread.
uint64_t maximumPendingPeriods(uint64_t analysisPeriod, uint64_t blockSize) { return analysisPeriod + blockSize - 1; }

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
      blockAdapter_(blockSize, [this](Buffer& x) { processChain(x); }),
      bypassDelay_(blockSize + 2 * analysisPeriod, blockSize),
      settledMix_(dynamic_cast<XFaderProcessor*>(xfader_.get())),
      settledGain_(dynamic_cast<LevelProcessor*>(levelProcessor_.get())) {}

void Engine::process(float* samples, uint64_t count, bool bypass) {
  Buffer block(samples, count);
  if (bypass) {
    bypassDelay_.process(block);
  } else {
    blockAdapter_.process(block);
  }
}

void Engine::processChain(Buffer& x) {
  beforeEqualizer(x);
  equalizer_->process(x);
  afterEqualizer(x);
  publishLevel(levelAnalyzer_->analyze(x));
}

// The dry signal and the markers are delayed where the snapshot keeps them,
// so each is copied once.
void Engine::beforeEqualizer(Buffer& x) {
  inputDelay_->process(x);
  snapshot_.input.copyFrom(x);
  zeroX_->process(x);
  triggerBuffer_.copyFrom(x);
  snapshot_.zeroCrossings.copyFrom(x);
  triggerDelay_->process(snapshot_.zeroCrossings);
  phasor_->process(x);
  additive_->process(x);
  hold_->process(triggerBuffer_);
  x.multiply(triggerBuffer_);
  snapshot_.synthesized.copyFrom(x);
  dryDelay_->process(snapshot_.input);
}

void Engine::afterEqualizer(Buffer& x) {
  // The gain reads only x and the frame only the snapshot: their order does
  // not matter.
  if (mixAndGainInOnePass(x)) {
    visualizationCache_->push(snapshot_);
    return;
  }
  xfader_->process(x, snapshot_.input);
  snapshot_.output.copyFrom(x);
  visualizationCache_->push(snapshot_);
  levelProcessor_->process(x);
}

// What the crossfader, the snapshot's copy and the output gain compute, with
// their arithmetic, when neither ramp moves.
bool Engine::mixAndGainInOnePass(Buffer& x) {
  if (settledMix_ == nullptr || settledGain_ == nullptr || x.size() != snapshot_.output.size()) return false;
  float gain = 0.0f;
  const XFaderProcessor::Weights* const weights = settledMix_->settledWeights();
  if (weights == nullptr || !settledGain_->settledGain(gain)) return false;
  const float dryWeight = weights->dry;
  const float wetWeight = weights->wet;
  const float* const dry = snapshot_.input.data();
  float* const mixed = snapshot_.output.data();
  float* const samples = x.data();
  for (uint64_t i = 0; i < x.size(); ++i) {
    const float mix = dryWeight * dry[i] + wetWeight * samples[i];
    mixed[i] = mix;
    samples[i] = mix * gain;
  }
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
