/*
 * Layout text is read into a ComponentManager, the manager's canvas and components are inspected,
 * and text written from the manager is compared or read again. String builders assemble the
 * documents, so that a case varies one fragment and keeps the rest valid. One full document and
 * one function that checks its model serve as a pair for the round trip, the locale test and the
 * tests of refused text. Failures come at two stages: text refused as a whole leaves the manager
 * as it was, while a bad parameter set surfaces during loading and leaves the components added
 * before it.
 */
#include <corvUI/core/ComponentManager.h>
#include <corvUI/core/ComponentSerializer.h>
#include <corvUI/core/FileCompatibilityException.h>
#include <corvUI/core/ParameterSets.h>

#include <gtest/gtest.h>
#include <orvo/testing/DecimalCommaLocale.h>

#include "RecordingListener.h"

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvx::corvUI {
namespace {

using core::ComponentDescription;
using core::ComponentManager;
using core::FileCompatibilityException;
using core::test_support::RecordingListener;

// Every line gets a CRLF, the last one too, so the expected text ends in a line break just as the
// written text does.
std::string crlfLines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text.append(line).append("\r\n");
  return text;
}

// A document as the writer prints it: a long general element wraps after
// the attribute that passes 60 characters, texts are escaped, an empty set
// is one self-closing element, and the Knob writes its own key order.
const std::string& wholeDocument() {
  // Built on the first call and shared from then on; a change here needs the same change in
  // expectWholeDocumentModel. The wrap counts attributes with their leading space but not the tag:
  // uuid takes 46 characters and name="gainLabel" 17, and 63 passes 60, so typeName moves down.
  // With name="drive" the sum is 59, so typeName still fits and isVisible moves instead. Continued
  // lines are indented by 15, which is 6 spaces plus the length of "<general ".
  static const std::string text = crlfLines({
      R"(<?xml version="1.0" encoding="UTF-8"?>)",
      "",
      "<projectData>",
      "  <meta>",
      R"(    <application name="ORVO" version="1.2.3"/>)",
      "  </meta>",
      "  <canvas>",
      R"(    <size width="486" height="300"/>)",
      R"(    <color color="FF101012"/>)",
      "  </canvas>",
      "  <components>",
      "    <component>",
      R"(      <general uuid="{6edd09d8-61e1-121b-b0c3-c311caf032bc}" name="gainLabel")",
      R"(               typeName="Label" isVisible="1"/>)",
      R"(      <bounds x="10" y="-5" width="100" height="30"/>)",
      "      <parameterSet>",
      R"(        <parameter text="Sample text"/>)",
      R"(        <parameter textColor="ffffffff"/>)",
      R"(        <parameter hoverStateTextColor="ffffffff"/>)",
      R"(        <parameter clickStateTextColor="ffffffff"/>)",
      R"(        <parameter font="Heebo Regular"/>)",
      R"(        <parameter fontBodyHeight="7.300000"/>)",
      R"(        <parameter textAlignment="Right"/>)",
      "      </parameterSet>",
      "    </component>",
      "    <component>",
      R"(      <general uuid="{00000000-0000-0000-0000-00000000000a}" name="separator &amp; &lt;line&gt;")",
      R"(               typeName="Separator" isVisible="0"/>)",
      R"(      <bounds x="0" y="40" width="300" height="10"/>)",
      "      <parameterSet/>",
      "    </component>",
      "    <component>",
      R"(      <general uuid="{0badcafe-0000-4000-8000-123456789abc}" name="drive" typeName="Knob")",
      R"(               isVisible="1"/>)",
      R"(      <bounds x="120" y="50" width="60" height="60"/>)",
      "      <parameterSet>",
      R"(        <parameter fontBodyHeight="16.000000"/>)",
      R"(        <parameter decimalCount="1"/>)",
      R"(        <parameter fillbarThickness="-2.500000"/>)",
      R"(        <parameter backgroundColor="ff101011"/>)",
      R"(        <parameter color1="eaeaea"/>)",
      R"(        <parameter color2="ff0bbdb5"/>)",
      R"(        <parameter showKiloUnits="1"/>)",
      R"(        <parameter numberOfDigits="4294967295"/>)",
      R"(        <parameter segmentCount="1"/>)",
      "      </parameterSet>",
      "    </component>",
      "  </components>",
      "</projectData>",
  });
  return text;
}

// Used after successful reads and also after refused ones, where it proves that the earlier
// content survived. A parameter set of the wrong kind makes the any_cast throw, which fails the
// calling test.
void expectWholeDocumentModel(const ComponentManager& manager) {
  EXPECT_EQ(manager.getCanvas().width, 486);
  EXPECT_EQ(manager.getCanvas().height, 300);
  // The canvas colour is kept as text, so its capitals survive; parameter colours are parsed and
  // come back in lower case.
  EXPECT_EQ(manager.getCanvas().color, "FF101012");

  const auto& components = manager.getComponents();
  // ASSERT leaves this function before the indexing below could run past the end. It does not stop
  // the calling test.
  ASSERT_EQ(components.size(), 3u);

  EXPECT_EQ(components[0].uuid, "{6edd09d8-61e1-121b-b0c3-c311caf032bc}");
  EXPECT_EQ(components[0].name, "gainLabel");
  EXPECT_EQ(components[0].typeName, "Label");
  EXPECT_TRUE(components[0].isVisible);
  EXPECT_EQ(components[0].bounds, (core::Bounds{10, -5, 100, 30}));
  const auto& label = std::any_cast<const LabelParameterSet&>(components[0].parameterSet);
  // 7.3 has no exact binary form, hence the tolerant comparison. The -2.5 further down is exact
  // and can be compared with EXPECT_EQ.
  EXPECT_FLOAT_EQ(label.fontBodyHeight, 7.3f);
  EXPECT_EQ(label.textAlignment.name, "Right");
  EXPECT_EQ(label.text, "Sample text");

  // The document holds &amp;, &lt; and &gt; here; the model must hold the decoded characters, or
  // writing would escape them twice.
  EXPECT_EQ(components[1].name, "separator & <line>");
  EXPECT_FALSE(components[1].isVisible);
  EXPECT_EQ(components[1].parameterSet.type(), typeid(EmptyParameterSet));

  const auto& knob = std::any_cast<const KnobParameterSet&>(components[2].parameterSet);
  EXPECT_EQ(knob.fillbarThickness, -2.5f);
  // Six hex digits leave the alpha at zero. The round trip also needs this, because the value is
  // written back as "eaeaea" without leading zeros.
  EXPECT_EQ(knob.color1, juce::Colour(0x00eaeaea));
  EXPECT_TRUE(knob.showKiloUnits);
  // The largest 32-bit unsigned value: a conversion through a signed 32-bit integer could not hold
  // it.
  EXPECT_EQ(knob.numberOfDigits, 4294967295u);
}

// A minimal layout document around the given components element content.
std::string document(const std::string& components,
                     const std::string& meta = R"(<meta><application name="App" version="9"/></meta>)") {
  // The components text goes in as raw markup, so a caller can pass malformed or unusual elements.
  // An empty meta drops the whole element, which is how the tests get a document without
  // application details.
  return "<projectData>" + meta +
         R"(<canvas><size width="20" height="10"/><color color="FF000000"/></canvas><components>)" + components +
         "</components></projectData>";
}

// The values are inserted without escaping. A document with several components should give each
// its own uuid, because visibility is applied by uuid and the shared default "u" would send it to
// the first one.
std::string component(const std::string& name, const std::string& typeName, const std::string& parameters,
                      const std::string& uuid = "u") {
  return R"(<component><general uuid=")" + uuid + R"(" name=")" + name + R"(" typeName=")" + typeName +
         R"(" isVisible="1"/><bounds x="1" y="2" width="3" height="4"/><parameterSet>)" + parameters +
         "</parameterSet></component>";
}

