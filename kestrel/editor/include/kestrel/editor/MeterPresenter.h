#pragma once

#include <functional>
#include <memory>

#include "kestrel/core/IPresenter.h"
#include "kestrel/core/Services.h"
#include "kestrel/editor/Adapters.h"
#include "kestrel/engine/Level.h"
#include "kestrel/listeners/ListenerRegistration.h"

namespace corvx::kestrel {

// Shows a level source on a meter, once at construction and then on every
// ping. A peak above 0 dBFS marks the meter as clipping.
class MeterPresenter final : public core::IPresenter, public core::IPinger::Listener {
 public:
  using LevelSource = std::function<engine::Level()>;

  // Throws std::invalid_argument for a null meter and std::bad_function_call
  // for an empty level source.
  MeterPresenter(std::unique_ptr<IMeter> meter, core::IPinger& pinger, LevelSource levelSource);

  MeterPresenter(const MeterPresenter&) = delete;
  MeterPresenter& operator=(const MeterPresenter&) = delete;

  void ping() override;

 private:
  std::unique_ptr<IMeter> meter;
  core::IPinger& pinger;
  LevelSource levelSource;
  ListenerRegistration pingerRegistration{pinger, this};
};

}  // namespace corvx::kestrel
