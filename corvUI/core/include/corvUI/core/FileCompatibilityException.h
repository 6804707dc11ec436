#pragma once

#include <stdexcept>
#include <string>

namespace corvx::corvUI::core {

// A layout component whose parameter set lacks a field or holds a value out
// of range; carries what is known of the document and the component.
class FileCompatibilityException : public std::out_of_range {
 public:
  FileCompatibilityException(std::string applicationName, std::string applicationVersion, std::string componentName,
                             std::string componentTypeName);

  std::string applicationName;
  std::string applicationVersion;
  std::string componentName;
  std::string componentTypeName;
};

}  // namespace corvx::corvUI::core