// With the defaults this is a complete Label set. The height is passed as text so that a case can
// supply "abc", "1e50" or "12.5pt", and withAlignment=false leaves out exactly one required key.
std::string labelParameters(const std::string& fontBodyHeight = "16", bool withAlignment = true) {
  return R"(<parameter text="t"/><parameter textColor="ffffffff"/><parameter hoverStateTextColor="0"/>)"
         R"(<parameter clickStateTextColor="0"/><parameter font="Heebo Regular"/>)"
         R"(<parameter fontBodyHeight=")" +
         fontBodyHeight + R"("/>)" + (withAlignment ? R"(<parameter textAlignment="Center"/>)" : "");
}

TEST(ComponentSerializer, WholeDocumentReadsIntoTheModelAndWritesBackUnchanged) {
  ComponentManager manager;
  ComponentSerializer serializer(manager);
  serializer.read(wholeDocument());
  expectWholeDocumentModel(manager);
  // The application name and version are arguments of write, so they must repeat the values in the
  // document for the texts to match.
  EXPECT_EQ(serializer.write("ORVO", "1.2.3"), wholeDocument());
}

TEST(ComponentSerializer, WrittenModelReadsBackIntoTheSameModel) {
  ComponentManager original;
  original.setCanvas({800, 450, "ff203040"});
  ComponentDescription d;
  d.typeName = "TextField";
  d.name = "field";
  // Both components need their own uuid: the second is hidden, and under a shared uuid its
  // visibility would be applied to the first.
  d.uuid = core::makeComponentUuid();
  d.bounds = {-1, 2, 250, 30};
  d.parameterSet = defaultTextFieldParameterSet();
  d.isVisible = true;
  original.addComponent(d);
  // The description is reused, so the bounds carry over from the first component while the fields
  // assigned below change.
  d.typeName = "Panel";
  d.name = "panel";
  d.uuid = core::makeComponentUuid();
  d.parameterSet = defaultPanelParameterSet();
  d.isVisible = false;
  original.addComponent(d);

  ComponentManager copy;
  // A serializer is only needed for the duration of one call here. The text passes straight from
  // one manager to the other, so anything the writer dropped would show up as a difference below.
  ComponentSerializer(copy).read(ComponentSerializer(original).write("a", "b"));

  EXPECT_EQ(copy.getCanvas().width, 800);
  EXPECT_EQ(copy.getCanvas().height, 450);
  EXPECT_EQ(copy.getCanvas().color, "ff203040");
  ASSERT_EQ(copy.getComponents().size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& a = original.getComponents()[i];
    const auto& b = copy.getComponents()[i];
    EXPECT_EQ(a.uuid, b.uuid);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.typeName, b.typeName);
    EXPECT_EQ(a.bounds, b.bounds);
    EXPECT_EQ(a.isVisible, b.isVisible);
  }
  // Two std::any values cannot be compared directly, so both sides are cast to their concrete set
  // and compared with its own operator==.
  EXPECT_TRUE(std::any_cast<const TextFieldParameterSet&>(copy.getComponents()[0].parameterSet) ==
              std::any_cast<const TextFieldParameterSet&>(original.getComponents()[0].parameterSet));
  EXPECT_TRUE(std::any_cast<const PanelParameterSet&>(copy.getComponents()[1].parameterSet) ==
              std::any_cast<const PanelParameterSet&>(original.getComponents()[1].parameterSet));
}

