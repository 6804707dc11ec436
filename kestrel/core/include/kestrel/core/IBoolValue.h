#pragma once

namespace corvx::kestrel::core {

// A bool that tells its listeners only about changes.
class IBoolValue {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void valueChanged(bool newValue) = 0;
  };

  virtual ~IBoolValue() = default;
  virtual bool getValue() const = 0;
  virtual void setValue(bool newValue) = 0;
  virtual void addListener(Listener* listener) = 0;
  virtual void removeListener(Listener* listener) = 0;
};

}  // namespace corvx::kestrel::core
