#pragma once

namespace corvx::kestrel::core {

// Binds a view to values. Owners keep presenters through this base and
// destroy them before the views and values they use.
class IPresenter {
 public:
  virtual ~IPresenter() = default;
};

}  // namespace corvx::kestrel::core
