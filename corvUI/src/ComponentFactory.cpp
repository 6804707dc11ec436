/*
 * Turns layout data into JUCE components: layout text is read into a component manager, and a
 * description becomes a placed and identified widget. A static table maps each type name to a
 * function that takes the parameter set as a std::any. createComponent finds that function through
 * createComponentByType, lets it build the widget, and then sets bounds, ID and visibility in one
 * place for all types. Creators that read the set insist on its exact type, while the others
 * ignore the holder.
 */
#include "corvUI/ComponentFactory.h"

#include <corvUI/Fonts.h>
#include <corvUI/ParameterSetUpdater.h>
#include <corvUI/core/ComponentManager.h>
#include <corvUI/core/ComponentSerializer.h>
#include <corvUI/core/ParameterSets.h>
#include <corvUI/internal/ButtonLookAndFeels.h>
#include <corvUI/internal/DrawableButton.h>
#include <corvUI/internal/TextToggleLookAndFeels.h>
#include <corvUI/internal/ToggleButtons.h>
#include <corvUI/widgets/ComboBox.h>
#include <corvUI/widgets/DimmerComponent.h>
#include <corvUI/widgets/DropDownMenu.h>
#include <corvUI/widgets/Knob.h>
#include <corvUI/widgets/Label.h>
#include <corvUI/widgets/LinearSlider.h>
#include <corvUI/widgets/Meter.h>
#include <corvUI/widgets/Panel.h>
#include <corvUI/widgets/Pictures.h>
#include <corvUI/widgets/RotarySlider.h>
#include <corvUI/widgets/SeparatorComponent.h>
#include <corvUI/widgets/TextButton.h>
#include <corvUI/widgets/TextField.h>
#include <corvUI/widgets/TrianglePad.h>
#include <corvUI/widgets/ValueField.h>

#include "TextToggleFont.h"

#include <stdexcept>
#include <unordered_map>

