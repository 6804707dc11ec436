/*
 * These tests read the two embedded layout documents, the main editor and the warning overlay, and
 * hold them against values written out by hand. Small builder functions produce the expected
 * parameter sets, two tables combine them with names, types and bounds, and expectComponents
 * compares a table with what was read, position by position. The remaining tests look at geometry,
 * the text written back, the names the editor binds and the form of the uuids. Each test reads its
 * own layout, so none depends on another having run. A deliberate change to a layout has to be
 * made in the tables too.
 */
#include "kestrel/editor/EmbeddedLayouts.h"
#include "kestrel/editor/MainComponent.h"

#include <corvUI/ComponentFactory.h>
#include <corvUI/Fonts.h>
#include <corvUI/core/ComponentManager.h>
#include <corvUI/core/ComponentSerializer.h>
#include <corvUI/core/ParameterSets.h>

#include <gtest/gtest.h>

#include <any>
#include <cstddef>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace corvx::corvUI;
using core::Bounds;
using core::ComponentDescription;
using corvx::kestrel::collapsedTopPanelHeight;
using corvx::kestrel::MainComponent;
using corvx::kestrel::visualizerCollapseHeight;
using juce::Colour;

// The editor reads its layouts exactly this way.
std::unique_ptr<core::IComponentManager> readMainLayout() {
  // The caller owns the manager that comes back, and tests keep it in a local for as long as they
  // use references into it.
  return ComponentFactory().createComponentManager(corvx::kestrel::mainLayoutText());
}

std::unique_ptr<core::IComponentManager> readOverlayLayout() {
  return ComponentFactory().createComponentManager(corvx::kestrel::warningOverlayLayoutText());
}

// Works on a copy, because the set is taken by value, and returns it, so calls can be nested to
// change several fields. In with(knob(), &KnobParameterSet::segmentCount, 5) only segmentCount
// differs from the shared knob. Value is a separate template parameter from Field, so an argument
// of a slightly different type still deduces and is then cast to the field's type.
template <typename Set, typename Field, typename Value>
Set with(Set set, Field Set::*field, Value value) {
  set.*field = static_cast<Field>(value);
  return set;
}

// Colours are given as 0xAARRGGBB: 0xff1c202d is fully opaque with red 1c, green 20 and blue 2d.
// Fields not assigned here keep what the set gives them by default, as in the other builders
// below.
PanelParameterSet panel(juce::uint32 color1, juce::uint32 color2, float cornerSize) {
  PanelParameterSet set;
  set.color1 = Colour(color1);
  set.color2 = Colour(color2);
  set.gradientType = 0;
  set.cornerSize = cornerSize;
  return set;
}

// The knobs share one appearance; rows change single fields of it.
KnobParameterSet knob() {
  // Changing a value here changes the expectation for every knob row that does not override that
  // field through with().
  KnobParameterSet set;
  set.fontBodyHeight = 9.0f;
  set.decimalCount = 0;
  set.fillbarThickness = 3.0f;
  set.backgroundColor = Colour(0xff0e0e0f);
  set.color1 = Colour(0xff057eb7);
  set.color2 = Colour(0xff0bbdb5);
  set.showKiloUnits = false;
  set.numberOfDigits = 3;
  set.segmentCount = 1;
  return set;
}

// The five slider rows start from this set; the second one overrides fillbarThickness with 2.0.
SliderParameterSet slider() {
  SliderParameterSet set;
  set.fontBodyHeight = 8.0f;
  set.decimalCount = 0;
  set.fillbarThickness = 1.5f;
  set.color1 = Colour(0xff057eb7);
  set.color2 = Colour(0xff0bbdb5);
  return set;
}