TEST(ComponentSerializer, WrittenTextHasTheDeclarationEmptyLineCrLfAndAParameterPerField) {
  ComponentManager manager;
  ComponentDescription d;
  d.typeName = "DropDownMenu";
  d.parameterSet = defaultDropDownMenuParameterSet();
  manager.addComponent(d);
  const auto text = ComponentSerializer(manager).write("", "");

  // rfind with position 0 can match only at the very start, so this is a starts-with test that
  // does not search the rest of the text.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<projectData>\r\n  <meta>\r\n", 0), 0u);
  // 16 is the length of the closing tag, 14 characters, plus the CRLF.
  EXPECT_EQ(text.substr(text.size() - 16), "</projectData>\r\n");
  // Looks at the character before each line feed and stops at the first bare one, since one wrong
  // line ending usually means many.
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
    ASSERT_EQ(text[at - 1], '\r') << "bare line feed at " << at;

  std::size_t parameters = 0;
  // The space after the tag name matters: without it "<parameterSet>" would be counted as well.
  for (std::size_t at = text.find("<parameter "); at != std::string::npos; at = text.find("<parameter ", at + 1))
    ++parameters;
  EXPECT_EQ(parameters, writeParameterSet(d.parameterSet).size());
}

TEST(ComponentSerializer, ReadingAndWritingIgnoreADecimalCommaLocale) {
  // The object must outlive both the read and the write. Under a decimal comma, locale-aware
  // functions would print 7.3 as "7,300000" and would stop reading "7.300000" at the point, giving
  // 7. Where no such locale is installed the test is skipped, as it would prove nothing.
  const corvx::testing::DecimalCommaLocale locale;
  if (!locale.isActive()) GTEST_SKIP() << corvx::testing::DecimalCommaLocale::missingMessage;

  ComponentManager manager;
  ComponentSerializer serializer(manager);
  serializer.read(wholeDocument());
  expectWholeDocumentModel(manager);
  EXPECT_EQ(serializer.write("ORVO", "1.2.3"), wholeDocument());
}

