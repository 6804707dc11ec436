/*
 * Lets callers look up component types by name or numeric id and obtain a type's default size,
 * parameter-set kind and default parameters.
 */
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>

namespace corvx::corvUI::core {

struct ComponentType {
  std::string name;
  // Points to a typeid result, which lives until the program ends, so nobody frees it. Compare the
  // objects, not their addresses.
  const std::type_info* parameterSetType;
  std::int32_t defaultWidth;
  std::int32_t defaultHeight;
};

class IComponentTypeHandler {
 public:
  virtual ~IComponentTypeHandler() = default;
  virtual std::int32_t getTypeId(const std::string& typeName) const = 0;
  virtual const std::string& getTypeName(std::int32_t id) const = 0;
  virtual const std::type_info& getParameterSetType(const std::string& typeName) const = 0;
  virtual std::pair<std::int32_t, std::int32_t> getDefaultSize(const std::string& typeName) const = 0;
  virtual std::any createDefaultParameterSet(const std::string& typeName) const = 0;
  virtual void forEachType(std::function<void(const ComponentType&)> visitor) const = 0;
};

}  // namespace corvx::corvUI::core
