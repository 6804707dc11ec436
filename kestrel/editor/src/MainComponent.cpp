#include "kestrel/editor/MainComponent.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include <corvUI/ComponentFactory.h>
#include <corvUI/widgets/Meter.h>

#include "kestrel/core/Factory.h"
#include "kestrel/core/Presenters.h"
#include "kestrel/core/Synchronizers.h"
#include "kestrel/editor/Adapters.h"
#include "kestrel/editor/EmbeddedLayouts.h"
#include "kestrel/editor/MeterPresenter.h"
#include "orvo/Version.h"

namespace corvx::kestrel {

namespace {

constexpr int pingIntervalMs = 33;
constexpr int collapsedTopPanelHeight = 42;
constexpr int visualizerX = 10;
constexpr int visualizerY = 40;
constexpr int visualizerHeight = 288;

struct SliderBinding {
  const char* componentId;
  const char* parameterId;
};

constexpr std::array<SliderBinding, 15> sliderBindings{{
    {"skipKnob", "skip"},
    {"lengthKnob", "min_length"},
    {"cycleKnob", "duty_cycle"},
    {"gateKnob", "gate"},
    {"thresholdKnob", "threshold"},
    {"boostKnob", "boost"},
    {"hpKnob", "highpass"},
    {"lpKnob", "lowpass"},
    {"dryWetKnob", "dry_wet"},
    {"outputKnob", "output_level"},
    {"5thLinearSlider", "harmonic5"},
    {"4thLinearSlider", "harmonic4"},
    {"3rdLinearSlider", "harmonic3"},
    {"2ndLinearSlider", "harmonic2"},
    {"1stLinearSlider", "harmonic1"},
}};

// A broken layout must not reach the bindings: a missing component or one of
// another widget type is reported by name.
template <typename Widget>
Widget& requireChild(juce::Component& parent, const char* id, const char* widgetKind) {
  juce::Component* child = parent.findChildWithID(id);
  if (child == nullptr) throw std::runtime_error(std::string("The editor layout has no component \"") + id + "\"");
  auto* widget = dynamic_cast<Widget*>(child);
  if (widget == nullptr)
    throw std::runtime_error(std::string("The editor layout's component \"") + id + "\" is not a " + widgetKind);
  return *widget;
}

bool isTopBarComponent(const juce::String& id) {
  return std::any_of(MainComponent::topBarComponentIds.begin(), MainComponent::topBarComponentIds.end(),
                     [&id](const char* topBarId) { return id == topBarId; });
}

juce::String percentItemText(float step) { return juce::String(static_cast<int>(step * 100.0f)) + "%"; }

}  // namespace

const std::array<const char*, 5> MainComponent::topBarComponentIds{"orvoLogo", "versionNumberLabel",
                                                                   "visualizerToggle", "topPanel",
                                                                   "updateAvailableLabel"};

float toAppliedScale(float scale) {
  if (!std::isfinite(scale)) return 1.0f;
  return std::clamp(scale, core::uiScaleSteps.front(), core::uiScaleSteps.back());
}

MainComponent::MainComponent(juce::AudioProcessorValueTreeState& parameters,
                             engine::IVisualizationDataProvider& visualizationDataProvider,
                             core::IBoolValue& visualizerVisibilityDecision,
                             const corvUI::core::IComponentManager& componentManager,
                             core::IBoolValue& processingSupported, core::IBoolValue& overlayVisible,
                             core::IFloatValue& requestedScaleFactor, core::IFloatValue& effectiveScaleFactor)
    : overlayVisible(overlayVisible),
      visualizerVisibilityDecision(visualizerVisibilityDecision),
      requestedScaleFactor(requestedScaleFactor),
      visualizerComponent(visualizationDataProvider, parameters),
      visualizationDataProvider(visualizationDataProvider),
      pinger(pingIntervalMs) {
  const auto& canvas = componentManager.getCanvas();
  backgroundColour = canvasColour(canvas);
  setBounds(0, 0, canvas.width, canvas.height);

  {
    corvUI::ComponentFactory componentFactory;
    for (const auto& description : componentManager.getComponents()) {
      auto component = componentFactory.createComponent(description);
      component->setVisible(description.isVisible);
      component->setComponentID(description.name);
      addChildComponent(*component);
      auto& list = isTopBarComponent(component->getComponentID()) ? topBarComponents : lowerComponents;
      list.push_back(std::move(component));
    }
  }

  auto& topPanel = requireChild<juce::Component>(*this, "topPanel", "component");
  topPanel.toBack();
  visualizerComponent.setVisible(true);
  topPanel.addChildComponent(visualizerComponent);
  visualizerComponent.setBounds(visualizerX, visualizerY, topPanel.getWidth() - 2 * visualizerX, visualizerHeight);

  for (const auto& binding : sliderBindings) {
    auto& slider = requireChild<juce::Slider>(*this, binding.componentId, "slider");
    sliderAttachments.push_back(
        std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(parameters, binding.parameterId, slider));
  }

  synchronizers.push_back(
      std::make_unique<core::OverlayVisibilitySynchronizer>(overlayVisible, overlaysVisibilityStateBundle));

  auto& versionLabel = requireChild<juce::Label>(*this, "versionNumberLabel", "label");
  versionLabel.setText(productVersion, juce::dontSendNotification);
  presenters.push_back(std::make_unique<core::ComponentVisibilityPresenter>(
      std::make_unique<ShowableComponent>(versionLabel), versionLabelVisible));

  auto& logo = requireChild<juce::Component>(*this, "orvoLogo", "component");
  presenters.push_back(
      std::make_unique<core::MouseHoldPresenter>(std::make_unique<Clickable>(logo), versionLabelVisible));

  auto& leftMeter = requireChild<corvUI::Meter>(*this, "leftMeter", "meter");
  auto& rightMeter = requireChild<corvUI::Meter>(*this, "rightMeter", "meter");
  const std::array<std::pair<corvUI::Meter*, uint64_t>, 2> meters{{{&leftMeter, 0}, {&rightMeter, 1}}};
  for (const auto& [meter, channel] : meters) {
    presenters.push_back(std::make_unique<MeterPresenter>(
        std::make_unique<Meter>(*meter), pinger,
        [&provider = this->visualizationDataProvider, channel = channel] { return provider.getLevel(channel); }));
  }

  warningOverlay = std::make_unique<WarningOverlayComponent>(overlaysVisibilityStateBundle.getWarningOverlayVisibility());
  addChildComponent(*warningOverlay);

  synchronizers.push_back(std::make_unique<core::WarningOverlayVisibilitySynchronizer>(
      overlaysVisibilityStateBundle.getWarningOverlayVisibility(), processingSupported));

  presenters.push_back(std::make_unique<core::ComponentVisibilityPresenter>(
      std::make_unique<ShowableComponent>(visualizerComponent), visualizerVisible));
  presenters.push_back(std::make_unique<core::ScalePresenter>(visualizerComponent, effectiveScaleFactor));

  auto& visualizerToggle = requireChild<juce::Button>(*this, "visualizerToggle", "button");
  presenters.push_back(std::make_unique<core::VisualizerTogglePresenter>(
      std::make_unique<ToggleButton>(visualizerToggle), visualizerVisible, visualizerVisibilityDecision));

  const core::Size shownPanelSize{topPanel.getWidth(), topPanel.getHeight()};
  presenters.push_back(std::make_unique<core::ComponentResizePresenter>(
      std::make_unique<Resizable>(topPanel), visualizerVisibilityDecision, overlayVisible, shownPanelSize,
      core::Size{shownPanelSize.width, collapsedTopPanelHeight}));

  Factory factory;
  for (const auto& component : lowerComponents) {
    const int y = component->getY();
    presenters.push_back(factory.createComponentPositionTogglePresenter(
        std::make_unique<PositionableComponent>(*component), visualizerVisibilityDecision, overlayVisible, y,
        y - visualizerCollapseHeight));
  }

  lineVisibilityResponder = std::make_unique<LineVisibilityResponder>(
      requireChild<juce::Component>(*this, "thresholdKnob", "component"),
      requireChild<juce::Component>(*this, "gateKnob", "component"), visualizerComponent);

  auto& uiSizeMenu = requireChild<juce::ComboBox>(*this, "uiSizeDropDownMenu", "combo box");
  for (std::size_t i = 0; i < core::uiScaleSteps.size(); ++i)
    uiSizeMenu.addItem(percentItemText(core::uiScaleSteps[i]), static_cast<int>(i) + 1);
  presenters.push_back(factory.createDropDownMenuPresenter(std::make_unique<DropDownMenu>(uiSizeMenu),
                                                           requestedScaleFactor, effectiveScaleFactor));

  synchronizers.push_back(
      factory.createVisualizerVisibilitySynchronizer(visualizerVisible, visualizerVisibilityDecision, overlayVisible));
}

MainComponent::~MainComponent() {
  warningOverlay.reset();
  lineVisibilityResponder.reset();
  sliderAttachments.clear();
  destroyLastCreatedFirst(synchronizers);
  destroyLastCreatedFirst(presenters);
}

void MainComponent::paint(juce::Graphics& g) { g.fillAll(backgroundColour); }

void MainComponent::resized() {}

void MainComponent::setScale(float scale) { setTransform(juce::AffineTransform::scale(toAppliedScale(scale))); }

}  // namespace corvx::kestrel