// Takes separate text colours for the normal, hovered and clicked states. Font and alignment are
// given by name and resolved through findFont and findTextAlignment, so the comparison is between
// resolved values and not between names.
LabelParameterSet label(const std::string& text, juce::uint32 colour, juce::uint32 hoverColour,
                        juce::uint32 clickColour, const std::string& font, float fontBodyHeight,
                        const std::string& alignment) {
  LabelParameterSet set;
  set.text = text;
  set.textColor = Colour(colour);
  set.hoverStateTextColor = Colour(hoverColour);
  set.clickStateTextColor = Colour(clickColour);
  set.font = findFont(font);
  set.fontBodyHeight = fontBodyHeight;
  set.textAlignment = findTextAlignment(alignment);
  return set;
}

// Passing one colour three times means the text looks the same when hovered or clicked; caption
// and harmonicNumber do likewise. Of the labels in the tables, only updateAvailableLabel has three
// different colours.
LabelParameterSet sectionTitle(const std::string& text) {
  return label(text, 0xffffffff, 0xffffffff, 0xffffffff, "Heebo Regular", 11.0f, "Center");
}

LabelParameterSet caption(const std::string& text) {
  return label(text, 0xff929292, 0xff929292, 0xff929292, "Heebo Light", 9.0f, "Center");
}

// Differs from caption in its white text and left alignment, with the same font and height.
LabelParameterSet harmonicNumber(const std::string& text) {
  return label(text, 0xffffffff, 0xffffffff, 0xffffffff, "Heebo Light", 9.0f, "Left");
}

TextToggleParameterSet toggle() {
  TextToggleParameterSet set;
  set.buttonOnText = "ON";
  set.buttonOffText = "OFF";
  set.fontBodyHeight = 9.0f;
  return set;
}

MeterParameterSet meter() {
  MeterParameterSet set;
  set.indicatorColor = Colour(0xff00fffe);
  set.color1 = Colour(0xff057eb7);
  set.color2 = Colour(0xff0bbdb5);
  return set;
}

// The three border colours share alpha cc, which is 204 of 255 or about 80 percent, while the
// other colours here are opaque.
DropDownMenuParameterSet sizeMenu() {
  DropDownMenuParameterSet set;
  set.fontBodyHeight = 9.0f;
  set.borderThickness = 0.0f;
  set.fontColor = Colour(0xffc3c8c3);
  set.hoverStateHeaderFontColor = Colour(0xffffffff);
  set.clickStateHeaderFontColor = Colour(0xffadadad);
  set.arrowColor = Colour(0xffd6d6d6);
  set.hoverStateArrowColor = Colour(0xffffffff);
  set.clickStateArrowColor = Colour(0xffadadad);
  set.borderColor = Colour(0xcc101012);
  set.hoverStateHeaderBorderColor = Colour(0xcc101012);
  set.clickStateHeaderBorderColor = Colour(0xcc101012);
  set.backgroundColor = Colour(0xff000000);
  set.selectionBackgroundColor = Colour(0xff2d9199);
  return set;
}

// Each entry is one line of the overlay text, and an empty entry is a blank line. Neighbouring
// literals without a comma between them join into one entry, so there are seven entries here. A
// lost or added comma would change that number and with it the line count the text test expects.
// The two spaces after "2." are part of the compared text.
const std::vector<std::string> overlayExplanation{
    "An error has occurred. The output of this plugin was muted as a result.",
    "One of two things could have caused this:",
    "",
    "1. A sample rate outside of the supported range of 22.05 to 192kHz was used in the context of this plugin. "
    "Please make sure to use one of the supported sample rates to solve this problem.",
    "",
    "2.  A buffer size outside of the supported range of 64 to 2048 was used in the context of this plugin. "
    "Please make sure to use one of the supported buffer sizes to solve the problem.",
    "",
};

// Kept apart from the list because it is the last line and has no newline after it.
const std::string overlayClosingSentence =
    "If the problem persists after changing these settings, please reload the plugin or restart the host.";

