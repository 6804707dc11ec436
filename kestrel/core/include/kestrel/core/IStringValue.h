#pragma once

#include <string>

namespace corvx::kestrel::core {

// A byte string that tells its listeners only about changes.
class IStringValue {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void valueChanged(const std::string& newValue) = 0;
  };

  virtual ~IStringValue() = default;
  virtual const std::string& getValue() const = 0;
  virtual void setValue(const std::string& newValue) = 0;
  virtual void addListener(Listener* listener) = 0;
  virtual void removeListener(Listener* listener) = 0;
};

}  // namespace corvx::kestrel::core
