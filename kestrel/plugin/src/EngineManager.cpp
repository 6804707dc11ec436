#include "kestrel/plugin/EngineManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace corvx::kestrel {

namespace {

// The row a change applies to. A value that is not finite would poison the
// filters' memory for the life of the engine, and a hash of no row has
// nothing to apply to: neither names a row.
std::optional<std::size_t> rowOf(const ParameterChange& change) {
  if (!std::isfinite(change.value)) return std::nullopt;
  for (std::size_t row = 0; row < parameterDefinitions.size(); ++row)
    if (parameterDefinitions[row].nameHash == change.nameHash) return row;
  return std::nullopt;
}

}  // namespace

EngineManager::EngineManager(uint64_t channels, uint64_t analysisPeriod, float sampleRate, uint64_t blockSize,
                             engine::IFactory& factory) {
  for (std::size_t row = 0; row < parameterDefinitions.size(); ++row)
    currentValues_[row].store(parameterDefinitions[row].defaultValue);
  engines_.reserve(channels);
  visualizationData_.reserve(channels);
  for (uint64_t channel = 0; channel < channels; ++channel) {
    engines_.push_back(factory.createEngine(channel, analysisPeriod, sampleRate, blockSize));
    visualizationData_.emplace_back(engine::visualizationFramePoints);
  }
  for (auto& engine : engines_) engineRegistrations_.emplace_back(*engine, this);
  if (engines_.size() == 2) lockstep_ = engine::LockstepPair::create(*engines_[0], *engines_[1]);
}

void EngineManager::setParameter(uint64_t nameHash, float value) {
  const ParameterChange change{nameHash, value};
  // Stored before the push: a drain that learns of a dropped change then
  // finds this value.
  if (const auto row = rowOf(change)) currentValues_[*row].store(value);
  queue_.push(change);
}

void EngineManager::process(float* const* channels, uint64_t channelCount, uint64_t sampleCount, bool bypass) {
  const bool changeDropped = queue_.drain([this](const ParameterChange& change) {
    if (const auto row = rowOf(change)) apply(*row, change.value);
  });
  if (changeDropped) applyCurrentValues();

  if (channels == nullptr) return;
  if (lockstep_ != nullptr && !bypass && channelCount >= 2 && channels[0] != nullptr && channels[1] != nullptr) {
    lockstep_->process(channels[0], channels[1], sampleCount);
    return;
  }
  const uint64_t processed = std::min<uint64_t>(channelCount, engines_.size());
  for (uint64_t channel = 0; channel < processed; ++channel)
    if (channels[channel] != nullptr) engines_[channel]->process(channels[channel], sampleCount, bypass);
}

void EngineManager::apply(std::size_t row, float value) {
  const auto& setter = parameterDefinitions[row].setter;
  for (auto& engine : engines_) setter(*engine, value);
}

void EngineManager::applyCurrentValues() {
  for (std::size_t row = 0; row < parameterDefinitions.size(); ++row) apply(row, currentValues_[row].load());
}

engine::VisualizationData EngineManager::getVisualizationData(uint64_t channel) {
  // Allocated before locking, so the audio thread never finds the mutex held
  // for longer than the copy of the samples.
  engine::VisualizationData copy(engine::visualizationFramePoints);
  if (channel < visualizationData_.size()) {
    const std::lock_guard<std::mutex> lock(visualizationMutex_);
    copy = visualizationData_[channel];
  }
  return copy;
}

engine::Level EngineManager::getLevel(uint64_t channel) {
  if (channel >= engines_.size()) return engine::Level{};
  return engines_[channel]->getLevel();
}

void EngineManager::onVisualizationData(uint64_t channel, const engine::VisualizationData& frame) {
  if (channel >= visualizationData_.size()) return;
  auto& stored = visualizationData_[channel];
  // Buffer sizes never change after construction, so they are read unlocked,
  // and a frame of another shape is refused even when it would be skipped.
  if (!stored.hasShapeOf(frame)) throw std::out_of_range("trying to copy visualization data with different sizes");
  // The audio thread never waits: while a reader is copying the previous
  // frame, this one is skipped and the next arrives one analysis period later.
  const std::unique_lock<std::mutex> lock(visualizationMutex_, std::try_to_lock);
  if (lock.owns_lock()) stored = frame;
}

}  // namespace corvx::kestrel