TextFieldParameterSet overlayText() {
  TextFieldParameterSet set;
  set.hintText = "";
  // Every explanation line gets a newline, the empty ones included, so seven entries and the
  // closing sentence make eight lines when the text is split again.
  for (const auto& line : overlayExplanation) set.text += line + "\n";
  set.text += overlayClosingSentence;
  set.font = findFont("Heebo Light");
  set.fontBodyHeight = 10.0f;
  set.textAlignment = findTextAlignment("Center");
  set.isReadOnly = true;
  set.isMultiLine = true;
  set.lineSpacing = 1.0f;
  set.showOutline = false;
  set.textColor = Colour(0xffffffff);
  // Six digits: alpha 0, so the field shows the overlay behind it.
  set.backgroundColor = Colour(0x00eaeaea);
  // Hover and click use the same zero alpha as the normal state, so pointing at the field does not
  // bring up a background.
  set.hoverStateBackgroundColor = Colour(0x00eaeaea);
  set.clickStateBackgroundColor = Colour(0x00eaeaea);
  return set;
}

// One row of a table. The parameter set is a std::any because each kind of widget has its own set
// type, and bounds are x, y, width, height within the canvas. The uuid is not part of a row;
// LayoutDocuments checks it separately.
struct ExpectedComponent {
  std::string name;
  std::string typeName;
  bool isVisible;
  Bounds bounds;
  std::any parameterSet;
};

