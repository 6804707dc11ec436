#pragma once

namespace corvx::kestrel::core {

// A float that tells its listeners about every set, also of an equal value.
class IFloatValue {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void valueChanged(float newValue) = 0;
  };

  virtual ~IFloatValue() = default;
  virtual void setValue(float newValue) = 0;
  virtual float getValue() const = 0;
  virtual void addListener(Listener* listener) = 0;
  virtual void removeListener(Listener* listener) = 0;
};

}  // namespace corvx::kestrel::core
