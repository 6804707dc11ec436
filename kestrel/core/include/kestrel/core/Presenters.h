#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "kestrel/core/IBoolValue.h"
#include "kestrel/core/IFloatValue.h"
#include "kestrel/core/IPresenter.h"
#include "kestrel/core/IStringValue.h"
#include "kestrel/core/Size.h"
#include "kestrel/core/Views.h"
#include "kestrel/listeners/ListenerRegistration.h"

// Presenters bind one view to observable values. Each registers with its view
// and values in its constructor and pushes the initial state (unless it only
// reacts to user input), and unregisters in its destructor, which then deletes
// an owned view. A presenter is destroyed before the values and the referenced
// views it uses. A null owned view is refused with std::invalid_argument.
namespace corvx::kestrel::core {

// The editor's scales, by drop-down item index, ascending.
inline constexpr std::array<float, 7> uiScaleSteps{0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f};

// The waveform area is expanded while either flag is true.
inline bool isExpanded(bool visualizerVisibilityDecision, bool overlayVisible) {
  return visualizerVisibilityDecision || overlayVisible;
}

// The editor's width and height at scale 1.0, in float since every size is a
// float product of them: the height loses collapseHeight while collapsed.
struct BaseExtent {
  float width;
  float height;
};
BaseExtent editorBaseExtent(Size baseSize, int collapseHeight, bool visualizerVisibilityDecision, bool overlayVisible);

class DropDownMenuPresenter final : public IPresenter, public IFloatValue::Listener, public IDropDownMenu::Listener {
 public:
  DropDownMenuPresenter(std::unique_ptr<IDropDownMenu> view, IFloatValue& requested, IFloatValue& effective);

  DropDownMenuPresenter(const DropDownMenuPresenter&) = delete;
  DropDownMenuPresenter& operator=(const DropDownMenuPresenter&) = delete;

  void valueChanged(float newValue) override;
  void itemSelected(int64_t itemIndex) override;

 private:
  std::unique_ptr<IDropDownMenu> view;
  IFloatValue& requested;
  IFloatValue& effective;
  ListenerRegistration viewRegistration{*view, static_cast<IDropDownMenu::Listener*>(this)};
  ListenerRegistration effectiveRegistration{effective, static_cast<IFloatValue::Listener*>(this)};
};

class ScalePresenter final : public IPresenter, public IFloatValue::Listener {
 public:
  ScalePresenter(IScaleComponent& view, IFloatValue& value);

  ScalePresenter(const ScalePresenter&) = delete;
  ScalePresenter& operator=(const ScalePresenter&) = delete;

  void valueChanged(float newValue) override;

 private:
  IScaleComponent& view;
  IFloatValue& value;
  ListenerRegistration valueRegistration{value, this};
};

class VisibilityButtonPresenter final : public IPresenter, public IButton::Listener {
 public:
  VisibilityButtonPresenter(std::unique_ptr<IButton> view, IBoolValue& value);

  VisibilityButtonPresenter(const VisibilityButtonPresenter&) = delete;
  VisibilityButtonPresenter& operator=(const VisibilityButtonPresenter&) = delete;

  void buttonClicked() override;

 private:
  std::unique_ptr<IButton> view;
  IBoolValue& value;
  ListenerRegistration viewRegistration{*view, this};
};

class ComponentEnablementPresenter final : public IPresenter, public IBoolValue::Listener {
 public:
  ComponentEnablementPresenter(std::unique_ptr<IEnableable> view, IBoolValue& value);

  ComponentEnablementPresenter(const ComponentEnablementPresenter&) = delete;
  ComponentEnablementPresenter& operator=(const ComponentEnablementPresenter&) = delete;

  void valueChanged(bool newValue) override;

 private:
  std::unique_ptr<IEnableable> view;
  IBoolValue& value;
  ListenerRegistration valueRegistration{value, this};
};

class UrlButtonPresenter final : public IPresenter, public IButton::Listener {
 public:
  UrlButtonPresenter(std::unique_ptr<IButton> view, IUrlOpener& urlOpener);

  UrlButtonPresenter(const UrlButtonPresenter&) = delete;
  UrlButtonPresenter& operator=(const UrlButtonPresenter&) = delete;

  void buttonClicked() override;

 private:
  std::unique_ptr<IButton> view;
  IUrlOpener& urlOpener;
  ListenerRegistration viewRegistration{*view, this};
};

class ComponentVisibilityPresenter final : public IPresenter, public IBoolValue::Listener {
 public:
  ComponentVisibilityPresenter(std::unique_ptr<IShowable> view, IBoolValue& value);

  ComponentVisibilityPresenter(const ComponentVisibilityPresenter&) = delete;
  ComponentVisibilityPresenter& operator=(const ComponentVisibilityPresenter&) = delete;

  void valueChanged(bool newValue) override;