// The rows stand in document order, and that order is part of the expectation. Names cannot serve
// as keys: harmonicsPanel occurs four times and label five times, each time with different bounds
// or contents.
const std::vector<ExpectedComponent>& mainLayout() {
  // A function-local static is built on the first call, so the fonts are looked up while a test
  // runs and not during static initialisation.
  static const std::vector<ExpectedComponent> rows{
      {"harmonicsPanel", "Panel", true, {981, 370, 25, 72}, panel(0xff101011, 0xff101011, 6.0f)},
      {"synthesizerPanel", "Panel", true, {192, 345, 622, 128}, panel(0xff1c202d, 0xff111115, 6.0f)},
      {"analyzerPanel", "Panel", true, {3, 345, 183, 128}, panel(0xff1c202d, 0xff111115, 6.0f)},
      {"outputPanel", "Panel", true, {820, 345, 201, 128}, panel(0xff1c202d, 0xff111115, 6.0f)},
      {"topPanel", "Panel", true, {3, 3, 1018, 336}, panel(0xff1c202d, 0xff111115, 6.0f)},
      {"skipKnob", "Knob", true, {20, 378, 68, 68}, with(knob(), &KnobParameterSet::segmentCount, 5)},
      {"lengthKnob", "Knob", true, {98, 378, 68, 68}, knob()},
      {"cycleKnob", "Knob", true, {384, 378, 68, 68}, knob()},
      {"gateKnob", "Knob", true, {462, 378, 68, 68}, knob()},
      {"thresholdKnob", "Knob", true, {542, 378, 68, 68}, knob()},
      {"boostKnob", "Knob", true, {624, 378, 36, 36}, with(knob(), &KnobParameterSet::fontBodyHeight, 8.0f)},
      {"hpKnob",
       "Knob",
       true,
       {732, 425, 40, 40},
       with(with(knob(), &KnobParameterSet::fontBodyHeight, 7.3f), &KnobParameterSet::showKiloUnits, true)},
      {"lpKnob",
       "Knob",
       true,
       {732, 378, 40, 40},
       with(with(knob(), &KnobParameterSet::fontBodyHeight, 7.3f), &KnobParameterSet::showKiloUnits, true)},
      {"dryWetKnob", "Knob", true, {842, 378, 68, 68}, knob()},
      {"outputKnob", "Knob", true, {922, 410, 36, 36}, with(knob(), &KnobParameterSet::fontBodyHeight, 8.0f)},
      {"harmonicsPanel", "Panel", true, {244, 373, 129, 72}, panel(0xff0e0e0f, 0xff0e0e0f, 3.0f)},
      {"visualizerToggle", "VisualizerToggle", true, {478, 12, 72, 18}, toggle()},
      {"1stLinearSlider", "LinearSlider", true, {250, 377, 120, 15}, slider()},
      {"skipLabel", "Label", true, {20, 451, 68, 10}, caption("SKIP")},
      {"lengthLabel", "Label", true, {98, 451, 68, 10}, caption("MIN. LENGTH")},
      {"harmonicsLabel", "Label", true, {220, 451, 150, 10}, caption("HARMONICS")},
      {"cycleLabel", "Label", true, {384, 451, 68, 10}, caption("DUTY CYCLE")},
      {"gateLabel", "Label", true, {462, 451, 68, 10}, caption("GATE")},
      {"thresholdLabel", "Label", true, {542, 451, 68, 10}, caption("THRESHOLD")},
      {"boostLabel", "Label", true, {624, 418, 36, 10}, caption("BOOST")},
      {"hpLabel", "Label", true, {702, 425, 30, 40}, caption("HP")},
      {"lpLabel", "Label", true, {702, 378, 30, 40}, caption("LP")},
      {"dryWetLabel", "Label", true, {842, 451, 68, 10}, caption("DRY/WET")},
      {"outputLabel", "Label", true, {922, 450, 36, 10}, caption("OUTPUT")},
      {"analyzerLabel", "Label", true, {2, 348, 183, 30}, sectionTitle("ANALYZER")},
      {"synthesizerLabel", "Label", true, {220, 348, 436, 30}, sectionTitle("SYNTHESIZER")},
      {"filterLabel", "Label", true, {702, 348, 100, 30}, sectionTitle("FILTER")},
      {"outputMixLabel", "Label", true, {820, 348, 201, 30}, sectionTitle("OUTPUT MIX")},
      {"harmonicsPanel", "Panel", true, {216, 373, 25, 72}, panel(0xff0e0e0f, 0xff0e0e0f, 3.0f)},
      {"panel", "Panel", true, {0, 473, 1024, 27}, panel(0xff000000, 0xff000000, 0.0f)},
      {"corvaneTextLogo", "CorvaneTextLogo", true, {28, 475, 60, 24}, EmptyParameterSet{}},
      {"corvanePictureLogo", "CorvanePictureLogo", true, {12, 478, 11, 16}, EmptyParameterSet{}},
      {"cogButton", "CogButton", false, {992, 480, 14, 14}, EmptyParameterSet{}},
      {"2ndLinearSlider",
       "LinearSlider",
       true,
       {250, 390, 120, 15},
       with(slider(), &SliderParameterSet::fillbarThickness, 2.0f)},
      {"3rdLinearSlider", "LinearSlider", true, {250, 403, 120, 15}, slider()},
      {"4thLinearSlider", "LinearSlider", true, {250, 415, 120, 15}, slider()},
      {"5thLinearSlider", "LinearSlider", true, {250, 427, 120, 15}, slider()},
      {"harmonicsPanel", "Panel", true, {973, 371, 26, 80}, panel(0xff0e0e0f, 0xff0e0e0f, 3.0f)},
      {"rightMeter", "Meter", true, {984, 371, 14, 80}, meter()},
      {"leftMeter", "Meter", true, {974, 371, 14, 80}, meter()},
      {"meteringPanel1", "Panel", true, {960, 455, 32, 1}, panel(0xff929292, 0xff929292, 0.0f)},
      {"meteringPanel2", "Panel", true, {991, 452, 1, 3}, panel(0xff929292, 0xff929292, 0.0f)},
      {"meteringPanel3", "Panel", true, {981, 452, 1, 3}, panel(0xff929292, 0xff929292, 0.0f)},
      {"dividerPanel", "Panel", true, {684, 358, 2, 100}, panel(0xff0e0e0f, 0xff0e0e0f, 2.0f)},
      {"orvoLogo", "OrvoLogo", true, {12, 12, 69, 24}, EmptyParameterSet{}},
      {"updateAvailableLabel",
       "Label",
       false,
       {80, 12, 150, 24},
       label("A new version is available", 0xff00fffe, 0xff8cfffe, 0xff00cccb, "Heebo Regular", 12.0f, "Left")},
      {"uiSizeDropDownMenu", "DropDownMenu", true, {960, 480, 45, 13}, sizeMenu()},
      {"label", "Label", true, {217, 378, 23, 12}, harmonicNumber("1st")},
      {"label", "Label", true, {217, 430, 23, 12}, harmonicNumber("5th")},
      {"label", "Label", true, {217, 391, 23, 12}, harmonicNumber("2nd")},
      {"label", "Label", true, {217, 404, 23, 12}, harmonicNumber("3rd")},
      {"label", "Label", true, {217, 417, 23, 12}, harmonicNumber("4th")},
      {"versionNumberLabel",
       "Label",
       true,
       {12, 33, 100, 12},
       label("Version Number", 0xffffffff, 0xffffffff, 0xffffffff, "Heebo Regular", 10.0f, "Left")},
  };
  return rows;
}

