/*
 * Exercises the component factory with real widgets, checking what it builds by class,
 * look-and-feel, bounds, ID and visibility. One table pairs each type name with a predicate for
 * its widget; it drives the parameterised tests and the layout tests, and a test of its own keeps
 * it equal to the type registry. The describe helpers supply descriptions with default or chosen
 * sets. The layout tests write a document with ComponentSerializer and read it back through the
 * factory. Failures are pinned too: wrong sets, unknown names and documents that cannot be read.
 */
#include <corvUI/ComponentFactory.h>
#include <corvUI/ParameterSetUpdater.h>

#include <corvUI/Fonts.h>
#include <corvUI/core/ComponentManager.h>
#include <corvUI/core/ComponentSerializer.h>
#include <corvUI/core/ComponentTypeHandler.h>
#include <corvUI/core/FileCompatibilityException.h>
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
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace corvx::corvUI {
namespace {

using IsExpectedWidget = std::function<bool(juce::Component&)>;

// The cast also accepts classes derived from Widget, so a match means the component is usable as a
// Widget, not that it is exactly that class.
template <typename Widget>
IsExpectedWidget isA() {
  return [](juce::Component& component) { return dynamic_cast<Widget*>(&component) != nullptr; };
}

// An icon button of the image-fitted style over its own look-and-feel.
template <typename LookAndFeel>
IsExpectedWidget isDrawableButtonOver() {
  return [](juce::Component& component) {
    auto* button = dynamic_cast<internal::DrawableButton<LookAndFeel>*>(&component);
    // The null test has to come first, since the rest dereferences the button. A JUCE component
    // without a look-and-feel of its own reports its parent's or the default one, so the last cast
    // also shows that the button installed its own.
    return button != nullptr && button->getStyle() == juce::DrawableButton::ImageFitted &&
           dynamic_cast<LookAndFeel*>(&button->getLookAndFeel()) != nullptr;
  };
}

template <typename LookAndFeel>
IsExpectedWidget isToggleButtonOver() {
  return [](juce::Component& component) {
    // The class alone would not show that the look-and-feel is in use, so the one the component
    // reports is checked as well.
    return dynamic_cast<internal::ToggleButton<LookAndFeel>*>(&component) != nullptr &&
           dynamic_cast<LookAndFeel*>(&component.getLookAndFeel()) != nullptr;
  };
}

template <typename LookAndFeel>
IsExpectedWidget isTextToggleOver() {
  return [](juce::Component& component) {
    auto* toggle = dynamic_cast<internal::TextToggle<LookAndFeel>*>(&component);
    // The type of the look-and-feel is not enough here: the object in use must be the very one the
    // toggle holds. ParameterSetUpdater changes the held object, and the change would stay
    // invisible if the toggle drew with another.
    return toggle != nullptr && dynamic_cast<LookAndFeel*>(&component.getLookAndFeel()) != nullptr &&
           &component.getLookAndFeel() == toggle->lookAndFeel.get();
  };
}

// The pads differ only in their artwork, whose canvases differ in size.
IsExpectedWidget isTrianglePadWithCanvasWidth(float width) {
  // The width is captured by value because the predicate lives on in the static case table after
  // this call has returned.
  return [width](juce::Component& component) {
    auto* pad = dynamic_cast<TrianglePad*>(&component);
    return pad != nullptr && pad->getPicture().getDrawableBounds().getWidth() == width;
  };
}

// The type name is the key given to the factory and also the suffix of the generated test's name.
// The predicate decides whether the built component is the right widget.
struct TypeCase {
  std::string typeName;
  IsExpectedWidget isExpected;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of TypeCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const TypeCase& typeCase, std::ostream* os) { *os << typeCase.typeName; }

// Built on first use, so it does not matter when GoogleTest asks for the cases. The order counts:
// layoutWithEveryType writes the components in this order, and the layout test compares them by
// index.
const std::vector<TypeCase>& everyType() {
  static const std::vector<TypeCase> cases{
      {"TextButton", isA<TextButton>()},
      {"Label", isA<Label>()},
      {"Separator", isA<SeparatorComponent>()},
      {"CogButton", isDrawableButtonOver<internal::CogButtonLookAndFeel>()},
      {"CrossButton", isDrawableButtonOver<internal::CrossButtonLookAndFeel>()},
      {"MusicNoteButton", isDrawableButtonOver<internal::MusicNoteButtonLookAndFeel>()},
      {"LeftArrowButton", isDrawableButtonOver<internal::LeftArrowButtonLookAndFeel>()},
      {"RightArrowButton", isDrawableButtonOver<internal::RightArrowButtonLookAndFeel>()},
      {"IconLinkButton", isDrawableButtonOver<internal::IconLinkButtonLookAndFeel>()},
      {"DimmerComponent", isA<DimmerComponent>()},
      {"TextField", isA<TextField>()},
      {"RotarySlider", isA<RotarySlider>()},
      {"ComboBox", isA<ComboBox>()},
      {"DropDownMenu", isA<DropDownMenu>()},
      {"TextToggle", isTextToggleOver<internal::TextToggleLookAndFeel>()},
      {"OutlinedTextToggle", isTextToggleOver<internal::OutlineTextButtonLookAndFeel>()},
      {"DisclosureTriangle", isToggleButtonOver<internal::DisclosureTriangleLookAndFeel>()},
      {"CheckBox", isToggleButtonOver<internal::CheckBoxLookAndFeel>()},
      {"VisualizerToggle", isTextToggleOver<internal::VisualizerToggleLookAndFeel>()},
      {"PowerToggle", isToggleButtonOver<internal::PowerButtonLookAndFeel>()},
      {"Knob", isA<Knob>()},
      {"LinearSlider", isA<LinearSlider>()},
      {"Panel", isA<Panel>()},
      {"TrianglePad", isTrianglePadWithCanvasWidth(222.0f)},
      {"TrianglePadMicro", isTrianglePadWithCanvasWidth(228.0f)},
      {"Meter", isA<Meter>()},
      {"ValueField", isA<ValueField>()},
      {"LowShelfFilterIcon", isA<LowShelfFilterIcon>()},
      {"BellFilterIcon", isA<BellFilterIcon>()},
      {"HighShelfFilterIcon", isA<HighShelfFilterIcon>()},
      {"CorvaneTextLogo", isA<CorvaneTextLogo>()},
      {"CorvanePictureLogo", isA<CorvanePictureLogo>()},
      {"VelmoraLogo", isA<VelmoraLogo>()},
      {"VelmoraMicroLogo", isA<VelmoraMicroLogo>()},
      {"OrvoLogo", isA<OrvoLogo>()},
  };
  return cases;
}

// Types registered with EmptyParameterSet are expected to ignore their holder, and the others to
// insist on their own set.
bool needsParameterSet(const std::string& typeName) {
  return ComponentTypeHandler().getParameterSetType(typeName) != typeid(EmptyParameterSet);
}

// The four bounds all differ, so two swapped values would show up in the placement test. The name
// is filled in so that the test can tell that it does not reach the component.
core::ComponentDescription describe(const std::string& typeName, std::any parameterSet) {
  core::ComponentDescription description;
  description.uuid = "{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}";
  description.name = "layoutName";
  description.typeName = typeName;
  description.bounds = {12, 34, 56, 78};
  description.parameterSet = std::move(parameterSet);
  description.isVisible = true;
  return description;
}

// The registry picks the default set, so its kind fits the type and a failure has to come from
// somewhere else.
core::ComponentDescription describeWithDefaults(const std::string& typeName) {
  return describe(typeName, ComponentTypeHandler().createDefaultParameterSet(typeName));
}

// ---- Every type -------------------------------------------------------------------

TEST(ComponentFactoryTypes, CoverEveryTypeOfTheRegistry) {
  std::set<std::string> registered;
  ComponentTypeHandler().forEachType([&](const core::ComponentType& type) { registered.insert(type.name); });
  std::set<std::string> tested;
  for (const auto& typeCase : everyType()) tested.insert(typeCase.typeName);
  // Equality fails both ways: for a registered type without a case here, and for a case whose type
  // is no longer registered. Sets make the order irrelevant.
  EXPECT_EQ(tested, registered);
}

class ComponentFactoryType : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ComponentFactoryType, BuildsItsWidgetPlacedIdentifiedAndShown) {
  const auto component = ComponentFactory().createComponent(describeWithDefaults(GetParam().typeName));
  // Must end the test, because the checks below dereference the pointer.
  ASSERT_NE(component, nullptr);
  EXPECT_TRUE(GetParam().isExpected(*component));
  EXPECT_EQ(component->getBounds(), juce::Rectangle<int>(12, 34, 56, 78));
  EXPECT_EQ(component->getComponentID(), "{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}");
  // The description carries "layoutName", yet the component's own name stays empty.
  EXPECT_EQ(component->getName(), "");
  EXPECT_TRUE(component->isVisible());
}

TEST_P(ComponentFactoryType, HidesItsWidgetWhenTheDescriptionSaysSo) {
  auto description = describeWithDefaults(GetParam().typeName);
  description.isVisible = false;
  EXPECT_FALSE(ComponentFactory().createComponent(description)->isVisible());
}

TEST_P(ComponentFactoryType, NeedsExactlyTheSetOfItsType) {
  const auto& typeName = GetParam().typeName;
  // A set that no type takes.
  const std::any foreign = std::string("KnobParameterSet");
  // A real set of the wrong kind. A KnobParameterSet would be right for the knob, so that type
  // gets a slider set instead; a LinearSlider, in turn, must refuse the knob set.
  const std::any otherKind = typeName == "Knob" ? std::any(SliderParameterSet{}) : std::any(KnobParameterSet{});
  ComponentFactory factory;
  // The holders are, in order, one without a value, one with an EmptyParameterSet, a set of
  // another type and a plain string. The first two differ: only the second has a value.
  for (const auto& holder : {std::any(), std::any(EmptyParameterSet{}), otherKind, foreign}) {
    if (needsParameterSet(typeName)) {
      EXPECT_THROW(factory.createComponent(describe(typeName, holder)), std::bad_any_cast);
    } else {
      // A type that ignores its set must build the same widget from each of these holders, even
      // from the string.
      const auto component = factory.createComponent(describe(typeName, holder));
      EXPECT_TRUE(GetParam().isExpected(*component));
    }
  }
}

// The type names become part of the test names, so they must be unique and made of letters, digits
// or underscores. A name with a blank or a hyphen would be rejected when the tests are registered.
INSTANTIATE_TEST_SUITE_P(Every, ComponentFactoryType, ::testing::ValuesIn(everyType()),
                         [](const auto& info) { return info.param.typeName; });

TEST(ComponentFactory, KnobTakesItsWholeSet) {
  KnobParameterSet set;
  set.decimalCount = 2;
  set.segmentCount = 5;
  set.backgroundColor = juce::Colour(0xff123456);
  const auto component = ComponentFactory().createComponent(describe("Knob", set));
  // The settings are read back from the look-and-feel, where the knob keeps them. The reference
  // cast throws std::bad_cast if the knob uses another look-and-feel, which fails the test.
  auto& lookAndFeel = dynamic_cast<KnobLookAndFeel&>(component->getLookAndFeel());
  EXPECT_EQ(lookAndFeel.decimalCount, 2u);
  EXPECT_EQ(lookAndFeel.getSegmentCount(), 5u);
  EXPECT_EQ(lookAndFeel.getBackgroundColour(), juce::Colour(0xff123456));
}

TEST(ComponentFactory, UnknownTypeNameFails) {
  // These are near misses in case, blanks and spelling. The explicit length 5 keeps the null
  // character in the last name; without it the string would end at the null and become "Knob",
  // which is a known type.
  const std::vector<std::string> typeNames{
      "knob", "Knob ", " Knob", "", "Unknown", "TrianglePadmicro", std::string("Knob\0", 5)};
  for (const auto& typeName : typeNames) {
    try {
      // The set is a proper one for a knob, so the name is the only thing that can be refused.
      ComponentFactory().createComponent(describe(typeName, KnobParameterSet{}));
      ADD_FAILURE() << "no exception for \"" << typeName << "\"";
    } catch (const std::runtime_error& error) {
      // std::runtime_error is a common type, so the text is what ties the exception to the failed
      // lookup.
      EXPECT_EQ(std::string(error.what()), "ComponentFactory: unknown type");
    }
  }
}

// ---- Text toggles -----------------------------------------------------------------

struct TextToggleCase {
  std::string typeName;
  // Takes the look-and-feel and not the component, because the test fetches that object from the
  // toggle itself.
  std::function<bool(const juce::LookAndFeel&)> hasItsLookAndFeel;
};

void PrintTo(const TextToggleCase& toggleCase, std::ostream* os) { *os << toggleCase.typeName; }

// The text toggle counterpart of isA, for a look-and-feel that is only read.
template <typename LookAndFeel>
std::function<bool(const juce::LookAndFeel&)> lookAndFeelIs() {
  return [](const juce::LookAndFeel& lookAndFeel) { return dynamic_cast<const LookAndFeel*>(&lookAndFeel) != nullptr; };
}

class ComponentFactoryTextToggle : public ::testing::TestWithParam<TextToggleCase> {};

TEST_P(ComponentFactoryTextToggle, MakesItsLookAndFeelFromTheTextsAndHeeboMediumAtTheSetsHeight) {
  const auto component = ComponentFactory().createComponent(
      describe(GetParam().typeName, TextToggleParameterSet{"Shown", "Hidden", 12.0f}));
  // Going through the common base spares the test a template argument for each toggle type. A
  // component that is no text toggle throws std::bad_cast here.
  const auto& lookAndFeel = *dynamic_cast<internal::TextToggleBase&>(*component).lookAndFeel;
  EXPECT_TRUE(GetParam().hasItsLookAndFeel(lookAndFeel));
  EXPECT_EQ(lookAndFeel.onText, "Shown");
  EXPECT_EQ(lookAndFeel.offText, "Hidden");
  // The name is found by typeface, so it must survive the change of height that the factory makes.
  EXPECT_EQ(getFontName(lookAndFeel.font), "Heebo Medium");
  // Read in points, the unit of the set's height. JUCE's plain getHeight uses another scale, so 12
  // points would not read as 12 there.
  EXPECT_FLOAT_EQ(lookAndFeel.font.getHeightInPoints(), 12.0f);
}

TEST_P(ComponentFactoryTextToggle, HeightThatIsNotFiniteGivesTheDefaultHeight) {
  // The two values behave differently in comparisons: NaN is neither below nor above a limit,
  // while negative infinity is below every finite height. A simple range check could catch one and
  // miss the other.
  for (const float height : {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()}) {
    const auto component =
        ComponentFactory().createComponent(describe(GetParam().typeName, TextToggleParameterSet{"A", "B", height}));
    // The expected height comes from a default-constructed set, so a change of that default needs
    // no edit here.
    EXPECT_FLOAT_EQ(dynamic_cast<internal::TextToggleBase&>(*component).lookAndFeel->font.getHeightInPoints(),
                    TextToggleParameterSet{}.fontBodyHeight);
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, ComponentFactoryTextToggle,
    ::testing::Values(TextToggleCase{"TextToggle", lookAndFeelIs<internal::TextToggleLookAndFeel>()},
                      TextToggleCase{"OutlinedTextToggle", lookAndFeelIs<internal::OutlineTextButtonLookAndFeel>()},
                      TextToggleCase{"VisualizerToggle", lookAndFeelIs<internal::VisualizerToggleLookAndFeel>()}),
    [](const auto& info) { return info.param.typeName; });

// ---- Layout documents -------------------------------------------------------------

// Every type once, with its default set, at its default size, every third
// one hidden, written by the library's own writer.
std::string layoutWithEveryType() {
  core::ComponentManager manager;
  const ComponentTypeHandler types;
  int index = 0;
  for (const auto& typeCase : everyType()) {
    core::ComponentDescription description;
    // New on each run, so the layout test compares the component's ID with the uuid it read back,
    // not with a constant.
    description.uuid = core::makeComponentUuid();
    description.name = "component" + std::to_string(index);
    description.typeName = typeCase.typeName;
    const auto size = types.getDefaultSize(typeCase.typeName);
    // The position follows the index, so component 4 stands at (4, 8) and two mixed-up entries
    // differ in their bounds.
    description.bounds = {index, 2 * index, size.first, size.second};
    description.parameterSet = types.createDefaultParameterSet(typeCase.typeName);
    // Hides components 0, 3, 6 and so on. The layout test repeats this rule, so the two must
    // change together.
    description.isVisible = index % 3 != 0;
    manager.addComponent(description);
    ++index;
  }
  return ComponentSerializer(manager).write("ORVO", "1.0.0");
}

TEST(ComponentFactoryLayout, BuildsEveryTypeOfALayoutDocument) {
  ComponentFactory factory;
  const auto manager = factory.createComponentManager(layoutWithEveryType());
  const auto& descriptions = manager->getComponents();
  // Must end the test on a mismatch: the loop uses the same index for both lists, and a surplus
  // description would read past the end of the case table.
  ASSERT_EQ(descriptions.size(), everyType().size());

  const ComponentTypeHandler types;
  for (std::size_t i = 0; i < descriptions.size(); ++i) {
    const auto& description = descriptions[i];
    const auto& typeCase = everyType()[i];
    // The document has to keep the order in which the components were added. After a mismatch the
    // checks below would use the predicate of another type.
    ASSERT_EQ(description.typeName, typeCase.typeName);
    const auto component = factory.createComponent(description);
    EXPECT_TRUE(typeCase.isExpected(*component)) << typeCase.typeName;
    const auto index = static_cast<int>(i);
    const auto size = types.getDefaultSize(typeCase.typeName);
    EXPECT_EQ(component->getBounds(), juce::Rectangle<int>(index, 2 * index, size.first, size.second))
        << typeCase.typeName;
    EXPECT_EQ(component->getComponentID(), juce::String(description.uuid)) << typeCase.typeName;
    EXPECT_EQ(component->isVisible(), i % 3 != 0) << typeCase.typeName;
  }
}

// Width and height differ, so a swap would show. The document holds no components, which must read
// back as an empty list and not as an error.
TEST(ComponentFactoryLayout, ReadsTheCanvas) {
  core::ComponentManager source;
  source.setCanvas({320, 240, "FF102030"});
  const auto manager = ComponentFactory().createComponentManager(ComponentSerializer(source).write("ORVO", "1.0.0"));
  EXPECT_EQ(manager->getCanvas().width, 320);
  EXPECT_EQ(manager->getCanvas().height, 240);
  EXPECT_EQ(manager->getCanvas().color, "FF102030");
  EXPECT_TRUE(manager->getComponents().empty());
}

// A small valid document as the starting point for damaged ones, so that the one replaced piece of
// text is the cause of the failure.
std::string layoutWithOneKnob() {
  core::ComponentManager source;
  source.addComponent(describeWithDefaults("Knob"));
  return ComponentSerializer(source).write("ORVO", "1.0.0");
}

// Changes the first occurrence only, in a copy of the text. If the text to replace is not found,
// the check records that and the copy comes back unchanged, so a new spelling in the writer is
// reported at its source. ASSERT_NE cannot be used, as it needs a function that returns void.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(ComponentFactoryLayout, FailureOfTheReadPassesThroughUnchanged) {
  ComponentFactory factory;
  const auto expectFailure = [&](const std::string& text, const std::string& message) {
    // Both handlers make the same check, so the message is what counts and not which of the two
    // exception types carries it.
    try {
      factory.createComponentManager(text);
      ADD_FAILURE() << "no exception for " << text;
    } catch (const core::FileCompatibilityException& error) {
      EXPECT_EQ(std::string(error.what()), message);
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  };
  expectFailure("", "layout text is not well-formed XML");
  expectFailure("<!DOCTYPE x><x/>", "layout text must not contain a DOCTYPE declaration");
  // The unknown type is refused while the document is read, with a message of its own;
  // createComponent and its "unknown type" error are not reached.
  expectFailure(replaced(layoutWithOneKnob(), "typeName=\"Knob\"", "typeName=\"Knobby\""), "no such type");
  // The longer attribute name still contains the old one, but the reader must not take it for
  // segmentCount.
  expectFailure(replaced(layoutWithOneKnob(), "segmentCount=", "segmentCounts="), "File compatibility issue found!");
}

TEST(ComponentFactory, HandsOutParameterSetUpdaters) {
  const ComponentFactory original;
  // Copying from a const factory has to work, and the copy must be usable by itself.
  ComponentFactory copy = original;
  const auto updater = copy.createParameterSetUpdater();
  // The factory returns the interface, so the cast confirms which class stands behind it; it also
  // fails for a null result.
  EXPECT_NE(dynamic_cast<ParameterSetUpdater*>(updater.get()), nullptr);
}

}  // namespace
}  // namespace corvx::corvUI