TEST(ComponentSerializer, ReadingNotifiesClearCanvasThenEachAdditionWithItsVisibility) {
  ComponentManager manager;
  RecordingListener listener(manager);
  // Registered before the read, so the clearing at its start is recorded too. Separators keep the
  // document short because they need no parameters.
  manager.addListener(&listener);
  ComponentSerializer(manager).read(
      document(component("a", "Separator", "", "1") + component("b", "Separator", "", "2")));

  // Listeners rely on this order: old components go first, then the canvas changes, and each
  // component exists before its visibility is reported. In "componentVisibilityChanged 2 1" the
  // first value is the uuid and the second the visible flag.
  EXPECT_EQ(listener.take(), (std::vector<std::string>{"componentsCleared", "canvasChanged", "componentAdded 1",
                                                       "componentVisibilityChanged 1 1", "componentAdded 2",
                                                       "componentVisibilityChanged 2 1"}));
}

TEST(ComponentSerializer, StructureIsFoundByTagNameWhateverTheRootAndComponentTagsAre) {
  ComponentManager manager;
  // Here the root is "layout", one component is tagged "widget", and the canvas follows the
  // components. The first components element is the one that counts: if the second were read too,
  // its <x/> would be taken as a component. Separator and CogButton also load without a
  // parameterSet element.
  ComponentSerializer(manager).read(
      R"(<layout><components><widget><general name="w" typeName="Separator" isVisible="1"/></widget>)"
      R"(<component><general name="c" typeName="CogButton"/></component></components>)"
      R"(<canvas><size width="30" height="5"/></canvas><components><x/></components></layout>)");

  const auto& components = manager.getComponents();
  ASSERT_EQ(components.size(), 2u);
  EXPECT_EQ(components[0].name, "w");
  EXPECT_EQ(components[1].name, "c");
  // Attributes and elements that are absent read as zero, false or empty text and do not fail.
  EXPECT_EQ(components[1].bounds, (core::Bounds{0, 0, 0, 0}));
  EXPECT_FALSE(components[1].isVisible);
  EXPECT_EQ(manager.getCanvas().width, 30);
  EXPECT_EQ(manager.getCanvas().height, 5);
  EXPECT_EQ(manager.getCanvas().color, "");
}