// Built on first use like mainLayout, which also means that overlayExplanation and
// overlayClosingSentence are initialised before overlayText reads them.
const std::vector<ExpectedComponent>& overlayLayout() {
  static const std::vector<ExpectedComponent> rows{
      {"dividerPanel", "Panel", true, {348, 146, 324, 1}, panel(0xffd8d8d8, 0xffd8d8d8, 0.0f)},
      {"headlineLabel2",
       "Label",
       true,
       {344, 118, 336, 16},
       label("Something went wrong", 0xffd8d8d8, 0xffd8d8d8, 0xffd8d8d8, "Heebo Light", 16.0f, "Center")},
      {"textField", "TextField", true, {344, 156, 336, 230}, overlayText()},
  };
  return rows;
}

// True only if both values hold exactly a Set and the two compare equal. The pointer form of
// any_cast returns null for another type or an empty any instead of throwing, which lets the
// caller try one type after another.
template <typename Set>
bool holdsEqual(const std::any& actual, const std::any& expected) {
  const auto* a = std::any_cast<Set>(&actual);
  const auto* e = std::any_cast<Set>(&expected);
  return a != nullptr && e != nullptr && *a == *e;
}

// std::any has no comparison of its own, so the candidate types are tried in turn. Two sets of
// different types fail all of them. A set type absent from this list compares as different even
// when its values agree, so a widget with a new set type needs an entry here.
bool sameParameterSet(const std::any& actual, const std::any& expected) {
  return holdsEqual<PanelParameterSet>(actual, expected) || holdsEqual<KnobParameterSet>(actual, expected) ||
         holdsEqual<SliderParameterSet>(actual, expected) || holdsEqual<LabelParameterSet>(actual, expected) ||
         holdsEqual<TextToggleParameterSet>(actual, expected) || holdsEqual<MeterParameterSet>(actual, expected) ||
         holdsEqual<DropDownMenuParameterSet>(actual, expected) ||
         holdsEqual<TextFieldParameterSet>(actual, expected) || holdsEqual<EmptyParameterSet>(actual, expected);
}

// The document's text form of a set, so a mismatch shows which field differs.
std::string describe(const std::any& parameterSet) {
  // Each field goes on a line of its own as key = "value", so the read and the expected text can
  // be compared line by line.
  std::ostringstream out;
  for (const auto& [key, value] : writeParameterSet(parameterSet)) out << "\n  " << key << " = \"" << value << '"';
  return out.str();
}

// The size check is an ASSERT because the loop indexes both lists by the same i. On a mismatch it
// leaves this helper only, not the calling test. Inside the loop EXPECT is used, so one run
// reports every differing field.
void expectComponents(const std::vector<ComponentDescription>& actual, const std::vector<ExpectedComponent>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The position counts from 1 and is given besides the name because several components share a
    // name.
    SCOPED_TRACE("component " + std::to_string(i + 1) + " " + expected[i].name);
    EXPECT_EQ(actual[i].name, expected[i].name);
    EXPECT_EQ(actual[i].typeName, expected[i].typeName);
    EXPECT_EQ(actual[i].isVisible, expected[i].isVisible);
    // The four numbers read are streamed so that a failure shows where the component actually is.
    EXPECT_EQ(actual[i].bounds, expected[i].bounds) << actual[i].bounds.x << ", " << actual[i].bounds.y << ", "
                                                    << actual[i].bounds.width << ", " << actual[i].bounds.height;
    // The sets are compared as a single truth value, which says nothing about the cause, so both
    // are printed field by field on failure.
    EXPECT_TRUE(sameParameterSet(actual[i].parameterSet, expected[i].parameterSet))
        << "read:" << describe(actual[i].parameterSet) << "\nexpected:" << describe(expected[i].parameterSet);
  }
}

