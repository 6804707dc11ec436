/*
 * Converts between layout text and the component model; writing also takes the application's name
 * and version.
 */
#pragma once

#include <string>

namespace corvx::corvUI::core {

class IComponentSerializer {
 public:
  virtual ~IComponentSerializer() = default;
  virtual void read(const std::string& layoutText) = 0;
  virtual std::string write(const std::string& applicationName, const std::string& applicationVersion) = 0;
};

}  // namespace corvx::corvUI::core
