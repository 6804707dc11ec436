#include "kestrel/engine/Engine.h"

namespace corvx::kestrel::engine {

namespace {


// Readers on other threads take the level with one load, never a lock.
static_assert(std::atomic<uint64_t>::is_always_lock_free);

}  // namespace

Engine::Engine(uint64_t channel, uint64_t analysisPeriod, float sampleRate, uint64_t blockSize, IFactory& factory)
    : channel_(channel),
      sampleRate_(sampleRate),
      zeroX_(factory.createZeroXProcessor(analysisPeriod)),
      additive_(factory.createAdditiveProcessor()),
      phasor_(factory.createPhasorProcessor()),
      hold_(factory.createHoldProcessor()),
      inputDelay_(factory.createDelayProcessor(analysisPeriod)),
      dryDelay_(factory.createDelayProcessor(analysisPeriod)),
      triggerDelay_(factory.createDelayProcessor(analysisPeriod)),
      equalizer_(factory.createEqualizer(sampleRate)),
      xfader_(factory.createXFaderProcessor(sampleRate, blockSize)),
      levelProcessor_(factory.createLevelProcessor(sampleRate, blockSize)),
      levelAnalyzer_(factory.createLevelAnalyzer(sampleRate)),
      snapshot_(blockSize),
      visualizationCache_(factory.createVisualizationCache(analysisPeriod, visualizationFramePoints)),
      dryBuffer_(blockSize, 0.0f),
      triggerBuffer_(blockSize, 0.0f),
      markerBuffer_(blockSize, 0.0f),
      level_(packLevel(Level{})),
      blockAdapter_(blockSize, [this](Buffer& x) { processChain(x); }),
      bypassDelay_(blockSize + 2 * analysisPeriod, blockSize) {
}

void Engine::process(float* samples, uint64_t count, bool bypass) {
  Buffer block(samples, count);
  if (bypass) {
    bypassDelay_.process(block);
  } else {
    blockAdapter_.process(block);
  }
}

void Engine::processChain(Buffer& x) {
  inputDelay_->process(x);
  dryBuffer_.copyFrom(x);
  zeroX_->process(x);
  triggerBuffer_.copyFrom(x);
  markerBuffer_.copyFrom(x);
  triggerDelay_->process(markerBuffer_);
  snapshot_.zeroCrossings.copyFrom(markerBuffer_);
  phasor_->process(x);
  additive_->process(x);
  hold_->process(triggerBuffer_);
  x.multiply(triggerBuffer_);
  snapshot_.synthesized.copyFrom(x);
  dryDelay_->process(dryBuffer_);
  snapshot_.input.copyFrom(dryBuffer_);
  equalizer_->process(x);
  xfader_->process(x, dryBuffer_);
  snapshot_.output.copyFrom(x);
  visualizationCache_->push(snapshot_);
  levelProcessor_->process(x);
  level_.exchange(packLevel(levelAnalyzer_->analyze(x)));
}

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