// Returns the first component with the name, which matters only for repeated names; the tests here
// look up names that occur once in the tables. The result is a reference, so the layout must stay
// alive while it is used. A missing name throws, which ends the test as failed unless the caller
// expects it.
const ComponentDescription& findComponent(const core::IComponentReader& layout, const std::string& name) {
  for (const auto& description : layout.getComponents())
    if (description.name == name) return description;
  throw std::runtime_error("no component named " + name);
}

// Splits at each newline and keeps empty lines, so n newlines give n + 1 lines: "a\n\nb" becomes
// "a", "" and "b".
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // Adds what follows the last newline. Without any newline that is the whole text, so the result
  // is never empty and back() may be called on it.
  lines.push_back(text.substr(start));
  return lines;
}

// Compares by position, so swapping two components in the document fails here even if nothing else
// about them changed.
TEST(MainLayout, HoldsEveryComponentInDocumentOrder) {
  const auto layout = readMainLayout();
  expectComponents(layout->getComponents(), mainLayout());
}

TEST(MainLayout, CanvasIsOpaqueBlack1024By500) {
  const auto layout = readMainLayout();
  EXPECT_EQ(layout->getCanvas().width, 1024);
  EXPECT_EQ(layout->getCanvas().height, 500);
  // The canvas colour is a string, so the comparison is sensitive to case: this document has
  // capitals, the overlay has small letters.
  EXPECT_EQ(layout->getCanvas().color, "FF000000");
}

// Collecting the names in a set makes their order irrelevant and reports all hidden names together
// in one failure.
TEST(MainLayout, OnlyTheCogButtonAndTheUpdateNoticeAreHidden) {
  const auto layout = readMainLayout();
  std::set<std::string> hidden;
  for (const auto& description : layout->getComponents())
    if (!description.isVisible) hidden.insert(description.name);
  EXPECT_EQ(hidden, (std::set<std::string>{"cogButton", "updateAvailableLabel"}));
}

// A hand edit that leaves the document readable but not in the writer's own
// form (a stray key, a colour in capitals, a float with fewer decimals)
// shows up here.
TEST(MainLayout, IsWrittenBackUnchanged) {
  const auto layout = readMainLayout();
  // The result is compared with the document as one string, so spacing and order count as much as
  // the values.
  EXPECT_EQ(ComponentSerializer(*layout).write("Formwright", "2158"), corvx::kestrel::mainLayoutText());
}

// Pins how the regions meet. The top panel ends at 3 + 336 = 339 and the section row starts at
// 345, a gap of 6, the same as between neighbouring sections (186 to 192 and 814 to 820). The
// sections end at 345 + 128 = 473, exactly where the bottom bar begins.
TEST(MainLayout, RegionsSpanTheirPlaces) {
  const auto layout = readMainLayout();
  const auto top = findComponent(*layout, "topPanel").bounds;
  EXPECT_EQ(top.y, 3);
  EXPECT_EQ(top.y + top.height, 339);
  EXPECT_EQ(top.x + top.width, 1021);

  // The right value is x plus width, the first column past the panel: 3 + 183 = 186 for the
  // analyzer.
  struct Section {
    const char* name;
    int left;
    int right;
  };
  for (const auto& section :
       {Section{"analyzerPanel", 3, 186}, Section{"synthesizerPanel", 192, 814}, Section{"outputPanel", 820, 1021}}) {
    SCOPED_TRACE(section.name);
    const auto bounds = findComponent(*layout, section.name).bounds;
    EXPECT_EQ(bounds.x, section.left);
    EXPECT_EQ(bounds.x + bounds.width, section.right);
    EXPECT_EQ(bounds.y, 345);
    EXPECT_EQ(bounds.y + bounds.height, 473);
  }

  const auto bottomBar = findComponent(*layout, "panel").bounds;
  // The bar has to fill the rest of the canvas without a gap: 473 + 27 = 500, over the full width.
  EXPECT_EQ(bottomBar.y, 473);
  EXPECT_EQ(bottomBar.y + bottomBar.height, layout->getCanvas().height);
  EXPECT_EQ(bottomBar.x, 0);
  EXPECT_EQ(bottomBar.width, layout->getCanvas().width);
}

