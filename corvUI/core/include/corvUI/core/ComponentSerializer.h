#pragma once

#include <corvUI/core/IComponentManager.h>
#include <corvUI/core/IComponentSerializer.h>

namespace corvx::corvUI {

// Reads a layout document into a component manager and writes one back.
// Layout text is outside input: a DOCTYPE, nesting deeper than 32 elements or
// text that is not well-formed XML (characters XML 1.0 cannot carry
// included) raise std::runtime_error before the manager is touched. Writing
// a model that holds such a character raises std::invalid_argument, so that
// every text written reads back.
class ComponentSerializer : public core::IComponentSerializer {
 public:
  explicit ComponentSerializer(core::IComponentManager& componentManager);

  void read(const std::string& layoutText) override;
  std::string write(const std::string& applicationName, const std::string& applicationVersion) override;

 private:
  core::IComponentManager& componentManager;
};

}  // namespace corvx::corvUI
