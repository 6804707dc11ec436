/*
 * Builds the plugin's main view from the embedded layout and connects its widgets to parameters,
 * meters and shared state values. addLayout has to run first, because the later steps look up
 * their components by id and throw when one is absent or of the wrong type. The constructor then
 * fills two lists, presenters and synchronizers, whose entries meet only through shared values
 * such as visualizerVisible, versionLabelVisible and the scale factors. Scaling is one transform
 * over the whole view, so positions in here stay in unscaled layout units.
 */
#include "kestrel/editor/MainComponent.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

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

// 1000 / 33 gives about 30 pings a second.
constexpr int pingIntervalMs = 33;

// The waveform area's place inside "topPanel" of Design.xml (1018 x 336 at
// (3, 3)): under the bar with the logo, the version and the switch, 10 pixels
// in from either side, 288 high.
constexpr int visualizerX = 10;
constexpr int visualizerY = 40;
constexpr int visualizerHeight = 288;
// A broken layout must not reach the bindings: a missing component or one of
// another widget type is reported by name.
template <typename Widget>
Widget& requireChild(juce::Component& parent, const char* id, const char* widgetKind) {
  // findChildWithID looks at direct children only, so a component nested inside another one counts
  // as missing.
  juce::Component* child = parent.findChildWithID(id);
  if (child == nullptr) throw std::runtime_error(std::string("The editor layout has no component \"") + id + "\"");
  auto* widget = dynamic_cast<Widget*>(child);
  if (widget == nullptr)
    throw std::runtime_error(std::string("The editor layout's component \"") + id + "\" is not a " + widgetKind);
  return *widget;
}

// topPanel is in the list too, so bindCollapse gives it a second size and does not also move it
// with the lower components.
bool isTopBarComponent(const juce::String& id) {
  return std::any_of(MainComponent::topBarComponentIds.begin(), MainComponent::topBarComponentIds.end(),
                     [&id](const char* topBarId) { return id == topBarId; });
}

// The cast truncates, and a step of 1.25 becomes "125%".
juce::String percentItemText(float step) { return juce::String(static_cast<int>(step * 100.0f)) + "%"; }

}  // namespace

// A component whose id is not listed here lands in lowerComponents and gets a second, higher
// position for the collapsed state.
const std::array<const char*, 5> MainComponent::topBarComponentIds{"orvoLogo", "versionNumberLabel", "visualizerToggle",
                                                                   "topPanel", "updateAvailableLabel"};

// Entry i names the slider for parameterDefinitions[i]. The two orders must match, or a knob ends
// up controlling another parameter without any error.
const std::array<const char*, parameterCount> MainComponent::parameterComponentIds{
    "skipKnob",        "lengthKnob",      "1stLinearSlider", "2ndLinearSlider", "3rdLinearSlider",
    "4thLinearSlider", "5thLinearSlider", "cycleKnob",       "thresholdKnob",   "boostKnob",
    "gateKnob",        "hpKnob",          "lpKnob",          "dryWetKnob",      "outputKnob",
};

// The finite check has to come before the clamp, since std::clamp would let NaN through. Infinity
// also gives 1.0 and not the largest step. The clamp relies on uiScaleSteps running from smallest
// to largest.
float toAppliedScale(float scale) {
  if (!std::isfinite(scale)) return 1.0f;
  return std::clamp(scale, core::uiScaleSteps.front(), core::uiScaleSteps.back());
}

// The values passed in are kept or handed on by reference, so they must outlive this component. An
// exception from any step leaves the constructor, and no half-bound view comes into being.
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
  addLayout(componentManager);
  placeVisualizer();
  bindParameters(parameters);
  Factory factory;
  synchronizers.push_back(factory.createOverlayVisibilitySynchronizer(overlayVisible, overlaysVisibilityStateBundle));
  bindVersionLabel(factory);
  bindMeters();
  addWarningOverlay(factory, processingSupported);
  bindVisualizer(factory, effectiveScaleFactor);
  bindCollapse(factory);
  lineVisibilityResponder = std::make_unique<LineVisibilityResponder>(
      requireChild<juce::Component>(*this, "thresholdKnob", "component"),
      requireChild<juce::Component>(*this, "gateKnob", "component"), visualizerComponent);
  bindScaleMenu(factory, effectiveScaleFactor);
  synchronizers.push_back(
      factory.createVisualizerVisibilitySynchronizer(visualizerVisible, visualizerVisibilityDecision, overlayVisible));
}

