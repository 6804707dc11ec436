#pragma once

namespace corvx::kestrel::core {

// Binds values to values. Owners destroy synchronizers before the values
// they observe.
class ISynchronizer {
 public:
  virtual ~ISynchronizer() = default;
};

}  // namespace corvx::kestrel::core
