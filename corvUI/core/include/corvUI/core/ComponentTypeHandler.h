#pragma once

#include <corvUI/core/IComponentTypeHandler.h>

namespace corvx::corvUI {

// Answers from the one constant table of the library's 35 component types
// (ids 1 to 37; 27 and 28 are reserved). Failures are std::runtime_error
// "no such type", "no such id" or "Unknown parameter set".
class ComponentTypeHandler : public core::IComponentTypeHandler {
 public:
  std::int32_t getTypeId(const std::string& typeName) const override;
  const std::string& getTypeName(std::int32_t id) const override;
  const std::type_info& getParameterSetType(const std::string& typeName) const override;
  std::pair<std::int32_t, std::int32_t> getDefaultSize(const std::string& typeName) const override;
  std::any createDefaultParameterSet(const std::string& typeName) const override;
  void forEachType(std::function<void(const core::ComponentType&)> visitor) const override;
};

}  // namespace corvx::corvUI