// Each component is moved into one of two lists, which keep it alive from here on. The split
// matters to bindCollapse, which repositions the lower list only.
void MainComponent::addLayout(const corvUI::core::IComponentManager& componentManager) {
  LayoutInstance layout = instantiateLayout(componentManager, *this, PartVisibility::AsLaidOut);
  backgroundColour = layout.background;
  for (auto& component : layout.components) {
    auto& list = isTopBarComponent(component->getComponentID()) ? topBarComponents : lowerComponents;
    list.push_back(std::move(component));
  }
}

void MainComponent::placeVisualizer() {
  auto& topPanel = requireChild<juce::Component>(*this, "topPanel", "component");
  // The logo, the version label and the toggle are siblings of the panel; behind them, it cannot
  // cover them or take their clicks.
  topPanel.toBack();
  visualizerComponent.setVisible(true);
  // addChildComponent leaves the visibility as it is, so the setVisible call above decides it.
  topPanel.addChildComponent(visualizerComponent);
  // For the panel width of 1018 this gives 1018 - 2 * 10 = 998, and 336 - 40 - 288 = 8 pixels stay
  // free below.
  visualizerComponent.setBounds(visualizerX, visualizerY, topPanel.getWidth() - 2 * visualizerX, visualizerHeight);
}

// An attachment takes the slider's range and current value from its parameter and then keeps both
// in step.
void MainComponent::bindParameters(juce::AudioProcessorValueTreeState& parameters) {
  for (std::size_t row = 0; row < parameterCount; ++row) {
    auto& slider = requireChild<juce::Slider>(*this, parameterComponentIds[row], "slider");
    const auto& id = parameterDefinitions[row].id;
    // The length is passed along with the characters, so the id need not end in a zero byte.
    sliderAttachments.push_back(std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(
        parameters, juce::String::fromUTF8(id.data(), static_cast<int>(id.size())), slider));
  }
}

// The label and the logo never refer to each other: the presenter on the logo and the one on the
// label share versionLabelVisible.
void MainComponent::bindVersionLabel(core::IFactory& factory) {
  auto& versionLabel = requireChild<juce::Label>(*this, "versionNumberLabel", "label");
  versionLabel.setText(productVersion, juce::dontSendNotification);
  presenters.push_back(factory.createComponentVisibilityPresenter(std::make_unique<ShowableComponent>(versionLabel),
                                                                  versionLabelVisible));
  auto& logo = requireChild<juce::Component>(*this, "orvoLogo", "component");
  presenters.push_back(factory.createMouseHoldPresenter(std::make_unique<Clickable>(logo), versionLabelVisible));
}

// Channel 0 feeds the left meter and channel 1 the right one.
void MainComponent::bindMeters() {
  auto& leftMeter = requireChild<corvUI::Meter>(*this, "leftMeter", "meter");
  auto& rightMeter = requireChild<corvUI::Meter>(*this, "rightMeter", "meter");
  const std::array<std::pair<corvUI::Meter*, uint64_t>, 2> meters{{{&leftMeter, 0}, {&rightMeter, 1}}};
  for (const auto& [meter, channel] : meters) {
    // The lambda holds a reference to the provider and its own copy of the channel. The loop
    // variables are gone by the time later pings call it, so a reference to channel would dangle.
    presenters.push_back(std::make_unique<MeterPresenter>(
        std::make_unique<Meter>(*meter), pinger,
        [&provider = this->visualizationDataProvider, channel = channel] { return provider.getLevel(channel); }));
  }
}