 private:
  std::unique_ptr<IShowable> view;
  IBoolValue& value;
  ListenerRegistration valueRegistration{value, this};
};

// Sizes the editor window from the effective scale and the two flags, and
// turns the window's new width into a requested scale. It never writes the
// effective scale: UiScaleSynchronizer derives that from the requested one.
class ConstrainedResizeComponentPresenter final : public IPresenter,
                                                  public IConstrainedResizeComponent::Listener,
                                                  public IFloatValue::Listener,
                                                  public IBoolValue::Listener {
 public:
  ConstrainedResizeComponentPresenter(IConstrainedResizeComponent& view, IFloatValue& requested, IFloatValue& effective,
                                      Size baseSize, int collapseHeight, IBoolValue& visualizerVisibilityDecision,
                                      IBoolValue& overlayVisible);

  ConstrainedResizeComponentPresenter(const ConstrainedResizeComponentPresenter&) = delete;
  ConstrainedResizeComponentPresenter& operator=(const ConstrainedResizeComponentPresenter&) = delete;

  void componentResized(Size newSize) override;
  void valueChanged(float newValue) override;
  void valueChanged(bool newValue) override;

 private:
  void applySize();

  IConstrainedResizeComponent& view;
  IFloatValue& requested;
  IFloatValue& effective;
  IBoolValue& visualizerVisibilityDecision;
  IBoolValue& overlayVisible;
  const Size baseSize;
  const int collapseHeight;
  ListenerRegistration effectiveRegistration{effective, static_cast<IFloatValue::Listener*>(this)};
  ListenerRegistration viewRegistration{view, static_cast<IConstrainedResizeComponent::Listener*>(this)};
  ListenerRegistration decisionRegistration{visualizerVisibilityDecision, static_cast<IBoolValue::Listener*>(this)};
  ListenerRegistration overlayRegistration{overlayVisible, static_cast<IBoolValue::Listener*>(this)};
};

// Both press and release negate the value: a value that starts false is true
// exactly while the mouse button is held on the view.
class MouseHoldPresenter final : public IPresenter, public IClickable::Listener {
 public:
  MouseHoldPresenter(std::unique_ptr<IClickable> view, IBoolValue& value);

  MouseHoldPresenter(const MouseHoldPresenter&) = delete;
  MouseHoldPresenter& operator=(const MouseHoldPresenter&) = delete;

  void mouseDown() override;
  void mouseUp() override;

 private:
  std::unique_ptr<IClickable> view;
  IBoolValue& value;
  ListenerRegistration viewRegistration{*view, this};
};

class ComponentResizePresenter final : public IPresenter, public IBoolValue::Listener {
 public:
  ComponentResizePresenter(std::unique_ptr<IResizable> view, IBoolValue& visualizerVisibilityDecision,
                           IBoolValue& overlayVisible, Size expandedSize, Size collapsedSize);

  ComponentResizePresenter(const ComponentResizePresenter&) = delete;
  ComponentResizePresenter& operator=(const ComponentResizePresenter&) = delete;

  void valueChanged(bool newValue) override;

 private:
  void applySize();

  std::unique_ptr<IResizable> view;
  IBoolValue& visualizerVisibilityDecision;
  IBoolValue& overlayVisible;
  const Size expandedSize;
  const Size collapsedSize;
  ListenerRegistration decisionRegistration{visualizerVisibilityDecision, this};
  ListenerRegistration overlayRegistration{overlayVisible, this};
};

// The toggle shows the decision once, at construction; afterwards the button
// keeps its own state and each click flips both values.
class VisualizerTogglePresenter final : public IPresenter, public IToggleButton::Listener {
 public:
  VisualizerTogglePresenter(std::unique_ptr<IToggleButton> view, IBoolValue& visualizerVisible,
                            IBoolValue& visualizerVisibilityDecision);

  VisualizerTogglePresenter(const VisualizerTogglePresenter&) = delete;
  VisualizerTogglePresenter& operator=(const VisualizerTogglePresenter&) = delete;

  void buttonClicked() override;

 private:
  std::unique_ptr<IToggleButton> view;
  IBoolValue& visualizerVisible;
  IBoolValue& visualizerVisibilityDecision;
  ListenerRegistration viewRegistration{*view, this};
};

class TextEditorPresenter final : public IPresenter, public ITextEditor::Listener {
 public:
  TextEditorPresenter(std::unique_ptr<ITextEditor> view, IStringValue& value);

  TextEditorPresenter(const TextEditorPresenter&) = delete;
  TextEditorPresenter& operator=(const TextEditorPresenter&) = delete;

  void textChanged(const std::string& text) override;

 private:
  std::unique_ptr<ITextEditor> view;
  IStringValue& value;
  ListenerRegistration viewRegistration{*view, this};
};

class ComponentPositionTogglePresenter final : public IPresenter, public IBoolValue::Listener {
 public:
  ComponentPositionTogglePresenter(std::unique_ptr<IPositionable> view, IBoolValue& visualizerVisibilityDecision,
                                   IBoolValue& overlayVisible, int expandedY, int collapsedY);

  ComponentPositionTogglePresenter(const ComponentPositionTogglePresenter&) = delete;
  ComponentPositionTogglePresenter& operator=(const ComponentPositionTogglePresenter&) = delete;

  void valueChanged(bool newValue) override;

 private:
  void applyPosition();

  std::unique_ptr<IPositionable> view;
  IBoolValue& visualizerVisibilityDecision;
  IBoolValue& overlayVisible;
  const int expandedY;
  const int collapsedY;
  ListenerRegistration decisionRegistration{visualizerVisibilityDecision, this};
  ListenerRegistration overlayRegistration{overlayVisible, this};
};

}  // namespace corvx::kestrel::core