TEST(MainLayout, WaveformViewFitsInsideTheTopPanel) {
  const auto layout = readMainLayout();
  const auto top = findComponent(*layout, "topPanel").bounds;
  // These coordinates are relative to the top panel and repeat the bounds that the main component
  // test expects of the visualizer, so the two must change together.
  const juce::Rectangle<int> waveformView{10, 40, 998, 288};
  // Only the panel's size is used, with the origin at zero, because the view is placed inside the
  // panel. It reaches 10 + 998 = 1008 of 1018 across and 40 + 288 = 328 of 336 down.
  EXPECT_TRUE(juce::Rectangle<int>(top.width, top.height).contains(waveformView));
}

// Collapsed, everything but the top bar moves up and the top panel shrinks:
// the moved components must then lie between the shrunken top panel and the
// collapsed editor's bottom edge.
TEST(MainLayout, CollapsedLayoutFitsBelowTheTopBar) {
  const auto layout = readMainLayout();
  // Turned into a set of strings for lookup by name in the loop below.
  const std::set<std::string> topBar(MainComponent::topBarComponentIds.begin(),
                                     MainComponent::topBarComponentIds.end());
  // A collapsed height of 205 from a canvas of 500 means visualizerCollapseHeight is 295. Changing
  // the constant or the canvas alone breaks the next expectation.
  const int collapsedHeight = layout->getCanvas().height - visualizerCollapseHeight;
  EXPECT_EQ(collapsedHeight, 205);

  const auto bottomBar = findComponent(*layout, "panel").bounds;
  // 473 - 295 = 178, and adding the bar's 27 gives 205, so the bar still ends at the editor's
  // bottom edge.
  EXPECT_EQ(bottomBar.y - visualizerCollapseHeight, 178);
  EXPECT_EQ(bottomBar.y - visualizerCollapseHeight + bottomBar.height, collapsedHeight);

  // The top panel keeps its y of 3 when it shrinks, so this is the lower edge of the shrunken
  // panel in canvas coordinates.
  const int topBarBottom = findComponent(*layout, "topPanel").bounds.y + collapsedTopPanelHeight;
  for (const auto& description : layout->getComponents()) {
    SCOPED_TRACE(description.name);
    const auto& bounds = description.bounds;
    // The top panel is resized rather than moved, and with its full layout height of 336 it would
    // fail the checks of either branch.
    if (description.name == "topPanel") continue;
    if (topBar.count(description.name) != 0) {
      // Top bar components stay where they are, so their layout position must already fit. The
      // tightest is versionNumberLabel, which ends at 33 + 12 = 45.
      EXPECT_LE(bounds.y + bounds.height, topBarBottom);
    } else {
      // The section panels are the highest of the moved components: 345 - 295 = 50.
      EXPECT_GE(bounds.y - visualizerCollapseHeight, topBarBottom);
      EXPECT_LE(bounds.y - visualizerCollapseHeight + bounds.height, collapsedHeight);
    }
  }
}