namespace corvx::corvUI {
namespace {

using Creator = std::unique_ptr<juce::Component> (*)(const std::any& parameterSet);

// Serves widgets that are built without arguments. The unused parameter keeps the signature equal
// to Creator, so these functions fit in the same table, and a holder that is empty or of another
// kind does no harm.
template <typename Widget>
std::unique_ptr<juce::Component> createPlain(const std::any& /*parameterSet*/) {
  return std::make_unique<Widget>();
}

// std::any_cast of the reference throws std::bad_any_cast for an empty holder
// or another kind, before the widget is made.
template <typename Widget, typename Set>
std::unique_ptr<juce::Component> createFromSet(const std::any& parameterSet) {
  // The cast yields a reference into the holder, not a copy, so the holder has to live until the
  // constructor returns.
  return std::make_unique<Widget>(std::any_cast<const Set&>(parameterSet));
}

// The toggle types differ only in their LookAndFeel argument. The font starts as Heebo Medium and
// takes the set's height; a NaN height becomes the default height of TextToggleParameterSet.
template <typename LookAndFeel>
std::unique_ptr<juce::Component> createTextToggle(const std::any& parameterSet) {
  const auto& set = std::any_cast<const TextToggleParameterSet&>(parameterSet);
  return std::make_unique<internal::TextToggle<LookAndFeel>>(juce::String(set.buttonOnText),
                                                             juce::String(set.buttonOffText),
                                                             detail::textToggleFont(heeboMediumTypeface(), set));
}

// The constructor wants a string ahead of the set, which createFromSet does not pass, hence a
// creator of its own. The cast still throws std::bad_any_cast for a wrong holder.
std::unique_ptr<juce::Component> createTextButton(const std::any& parameterSet) {
  return std::make_unique<TextButton>(juce::String(), std::any_cast<const TextButtonParameterSet&>(parameterSet));
}

std::unique_ptr<juce::Component> createTextField(const std::any& parameterSet) {
  return std::make_unique<TextField>(juce::String(), 0, std::any_cast<const TextFieldParameterSet&>(parameterSet));
}

std::unique_ptr<juce::Component> createRotarySlider(const std::any& /*parameterSet*/) {
  return std::make_unique<RotarySlider>(juce::String());
}

// No set is read, so the font is fixed here and a layout cannot change it through its parameters.
std::unique_ptr<juce::Component> createComboBox(const std::any& /*parameterSet*/) {
  return std::make_unique<ComboBox>(juce::String(), heeboMediumTypeface());
}

// The flag is a template argument because a table entry is a bare function pointer with no room
// for a captured value. Each value of micro gives a function of its own.
template <bool micro>
std::unique_ptr<juce::Component> createTrianglePad(const std::any& /*parameterSet*/) {
  return std::make_unique<TrianglePad>(micro);
}

// Built once, on the first call, and only read afterwards. Names match exactly, including case. A
// new type needs an entry here, and the set named in it must be the type the description holds:
// "Knob" takes a KnobParameterSet and throws for a SliderParameterSet.
const std::unordered_map<std::string, Creator>& creators() {
  static const std::unordered_map<std::string, Creator> table{
      {"TextButton", createTextButton},
      {"Label", createFromSet<Label, LabelParameterSet>},
      {"Separator", createPlain<SeparatorComponent>},
      {"CogButton", createPlain<internal::DrawableButton<internal::CogButtonLookAndFeel>>},
      {"CrossButton", createPlain<internal::DrawableButton<internal::CrossButtonLookAndFeel>>},
      {"MusicNoteButton", createPlain<internal::DrawableButton<internal::MusicNoteButtonLookAndFeel>>},
      {"LeftArrowButton", createPlain<internal::DrawableButton<internal::LeftArrowButtonLookAndFeel>>},
      {"RightArrowButton", createPlain<internal::DrawableButton<internal::RightArrowButtonLookAndFeel>>},
      {"IconLinkButton", createPlain<internal::DrawableButton<internal::IconLinkButtonLookAndFeel>>},
      {"DimmerComponent", createPlain<DimmerComponent>},
      {"TextField", createTextField},
      {"RotarySlider", createRotarySlider},
      {"ComboBox", createComboBox},
      {"DropDownMenu", createFromSet<DropDownMenu, DropDownMenuParameterSet>},
      {"TextToggle", createTextToggle<internal::TextToggleLookAndFeel>},
      {"OutlinedTextToggle", createTextToggle<internal::OutlineTextButtonLookAndFeel>},
      {"VisualizerToggle", createTextToggle<internal::VisualizerToggleLookAndFeel>},
      {"DisclosureTriangle", createPlain<internal::ToggleButton<internal::DisclosureTriangleLookAndFeel>>},
      {"CheckBox", createPlain<internal::ToggleButton<internal::CheckBoxLookAndFeel>>},
      {"PowerToggle", createPlain<internal::ToggleButton<internal::PowerButtonLookAndFeel>>},
      {"Knob", createFromSet<Knob, KnobParameterSet>},
      {"LinearSlider", createFromSet<LinearSlider, SliderParameterSet>},
      {"Panel", createFromSet<Panel, PanelParameterSet>},
      {"TrianglePad", createTrianglePad<false>},
      {"TrianglePadMicro", createTrianglePad<true>},
      {"Meter", createFromSet<Meter, MeterParameterSet>},
      {"ValueField", createFromSet<ValueField, ValueFieldParameterSet>},
      {"LowShelfFilterIcon", createPlain<LowShelfFilterIcon>},
      {"BellFilterIcon", createPlain<BellFilterIcon>},
      {"HighShelfFilterIcon", createPlain<HighShelfFilterIcon>},
      {"CorvaneTextLogo", createPlain<CorvaneTextLogo>},
      {"CorvanePictureLogo", createPlain<CorvanePictureLogo>},
      {"VelmoraLogo", createPlain<VelmoraLogo>},
      {"VelmoraMicroLogo", createPlain<VelmoraMicroLogo>},
      {"OrvoLogo", createPlain<OrvoLogo>},
  };
  return table;
}

}  // namespace

std::unique_ptr<core::IComponentManager> ComponentFactory::createComponentManager(const std::string& layoutText) {
  auto manager = std::make_unique<core::ComponentManager>();
  // The temporary serializer fills the manager and is gone before the return. If read throws, the
  // unique_ptr frees the partly filled manager and the exception reaches the caller as it is.
  ComponentSerializer(*manager).read(layoutText);
  return manager;
}

std::unique_ptr<juce::Component> ComponentFactory::createComponent(const core::ComponentDescription& description) {
  // An unknown name or a wrong set throws here, before there is a widget to place. The creators
  // return the result of make_unique, so the pointer is not null below.
  auto component = createComponentByType(description.typeName, description.parameterSet);
  const auto& bounds = description.bounds;
  component->setBounds(bounds.x, bounds.y, bounds.width, bounds.height);
  // The uuid identifies the widget; the description's name is not passed on to it.
  component->setComponentID(juce::String(description.uuid));
  component->setVisible(description.isVisible);
  return component;
}

std::unique_ptr<IParameterSetUpdater> ComponentFactory::createParameterSetUpdater() {
  return std::make_unique<ParameterSetUpdater>();
}

// Fails in two distinct ways: std::runtime_error for a name that is not in the table, and
// std::bad_any_cast from the creator when the name is known but the set does not fit.
std::unique_ptr<juce::Component> ComponentFactory::createComponentByType(const std::string& typeName,
                                                                         const std::any& parameterSet) {
  const auto& table = creators();
  const auto creator = table.find(typeName);
  if (creator == table.end()) throw std::runtime_error("ComponentFactory: unknown type");
  return creator->second(parameterSet);
}

}  // namespace corvx::corvUI
