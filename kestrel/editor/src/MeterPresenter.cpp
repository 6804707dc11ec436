/*
 * Copies one channel's level from a callback to a meter view on each ping.
 */
#include "kestrel/editor/MeterPresenter.h"

#include <stdexcept>
#include <utility>

namespace corvx::kestrel {

MeterPresenter::MeterPresenter(std::unique_ptr<IMeter> meter, core::IPinger& pinger, LevelSource levelSource)
    : meter(std::move(meter)), pinger(pinger), levelSource(std::move(levelSource)) {
  // this-> is needed: the parameter of the same name has been moved from and is null.
  if (this->meter == nullptr) throw std::invalid_argument("A presenter needs a view");
  // Gives the meter a first reading straight away.
  ping();
}

void MeterPresenter::ping() {
  const engine::Level level = levelSource();
  meter->setLevel(level.rms);
  meter->setClipping(level.peak > 0.0f);
  meter->setPeak(level.peak);
}

}  // namespace corvx::kestrel