TEST(ComponentSerializer, IntegersAndBooleansReadAsJuceConvertsThem) {
  struct Case {
    const char* text;
    std::int32_t integer;
    bool boolean;
  };
  // An integer is the leading number after any spaces, or 0 when there is none. A boolean is true
  // when that integer is not 0, or when the trimmed text is "true" or "yes" in any case. So "12.7"
  // gives 12 and true, while " YES " gives 0 and true.
  const Case cases[] = {{"12.7", 12, true}, {"600px", 600, true}, {" -5", -5, true}, {"7", 7, true},
                        {"0", 0, false},    {"", 0, false},       {"abc", 0, false}, {"true", 0, true},
                        {" YES ", 0, true}, {"no", 0, false},     {" 1 ", 1, true},  {"false", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ComponentManager manager;
    // Copied into a std::string because the concatenation below needs one. The same text feeds
    // isVisible and the x bound, so one row checks both conversions.
    const std::string value = c.text;
    ComponentSerializer(manager).read(document(R"(<component><general uuid="u" typeName="Separator" isVisible=")" +
                                               value + R"("/><bounds x=")" + value + R"("/></component>)"));
    ASSERT_EQ(manager.getComponents().size(), 1u);
    EXPECT_EQ(manager.getComponents()[0].bounds.x, c.integer);
    EXPECT_EQ(manager.getComponents()[0].isVisible, c.boolean);
  }
}

TEST(ComponentSerializer, TheFirstOfARepeatedKeyAndTheFirstAttributeOfAParameterCount) {
  ComponentManager manager;
  // Of the first parameter only indicatorColor counts, so its color2 of 09 is ignored and the 04
  // from the later element applies. The second indicatorColor loses to the first. The tag name
  // does not matter, as "other" shows, and a parameter without attributes is passed over.
  ComponentSerializer(manager).read(document(
      component("m", "Meter",
                R"(<parameter indicatorColor="ff000001" color2="ff000009"/><parameter indicatorColor="ff000002"/>)"
                R"(<parameter color1="ff000003"/><other color2="ff000004"/><parameter/>)")));

  const auto& meter = std::any_cast<const MeterParameterSet&>(manager.getComponents().at(0).parameterSet);
  EXPECT_EQ(meter.indicatorColor, juce::Colour(0xff000001));
  EXPECT_EQ(meter.color1, juce::Colour(0xff000003));
  EXPECT_EQ(meter.color2, juce::Colour(0xff000004));
}

TEST(ComponentSerializer, ARepeatedUuidTakesItsVisibilityToTheFirstComponentWithIt) {
  ComponentManager manager;
  // Component a is added and shown. Then b is added, and its isVisible="0" is applied by uuid,
  // which finds a first. Both therefore end up hidden, although a asked to be visible.
  ComponentSerializer(manager).read(
      document(component("a", "Separator", "", "same") +
               R"(<component><general uuid="same" name="b" typeName="Separator" isVisible="0"/></component>)"));

  const auto& components = manager.getComponents();
  ASSERT_EQ(components.size(), 2u);
  EXPECT_FALSE(components[0].isVisible);
  EXPECT_FALSE(components[1].isVisible);
}

TEST(ComponentSerializer, OutOfRangeFailuresOfAParameterSetBecomeFileCompatibilityExceptions) {
  // The parameters and meta are the parts that vary. The expected application name is empty when
  // the document has no meta element.
  struct Case {
    const char* label;
    std::string parameters;
    std::string meta;
    const char* applicationName;
  };
  const std::string noMeta;
  // The first two rows lack textAlignment, 1e50 exceeds the largest float of about 3.4e38, and the
  // last row names a font that is not known. The remaining parameters in each row are valid, so a
  // row fails for one reason.
  const Case cases[] = {
      {"missing key", labelParameters("16", false), R"(<meta><application name="App" version="9"/></meta>)", "App"},
      {"missing key without meta", labelParameters("16", false), noMeta, ""},
      {"float out of range", labelParameters("1e50"), R"(<meta><application name="App" version="9"/></meta>)", "App"},
      {"unknown font",
       R"(<parameter text="t"/><parameter textColor="0"/><parameter hoverStateTextColor="0"/>)"
       R"(<parameter clickStateTextColor="0"/><parameter font="Comic"/><parameter fontBodyHeight="1"/>)"
       R"(<parameter textAlignment="Left"/>)",
       R"(<meta><application name="App" version="9"/></meta>)", "App"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ComponentManager manager;
    // The broken component stands between two good ones, so the test can tell that the right one
    // is named and that loading stops there.
    const auto text =
        document(component("first", "Label", labelParameters(), "1") + component("broken", "Label", c.parameters, "2") +
                     component("after", "Label", labelParameters(), "3"),
                 c.meta);
    try {
      ComponentSerializer(manager).read(text);
      ADD_FAILURE() << "expected FileCompatibilityException";
    } catch (const FileCompatibilityException& e) {
      EXPECT_STREQ(e.what(), "File compatibility issue found!");
      EXPECT_EQ(e.applicationName, c.applicationName);
      EXPECT_EQ(e.applicationVersion, c.meta.empty() ? "" : "9");
      EXPECT_EQ(e.componentName, "broken");
      EXPECT_EQ(e.componentTypeName, "Label");
    }
    // Loading is not rolled back: the component added before the failure stays, and the one after
    // it is never reached.
    ASSERT_EQ(manager.getComponents().size(), 1u);
    EXPECT_EQ(manager.getComponents()[0].name, "first");
  }
}

TEST(ComponentSerializer, OtherReadFailuresPassThroughUnchanged) {
  // Handlers are tried in order, so the one for FileCompatibilityException must come before the
  // general one; otherwise a wrongly converted failure could be accepted by the check.
  const auto expectPassedThrough = [](const std::string& text, const auto& check) {
    ComponentManager manager;
    try {
      ComponentSerializer(manager).read(text);
      ADD_FAILURE() << "expected an exception";
    } catch (const FileCompatibilityException&) {
      ADD_FAILURE() << "must not become a FileCompatibilityException";
    } catch (const std::exception& e) {
      check(e);
    }
  };
  // "abc" has no leading number at all, which is a different failure from a number that is out of
  // range, and it keeps its own exception type.
  expectPassedThrough(document(component("x", "Label", labelParameters("abc"))), [](const std::exception& e) {
    EXPECT_NE(dynamic_cast<const std::invalid_argument*>(&e), nullptr) << e.what();
  });
  // The second text has no general element. Its type name is then empty, which fails in the same
  // way as an unknown name.
  for (const auto& text :
       {document(component("x", "NoSuchWidget", "")), document(R"(<component><bounds x="1"/></component>)")}) {
    expectPassedThrough(text, [](const std::exception& e) {
      EXPECT_NE(dynamic_cast<const std::runtime_error*>(&e), nullptr);
      EXPECT_STREQ(e.what(), "no such type");
    });
  }
}

TEST(ComponentSerializer, ANumberWithTrailingTextReadsItsLeadingNumber) {
  ComponentManager manager;
  // Conversion stops at the "p" and keeps 12.5, a value that float holds exactly.
  ComponentSerializer(manager).read(document(component("x", "Label", labelParameters("12.5pt"))));
  EXPECT_EQ(std::any_cast<const LabelParameterSet&>(manager.getComponents().at(0).parameterSet).fontBodyHeight, 12.5f);
}

TEST(ComponentSerializer, WritingASetThatIsNoneOfTheKindsFailsWithUnknownType) {
  // One std::any is empty and the other holds an int. The type name "Label" is valid in both, so
  // the failure comes from what the set holds.
  for (const std::any& parameterSet : {std::any(), std::any(42)}) {
    ComponentManager manager;
    ComponentDescription d;
    d.typeName = "Label";
    d.parameterSet = parameterSet;
    // Adding such a component succeeds, since this call stands outside the try block; the mismatch
    // shows only on writing.
    manager.addComponent(d);
    try {
      ComponentSerializer(manager).write("a", "b");
      ADD_FAILURE() << "expected std::runtime_error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "unknown type");
    }
  }
}

std::string repeated(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// The tags are balanced, so nested(2) gives "<a><a></a></a>" and depth is the only thing under
// test.
std::string nested(int depth) { return repeated("<a>", depth) + repeated("</a>", depth); }

// The label becomes the test's name, so it must be unique and made of letters and digits.
struct HostileCase {
  const char* label;
  std::string text;
  const char* message;
};

// Compared character by character, so a changed message in the serializer needs the same change
// here.
const char* const notWellFormed = "layout text is not well-formed XML";
const char* const tooDeep = "layout text nests elements deeper than 32 levels";

class ComponentSerializerHostileTextTest : public ::testing::TestWithParam<HostileCase> {};

// The manager keeps its content and hears nothing: everything is checked
// before it is cleared.
TEST_P(ComponentSerializerHostileTextTest, FailsWithAClearMessageAndLeavesTheManagerUntouched) {
  ComponentManager manager;
  ComponentSerializer serializer(manager);
  serializer.read(wholeDocument());
  // The listener joins after the first read. Whatever it records can then come only from the
  // refused one.
  RecordingListener listener(manager);
  manager.addListener(&listener);

  try {
    serializer.read(GetParam().text);
    ADD_FAILURE() << "expected std::runtime_error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
  EXPECT_TRUE(listener.take().empty());
  expectWholeDocumentModel(manager);
}

// The depth rows with 40 repeats leave their elements open and still expect the depth message, so
// depth is reported ahead of the missing closing tags. If the closers hidden in comments, CDATA or
// attribute values were counted, the depth would appear to stay near 1. UnknownEntity has 40
// levels after the bad reference yet expects the other message, so that fault is reported first.
// EmbeddedNul passes its length of 9, because a plain literal would end at the NUL and leave a
// valid "<a/>".
INSTANTIATE_TEST_SUITE_P(
    Cases, ComponentSerializerHostileTextTest,
    ::testing::Values(
        HostileCase{"SelfReferencingEntity",
                    "<?xml version=\"1.0\"?>\n<!DOCTYPE p [<!ENTITY e \"&e;&e;\">]>\n<p>&e;</p>",
                    "layout text must not contain a DOCTYPE declaration"},
        HostileCase{"LowerCaseDoctype", "<!doctype p><p/>", "layout text must not contain a DOCTYPE declaration"},
        HostileCase{"TenThousandNestedElements", nested(10000), tooDeep},
        HostileCase{"ThirtyThreeNestedElements", nested(33), tooDeep},
        // Closing tags the parser never sees, hidden from a naive count.
        HostileCase{"ClosersInComments", repeated("<a><!-- </a> -->", 40), tooDeep},
        HostileCase{"ClosersInCdata", "<r>" + repeated("<a><![CDATA[</a>]]>", 40), tooDeep},
        HostileCase{"ClosersInAttributeValues", repeated("<a v=\"</a>\" w='/>'>", 40), tooDeep},
        HostileCase{"SelfClosingInACommentInsideATag", repeated("<a <!-- /> --> >", 40), tooDeep},
        HostileCase{"GapAfterTheAngleBracket", repeated("< a >", 40), tooDeep},
        HostileCase{"Truncated", "<projectData><canvas><size width=\"1\"/>", notWellFormed},
        HostileCase{"AttributeWithoutValue", "<projectData canvas></projectData>", notWellFormed},
        HostileCase{"NotXmlAtAll", "layout", notWellFormed}, HostileCase{"Empty", "", notWellFormed},
        HostileCase{"OnlyAByteOrderMark", "\xEF\xBB\xBF", notWellFormed},
        // The parser reads past the end of its input on this.
        HostileCase{"UnterminatedHexReference", "<a>&#x", notWellFormed},
        // The parser skips to the next ';' of the document on an unknown entity.
        HostileCase{"UnknownEntity", "<a>&x;</a>;" + nested(40), notWellFormed},
        HostileCase{"ReferenceToANonCharacter", "<a>&#0;</a>", notWellFormed},
        // The parser loops for ever on a processing instruction before text.
        HostileCase{"ProcessingInstructionBeforeText", "<a><?p?>x</a>", notWellFormed},
        HostileCase{"InvalidUtf8", "<a n=\"\xC3\"/>", notWellFormed},
        HostileCase{"EmbeddedNul", std::string("<a/>\0<b/>", 9), notWellFormed},
        // JUCE would write it back as a reference that no reader accepts.
        HostileCase{"ControlCharacterInTheCanvasColour",
                    "<projectData><canvas><color color=\"FF\x07\"/></canvas></projectData>", notWellFormed}),
    [](const auto& info) { return std::string(info.param.label); });

// The colour is placed inside a quoted attribute and the general text is a list of attributes.
// Both go in as raw markup, so the callers escape what needs it.
std::string layoutWithTexts(const std::string& colour, const std::string& general) {
  return "<projectData><canvas><size width=\"3\" height=\"4\"/><color color=\"" + colour +
         "\"/></canvas><components><component><general " + general +
         " typeName=\"Separator\" isVisible=\"1\"/></component></components></projectData>";
}

// What reading accepts, writing gives back in a form that reads into the
// same model and writes the same text again.
TEST(ComponentSerializer, EveryAcceptedTextWritesTextThatReadsBackEqual) {
  // The cases cover an ordinary text, whitespace given both directly and as references, characters
  // of several bytes, and a repeated attribute.
  for (const auto& text : {
           layoutWithTexts("FF000000", "uuid=\"u\" name=\"n\""),
           layoutWithTexts("&#9;&#10;&#13; \t\r\n", "uuid=\" lead and trail \" name=\"&quot;'&apos;&lt;&gt;&amp;\""),
           layoutWithTexts("\xC3\xA9\xEF\xBF\xBD&#x1F600;&#xFFFD;\xF4\x8F\xBF\xBF",
                           "uuid=\"&#x10000;\" name=\"\xEF\xBB\xBF\""),
           layoutWithTexts("", "name=\"first\" uuid=\"u\" name=\"second\""),
       }) {
    ComponentManager first;
    ComponentSerializer(first).read(text);
    // The second writing is compared with this text and not with the input, which may spell the
    // same values differently.
    const auto written = ComponentSerializer(first).write("a", "b");

    ComponentManager second;
    // Stops this test if the written text is refused, and prints that text, since the comparisons
    // below would have nothing to compare.
    ASSERT_NO_THROW(ComponentSerializer(second).read(written)) << written;
    EXPECT_EQ(second.getCanvas().color, first.getCanvas().color);
    ASSERT_EQ(second.getComponents().size(), 1u);
    EXPECT_EQ(second.getComponents()[0].uuid, first.getComponents()[0].uuid);
    EXPECT_EQ(second.getComponents()[0].name, first.getComponents()[0].name);
    EXPECT_EQ(ComponentSerializer(second).write("a", "b"), written);
  }

  // The loop compares two models with each other and would pass if both had kept "second". This
  // pins down which value wins. The variable hides the function repeated within this test.
  ComponentManager repeated;
  ComponentSerializer(repeated).read(layoutWithTexts("", "name=\"first\" uuid=\"u\" name=\"second\""));
  EXPECT_EQ(repeated.getComponents().at(0).name, "first");
}

// A model holding a character XML cannot carry is not written: its text
// would not read back.
TEST(ComponentSerializer, WritingRefusesACharacterThatXmlCannotCarry) {
  // The second string starts with a NUL, so its length is given; without it the string would be
  // empty and acceptable. The third is U+FFFE, well-formed UTF-8 for a code point that XML
  // excludes.
  for (const std::string& colour : {std::string("FF\x07"), std::string("\0x", 2), std::string("\xEF\xBF\xBE")}) {
    ComponentManager manager;
    manager.setCanvas({1, 1, colour});
    EXPECT_THROW(ComponentSerializer(manager).write("a", "b"), std::invalid_argument);
  }
}

TEST(ComponentSerializer, ByteOrderMarkCommentsCdataAndEntitiesDoNotStopAValidDocument) {
  // Each piece could mislead a simple scan: a closing tag inside CDATA and another inside a
  // comment, a "/" before &gt; in an attribute value, and a comment and an instruction ahead of
  // the root. The references &#x41; and &#66; give "AB", and &LT; in capitals still means "<".
  const std::string markup =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- a <b> comment --><?tool run?>"
      "<projectData><canvas><size width=\"1\" height='2'/></canvas><components>"
      "<component><![CDATA[</components>]]><general uuid=\"&#x41;&#66;\" name=\"a/&gt;b&amp;&LT;c&apos;\" "
      "typeName=\"Separator\" isVisible='1'/> text &quot; <!-- </component> --></component>"
      "</components></projectData>";
  ComponentManager manager;
  ComponentSerializer(manager).read(markup);
  ASSERT_EQ(manager.getComponents().size(), 1u);
  EXPECT_EQ(manager.getComponents()[0].uuid, "AB");
  EXPECT_EQ(manager.getComponents()[0].name, "a/>b&<c'");
  EXPECT_EQ(manager.getCanvas().height, 2);

  ComponentManager deep;
  // 32 levels is the deepest nesting accepted; the case with 33 above covers the other side of the
  // limit. The text holds no layout elements, which is not an error.
  EXPECT_NO_THROW(ComponentSerializer(deep).read(nested(32)));
}

}  // namespace
}  // namespace corvx::corvUI