// Whatever the editor binds is in the layout, with a widget of the kind its
// binding takes.
TEST(MainLayout, HoldsEveryComponentTheEditorBindsWithTheWidgetItNeeds) {
  const auto layout = readMainLayout();
  for (const char* id : MainComponent::parameterComponentIds) {
    // A bound id that is not in the layout makes findComponent throw and ends the test here, while
    // a wrong widget type is only recorded and the loop goes on.
    const std::string& type = findComponent(*layout, id).typeName;
    EXPECT_TRUE(type == "Knob" || type == "LinearSlider") << id << " is a " << type;
  }
  // Here the throw is caught for each id, so all missing names are reported. No type is demanded
  // of these components.
  for (const char* id : MainComponent::topBarComponentIds) EXPECT_NO_THROW(findComponent(*layout, id)) << id;
}

TEST(OverlayLayout, HoldsItsThreeComponents) {
  const auto layout = readOverlayLayout();
  expectComponents(layout->getComponents(), overlayLayout());
}

TEST(OverlayLayout, CanvasCoversTheMainCanvas) {
  const auto overlay = readOverlayLayout();
  const auto main = readMainLayout();
  EXPECT_EQ(overlay->getCanvas().width, 1024);
  // The overlay is 5 taller than the main canvas, so it reaches past the bottom edge; the last
  // expectation ties the two heights together.
  EXPECT_EQ(overlay->getCanvas().height, 505);
  // The alpha d9 is 217 of 255, about 85 percent, so the editor behind it still shows faintly.
  EXPECT_EQ(overlay->getCanvas().color, "d9101012");
  EXPECT_EQ(overlay->getCanvas().width, main->getCanvas().width);
  EXPECT_EQ(overlay->getCanvas().height, main->getCanvas().height + 5);
}

TEST(OverlayLayout, TextExplainsTheUnsupportedSettingsAndNamesNoAddress) {
  const auto layout = readOverlayLayout();
  // The cast gives null if the component holds another kind of set, and the ASSERT stops the test
  // before the pointer is used. It points into the layout, which lives until the end of the test.
  const auto* text = std::any_cast<TextFieldParameterSet>(&findComponent(*layout, "textField").parameterSet);
  ASSERT_NE(text, nullptr);
  const auto lines = splitLines(text->text);
  // Guards the indexing below, and expects one line more than the explanation has because of the
  // closing sentence.
  ASSERT_EQ(lines.size(), overlayExplanation.size() + 1);
  for (std::size_t i = 0; i < overlayExplanation.size(); ++i)
    EXPECT_EQ(lines[i], overlayExplanation[i]) << "line " << i + 1;
  // Only loose conditions are put on the closing line here; its exact wording is compared through
  // the overlay table.
  const auto& closing = lines.back();
  EXPECT_FALSE(closing.empty());
  for (const char* addressMark : {"@", "://", "www."})
    EXPECT_EQ(closing.find(addressMark), std::string::npos) << addressMark;
}

// Carries a reader function rather than a finished layout, so the document is read inside the test
// and a failure to read it counts against that test.
struct Document {
  const char* name;
  std::unique_ptr<core::IComponentManager> (*read)();
};

// Needs no state of its own; it only gives the tests below their Document parameter.
class LayoutDocuments : public ::testing::TestWithParam<Document> {};

TEST_P(LayoutDocuments, UuidsAreWellFormedAndUnique) {
  const auto layout = GetParam().read();
  // Requires braces and small hexadecimal digits in groups of 8, 4, 4, 4 and 12. regex_match must
  // cover the whole string, so extra characters before or after fail as well.
  const std::regex uuidForm{"\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}"};
  std::set<std::string> seen;
  for (const auto& description : layout->getComponents()) {
    SCOPED_TRACE(description.name);
    EXPECT_TRUE(std::regex_match(description.uuid, uuidForm)) << description.uuid;
    // insert reports false for a value already present. The set belongs to one test run, so
    // uniqueness is checked within a document and not across the two.
    EXPECT_TRUE(seen.insert(description.uuid).second) << description.uuid;
  }
}

// The lambda names each instance after its document, so a failure reads as Design or
// WarningOverlayDesign instead of an index.
INSTANTIATE_TEST_SUITE_P(Embedded, LayoutDocuments,
                         ::testing::Values(Document{"Design", readMainLayout},
                                           Document{"WarningOverlayDesign", readOverlayLayout}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
