#pragma once

#include <any>
#include <cstdint>
#include <string>

namespace corvx::corvUI::core {

struct Bounds {
  std::int32_t x{0};
  std::int32_t y{0};
  std::int32_t width{0};
  std::int32_t height{0};
};

inline bool operator==(const Bounds& a, const Bounds& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

// One component of a layout; the parameter set is one of the parameter-set
// structs, held by value.
struct ComponentDescription {
  std::string uuid;
  std::string name;
  Bounds bounds;
  std::string typeName;
  std::any parameterSet;
  bool isVisible{false};
};

struct Canvas {
  std::int32_t width{600};
  std::int32_t height{400};
  // ARGB hexadecimal text, kept as the document gives it.
  std::string color{"FF000000"};
};

}  // namespace corvx::corvUI::core
