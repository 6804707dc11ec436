#pragma once

#include <cstdint>
#include <string>

#include "kestrel/core/IPresenter.h"
#include "kestrel/core/Size.h"

// What the binders know of the editor's widgets. A view's set operations
// change what it shows and never call its own listeners: listeners hear only
// about what the user does (and, for sizes, about every change of size).
namespace corvx::kestrel::core {

class IShowable {
 public:
  virtual ~IShowable() = default;
  virtual void setVisible(bool visible) = 0;
};

class IPositionable {
 public:
  virtual ~IPositionable() = default;
  virtual void setY(int y) = 0;
};

class IResizable {
 public:
  virtual ~IResizable() = default;
  virtual void setSize(Size size) = 0;
};

class IScaleComponent {
 public:
  virtual ~IScaleComponent() = default;
  virtual void setScale(float scale) = 0;
};

// The editor window. Listeners run after every change of its size, whoever
// made it; when setSize changes the size they have run before it returns.
class IConstrainedResizeComponent {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void componentResized(Size newSize) = 0;
  };

  virtual ~IConstrainedResizeComponent() = default;
  virtual void setFixedAspectRatio(float ratio) = 0;
  virtual void setSizeLimits(Size minimum, Size maximum) = 0;
  virtual void setSize(Size size) = 0;
  virtual void addListener(Listener* listener) = 0;
  virtual void removeListener(Listener* listener) = 0;
};

class IScreenSizeChangeNotifier : public IPresenter {
 public:
  // Never deleted through this base: it has no virtual destructor.
  class Listener {
   public:
    virtual void screenSizeChanged(Size newSize) = 0;

   protected:
    ~Listener() = default;
  };

  ~IScreenSizeChangeNotifier() override = default;
  virtual Size getScreenSize() const = 0;
  virtual void addListener(Listener* listener) = 0;
  virtual void removeListener(Listener* listener) = 0;
};

class IDropDownMenu {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void itemSelected(int64_t itemIndex) = 0;
  };

  virtual ~IDropDownMenu() = default;
  virtual void setSelectedIndex(int32_t index) = 0;
  virtual void setText(const std::string& text) = 0;
  virtual void addListener(Listener* listener) = 0;
  virtual void removeListener(Listener* listener) = 0;
};

class IToggleButton {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void buttonClicked() = 0;
  };

  virtual ~IToggleButton() = default;
  virtual void setToggleState(bool on) = 0;
  virtual void addListener(Listener* listener) = 0;
  virtual void removeListener(Listener* listener) = 0;
};

class IClickable {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void mouseDown() = 0;
    virtual void mouseUp() = 0;
  };

  virtual ~IClickable() = default;
  virtual void addListener(Listener* listener) = 0;
  virtual void removeListener(Listener* listener) = 0;
};

class IButton {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void buttonClicked() = 0;
  };

  virtual ~IButton() = default;
  virtual void addListener(Listener* listener) = 0;
  virtual void removeListener(Listener* listener) = 0;
};

class ITextEditor {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void textChanged(const std::string& text) = 0;
  };

  virtual ~ITextEditor() = default;
  virtual void setText(const std::string& text) = 0;
  virtual std::string getText() const = 0;
  virtual void addListener(Listener* listener) = 0;
  virtual void removeListener(Listener* listener) = 0;
};

class IEnableable {
 public:
  virtual ~IEnableable() = default;
  virtual void setEnabled(bool enabled) = 0;
};

class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  virtual void openUrl() = 0;
};

}  // namespace corvx::kestrel::core