void MainComponent::addWarningOverlay(core::IFactory& factory, core::IBoolValue& processingSupported) {
  warningOverlay =
      std::make_unique<WarningOverlayComponent>(overlaysVisibilityStateBundle.getWarningOverlayVisibility());
  // Added after the layout's components, the overlay lies in front of them. It is not in
  // lowerComponents, so a collapse does not move it.
  addChildComponent(*warningOverlay);
  synchronizers.push_back(factory.createWarningOverlayVisibilitySynchronizer(
      overlaysVisibilityStateBundle.getWarningOverlayVisibility(), processingSupported));
}

// visualizerVisible drives what is on screen, while visualizerVisibilityDecision is the separate,
// persisted choice; the toggle's presenter receives both.
void MainComponent::bindVisualizer(core::IFactory& factory, core::IFloatValue& effectiveScaleFactor) {
  presenters.push_back(factory.createComponentVisibilityPresenter(
      std::make_unique<ShowableComponent>(visualizerComponent), visualizerVisible));
  presenters.push_back(factory.createScalePresenter(visualizerComponent, effectiveScaleFactor));
  auto& visualizerToggle = requireChild<juce::Button>(*this, "visualizerToggle", "button");
  presenters.push_back(factory.createVisualizerTogglePresenter(std::make_unique<ToggleButton>(visualizerToggle),
                                                               visualizerVisible, visualizerVisibilityDecision));
}

void MainComponent::bindCollapse(core::IFactory& factory) {
  auto& topPanel = requireChild<juce::Component>(*this, "topPanel", "component");
  // The size is read before the presenter exists, as the presenter may change it. Only the height
  // differs between the two states.
  const core::Size shownPanelSize{topPanel.getWidth(), topPanel.getHeight()};
  presenters.push_back(factory.createComponentResizePresenter(
      std::make_unique<Resizable>(topPanel), visualizerVisibilityDecision, overlayVisible, shownPanelSize,
      core::Size{shownPanelSize.width, collapsedTopPanelHeight}));
  for (const auto& component : lowerComponents) {
    // The laid-out y is the position for the shown state. With a y of 400 and a collapse height of
    // 100, the collapsed position would be 300.
    const int y = component->getY();
    presenters.push_back(factory.createComponentPositionTogglePresenter(
        std::make_unique<PositionableComponent>(*component), visualizerVisibilityDecision, overlayVisible, y,
        y - visualizerCollapseHeight));
  }
}

void MainComponent::bindScaleMenu(core::IFactory& factory, core::IFloatValue& effectiveScaleFactor) {
  auto& uiSizeMenu = requireChild<juce::ComboBox>(*this, "uiSizeDropDownMenu", "combo box");
  // Item ids start at 1 because a JUCE combo box uses 0 for "nothing selected". Step i therefore
  // has id i + 1.
  for (std::size_t i = 0; i < core::uiScaleSteps.size(); ++i)
    uiSizeMenu.addItem(percentItemText(core::uiScaleSteps[i]), static_cast<int>(i) + 1);
  presenters.push_back(factory.createDropDownMenuPresenter(std::make_unique<DropDownMenu>(uiSizeMenu),
                                                           requestedScaleFactor, effectiveScaleFactor));
}

// The bindings go in the destructor body, while the widgets, values and pinger they refer to still
// exist; members are destroyed only after it ends.
MainComponent::~MainComponent() {
  warningOverlay.reset();
  lineVisibilityResponder.reset();
  // An attachment unregisters from its slider as it is destroyed, so it must go before the
  // component lists.
  sliderAttachments.clear();
  destroyLastCreatedFirst(synchronizers);
  destroyLastCreatedFirst(presenters);
}

void MainComponent::paint(juce::Graphics& g) { g.fillAll(backgroundColour); }

// Nothing to lay out: the children keep their layout positions, and a new scale arrives as a
// transform.
void MainComponent::resized() {}

// Limiting the scale first keeps a zero or non-finite value from producing a transform that cannot
// be inverted.
void MainComponent::setScale(float scale) { setTransform(juce::AffineTransform::scale(toAppliedScale(scale))); }

}  // namespace corvx::kestrel
