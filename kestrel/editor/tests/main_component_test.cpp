/*
 * These tests build the editor's main component around a real plugin processor and check how it
 * lays out its children, reacts to shared values and binds widgets to parameters. The fixture owns
 * the processor, the values and the layout manager, and make() assembles a component from them.
 * Tests then change a value, a parameter or a widget and read the effect on the other side. Most
 * effects are expected at once; the meters and the simulated click need the message loop to run
 * first.
 */
#include "kestrel/editor/MainComponent.h"

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <corvUI/ComponentFactory.h>
#include <corvUI/widgets/Meter.h>
#include <gtest/gtest.h>

#include "kestrel/core/Values.h"
#include "kestrel/editor/EmbeddedLayouts.h"
#include "kestrel/editor/Overlays.h"
#include "kestrel/editor/VisualizerComponent.h"
#include "kestrel/plugin/PluginProcessor.h"
#include "orvo/Version.h"
#include "support/MessageLoop.h"

namespace corvx::kestrel {
namespace {

// Replaces the first occurrence only, and returns the text unchanged if there is none.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Looks among the direct children only. A missing child and one of the wrong type both give null
// from the cast and end in the same exception, so a test never goes on with a bad reference.
template <typename Widget = juce::Component>
Widget& child(juce::Component& parent, const char* id) {
  auto* found = dynamic_cast<Widget*>(parent.findChildWithID(id));
  if (found == nullptr) throw std::logic_error(std::string("no child ") + id);
  return *found;
}

// Searches direct children from back to front and returns null if none has the type.
template <typename Widget>
Widget* firstChildOfType(juce::Component& parent) {
  for (auto* component : parent.getChildren())
    if (auto* widget = dynamic_cast<Widget*>(component)) return widget;
  return nullptr;
}

// Feeds a sine of the given amplitude through the processor, enough blocks
// for its level analysis to follow.
void feed(PluginProcessor& processor, float amplitude) {
  juce::AudioBuffer<float> buffer(2, 512);
  juce::MidiBuffer midi;
  // The phase lives outside the block loop so that the sine runs on smoothly from one block to the
  // next; restarting it would put a jump at each boundary.
  double phase = 0.0;
  for (int block = 0; block < 40; ++block) {
    for (int i = 0; i < buffer.getNumSamples(); ++i) {
      const auto sample = static_cast<float>(amplitude * std::sin(phase));
      // One step of a 220 Hz tone at 48 kHz, the rate the meter test prepares the processor with.
      // The 40 blocks of 512 samples last about 0.43 seconds.
      phase += 2.0 * juce::MathConstants<double>::pi * 220.0 / 48000.0;
      // Every sample is written again for each block because processBlock works in place and
      // leaves its output in the buffer.
      buffer.setSample(0, i, sample);
      buffer.setSample(1, i, sample);
    }
    processor.processBlock(buffer, midi);
  }
}

class MainComponentTest : public ::testing::Test {
 protected:
  // Tests start from the normal state, expanded and supported, and change these values where they
  // need another.
  MainComponentTest() {
    decision.setValue(true);
    processingSupported.setValue(true);
  }

  // The manager is stored in the fixture before the component is built, since the component is
  // handed a reference to it. A second call destroys the manager of the first, so a test should
  // hold only one component at a time.
  std::unique_ptr<MainComponent> make(const std::string& layoutText = mainLayoutText()) {
    componentManager = corvUI::ComponentFactory().createComponentManager(layoutText);
    return std::make_unique<MainComponent>(processor.getParameterState(), processor, decision, *componentManager,
                                           processingSupported, overlayVisible, requested, effective);
  }

  // The visualizer is a child of the top panel, not of the main component, and has no id to search
  // by here, so it is found by its type.
  static VisualizerComponent& visualizerOf(MainComponent& main) {
    auto* visualizer = firstChildOfType<VisualizerComponent>(child(main, "topPanel"));
    if (visualizer == nullptr) throw std::logic_error("no visualizer");
    return *visualizer;
  }

  // A component made in a test is a local there and is destroyed before these members, so the
  // references it was given stay valid throughout its life.
  PluginProcessor processor;
  BoolValue decision;
  BoolValue processingSupported;
  BoolValue overlayVisible;
  FloatValue requested{1.0f};
  FloatValue effective{1.0f};
  std::unique_ptr<corvUI::core::IComponentManager> componentManager;
};

TEST_F(MainComponentTest, PlacesTheLayoutWithTheWaveformAreaInTheTopPanelAndTheOverlayOnTop) {
  const auto main = make();
  EXPECT_EQ(main->getBounds(), juce::Rectangle<int>(0, 0, 1024, 500));
  EXPECT_EQ(child(*main, "skipKnob").getBounds(), juce::Rectangle<int>(20, 378, 68, 68));
  EXPECT_EQ(child(*main, "visualizerToggle").getBounds(), juce::Rectangle<int>(478, 12, 72, 18));
  EXPECT_EQ(child(*main, "topPanel").getBounds(), juce::Rectangle<int>(3, 3, 1018, 336));
  // Child 0 is the one at the back in JUCE, so the top panel is painted behind all its siblings.
  EXPECT_EQ(main->getChildComponent(0), &child(*main, "topPanel"));

  auto& visualizer = visualizerOf(*main);
  EXPECT_EQ(visualizer.getBounds(), juce::Rectangle<int>(10, 40, 998, 288));
  EXPECT_TRUE(visualizer.isVisible());

  // The last child is the one in front, which is where the overlay must be to cover the rest.
  auto* overlay = dynamic_cast<WarningOverlayComponent*>(main->getChildComponent(main->getNumChildComponents() - 1));
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->isVisible());
  EXPECT_FALSE(overlayVisible.getValue());

  // versionNumberLabel is marked visible in the layout, so its being hidden here is the
  // component's doing. The other two are already hidden in the layout.
  for (const char* hidden : {"updateAvailableLabel", "cogButton", "versionNumberLabel"})
    EXPECT_FALSE(child(*main, hidden).isVisible()) << hidden;
  EXPECT_EQ(child<juce::Label>(*main, "versionNumberLabel").getText(), productVersion);
}

TEST_F(MainComponentTest, CollapsesTheWaveformAreaWhileTheDecisionIsOff) {
  const auto main = make();
  auto& skipKnob = child(*main, "skipKnob");
  auto& toggle = child(*main, "visualizerToggle");
  auto& topPanel = child(*main, "topPanel");
  auto& visualizer = visualizerOf(*main);

  decision.setValue(false);
  // Moved up by the collapse height of 295: 378 - 295 = 83.
  EXPECT_EQ(skipKnob.getY(), 83);
  EXPECT_EQ(child(*main, "uiSizeDropDownMenu").getY(), 480 - visualizerCollapseHeight);
  // The panel goes from 336 to 42, which is 294 less, while the rest moves by 295. The gap below
  // it therefore shrinks from 6 to 5.
  EXPECT_EQ(topPanel.getBounds(), juce::Rectangle<int>(3, 3, 1018, 42));
  // The toggle belongs to the top bar and must not move with the rest.
  EXPECT_EQ(toggle.getBounds(), juce::Rectangle<int>(478, 12, 72, 18));
  EXPECT_FALSE(visualizer.isVisible());

  // Expanding again must restore the exact layout positions, so offsets cannot build up over
  // repeated switching.
  decision.setValue(true);
  EXPECT_EQ(skipKnob.getY(), 378);
  EXPECT_EQ(topPanel.getBounds(), juce::Rectangle<int>(3, 3, 1018, 336));
  EXPECT_EQ(toggle.getBounds(), juce::Rectangle<int>(478, 12, 72, 18));
  EXPECT_TRUE(visualizer.isVisible());
}

TEST_F(MainComponentTest, UnsupportedProcessingShowsTheOverlayAndKeepsTheLayoutExpanded) {
  // Both values are set before make(), so this covers the state a component takes on when it is
  // built, not a later change.
  decision.setValue(false);
  processingSupported.setValue(false);
  const auto main = make();
  auto* overlay = dynamic_cast<WarningOverlayComponent*>(main->getChildComponent(main->getNumChildComponents() - 1));
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->isVisible());
  EXPECT_TRUE(overlay->getBounds().contains(main->getLocalBounds()));
  EXPECT_TRUE(overlayVisible.getValue());
  // The visualizer is hidden although the layout is expanded: the knob below stays at 378 even
  // with the decision off.
  EXPECT_FALSE(visualizerOf(*main).isVisible());
  EXPECT_EQ(child(*main, "skipKnob").getY(), 378);

  processingSupported.setValue(true);
  EXPECT_FALSE(overlay->isVisible());
  EXPECT_FALSE(overlayVisible.getValue());
  // Once processing is supported, the decision that was off all along takes effect and the layout
  // collapses.
  EXPECT_EQ(child(*main, "skipKnob").getY(), 83);
}

// The one transcription of which knob or slider drives which parameter; the
// other tests take the binding table as it stands.
TEST(MainComponentBindingTable, GivesEachParameterItsKnobOrSlider) {
  // The pairs stand in the order of parameterDefinitions, and the comparison includes that order.
  const std::vector<std::pair<std::string, std::string>> expected{
      {"skip", "skipKnob"},
      {"min_length", "lengthKnob"},
      {"harmonic1", "1stLinearSlider"},
      {"harmonic2", "2ndLinearSlider"},
      {"harmonic3", "3rdLinearSlider"},
      {"harmonic4", "4thLinearSlider"},
      {"harmonic5", "5thLinearSlider"},
      {"duty_cycle", "cycleKnob"},
      {"threshold", "thresholdKnob"},
      {"boost", "boostKnob"},
      {"gate", "gateKnob"},
      {"highpass", "hpKnob"},
      {"lowpass", "lpKnob"},
      {"dry_wet", "dryWetKnob"},
      {"output_level", "outputKnob"},
  };
  std::vector<std::pair<std::string, std::string>> bindings;
  // The two arrays are parallel: the same row gives a parameter and its widget. Inserting an entry
  // in only one of them would shift all later bindings.
  for (std::size_t row = 0; row < parameterCount; ++row)
    bindings.emplace_back(parameterDefinitions[row].id, MainComponent::parameterComponentIds[row]);
  EXPECT_EQ(bindings, expected);
}

// The length is passed along with the pointer, so the id need not end in a null character.
juce::String parameterIdOf(std::size_t row) {
  const auto& id = parameterDefinitions[row].id;
  return juce::String::fromUTF8(id.data(), static_cast<int>(id.size()));
}

// Adds the parameter through WithParamInterface because MainComponentTest already derives from
// Test; TestWithParam would bring in a second Test base.
class SliderBindingTest : public MainComponentTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(SliderBindingTest, MovesItsParameterAndFollowsIt) {
  const auto main = make();
  auto& slider = child<juce::Slider>(*main, MainComponent::parameterComponentIds[GetParam()]);
  auto* parameter = processor.getParameterState().getParameter(parameterIdOf(GetParam()));
  ASSERT_NE(parameter, nullptr);
  const std::atomic<float>& raw = *processor.getParameterState().getRawParameterValue(parameterIdOf(GetParam()));
  // Relative for large values and absolute below 1: 20000 may differ by 2, while 0.5 may differ by
  // 0.0001.
  const auto tolerance = [](double value) { return 1e-4 * std::max(1.0, std::abs(value)); };

  // The slider works in the parameter's own units, so the normalised 0.8 is converted first.
  // Synchronous notification makes the listeners run before the next line reads the parameter.
  slider.setValue(parameter->convertFrom0to1(0.8f), juce::sendNotificationSync);
  // The wide margin leaves room for ranges that snap to coarse steps; the raw value is then
  // compared closely with the slider.
  EXPECT_NEAR(parameter->getValue(), 0.8f, 0.1f);
  EXPECT_NEAR(raw.load(), slider.getValue(), tolerance(slider.getValue()));

  // The opposite direction: the parameter changes as it would from the host, and the slider has to
  // follow.
  parameter->setValueNotifyingHost(0.2f);
  EXPECT_NEAR(slider.getValue(), raw.load(), tolerance(raw.load()));
  EXPECT_NEAR(parameter->convertTo0to1(static_cast<float>(slider.getValue())), 0.2f, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(AllKnobsAndSliders, SliderBindingTest, ::testing::Range<std::size_t>(0, parameterCount),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           // Test names may hold only letters, digits and underscores, which the
                           // parameter ids satisfy; the skip parameter becomes pskip.
                           return "p" + parameterIdOf(info.param).toStdString();
                         });

TEST_F(MainComponentTest, MetersFollowTheProcessorsLevels) {
  // The processor is prepared and fed before the component exists, so the meters must show the
  // current level as soon as they are built.
  processor.prepareToPlay(48000.0, 512);
  feed(processor, 0.5f);
  const auto main = make();
  auto& left = child<corvUI::Meter>(*main, "leftMeter");
  auto& right = child<corvUI::Meter>(*main, "rightMeter");
  const float loud = processor.getLevel(0).rms;
  // Makes sure there is a real signal, since otherwise the meters could agree with the processor
  // on silence alone.
  ASSERT_GT(loud, -40.0f);
  EXPECT_FLOAT_EQ(left.getLevel(), loud);
  EXPECT_FLOAT_EQ(right.getLevel(), processor.getLevel(1).rms);

  feed(processor, 0.0f);
  const float quiet = processor.getLevel(0).rms;
  // Without a clear drop the wait below could end at once and prove nothing about refreshing.
  ASSERT_LT(quiet, loud - 20.0f);
  // The meters refresh on the next tick of their 33 ms pinger.
  testing::pumpUntil([&] { return left.getLevel() == juce::jlimit(-60.0f, 0.0f, quiet); });
  // The meter's range is taken as -60 to 0, so a level of -90 is expected to read -60. This line
  // decides the result however the wait ended.
  EXPECT_FLOAT_EQ(left.getLevel(), juce::jlimit(-60.0f, 0.0f, quiet));
}

TEST_F(MainComponentTest, ScaleMenuOffersTheStepsAndRequestsThePickedOne) {
  const auto main = make();
  auto& menu = child<juce::ComboBox>(*main, "uiSizeDropDownMenu");
  ASSERT_EQ(menu.getNumItems(), 7);
  const char* texts[] = {"50%", "75%", "100%", "125%", "150%", "175%", "200%"};
  for (int i = 0; i < 7; ++i) {
    // Ids start at 1 because a ComboBox uses 0 for no selection.
    EXPECT_EQ(menu.getItemId(i), i + 1);
    EXPECT_EQ(menu.getItemText(i), texts[i]);
  }
  EXPECT_EQ(menu.getText(), "100%");

  // Id 5 is the item at index 4, 150%, so a scale of 1.5 is requested.
  menu.setSelectedId(5, juce::sendNotificationSync);
  EXPECT_FLOAT_EQ(requested.getValue(), 1.5f);
}

TEST_F(MainComponentTest, VisualizerToggleStartsAtTheDecisionAndFlipsIt) {
  const auto main = make();
  auto& toggle = child<juce::Button>(*main, "visualizerToggle");
  EXPECT_TRUE(toggle.getToggleState());
  // triggerClick only posts a message, so the loop has to run briefly before the decision changes.
  toggle.triggerClick();
  juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
  EXPECT_FALSE(decision.getValue());
  EXPECT_EQ(child(*main, "skipKnob").getY(), 83);
}

TEST_F(MainComponentTest, DrawsAtAScaleKeptWithinItsRange) {
  const auto main = make();
  // Finite scales are limited to 0.5 to 2.0, so 40 becomes 2. NaN and infinity are not limited but
  // fall back to 1, so infinity does not end up at 2.
  const struct {
    float scale;
    float applied;
  } cases[] = {{1.5f, 1.5f},
               {0.5f, 0.5f},
               {2.0f, 2.0f},
               {0.0f, 0.5f},
               {-3.0f, 0.5f},
               {40.0f, 2.0f},
               {std::numeric_limits<float>::quiet_NaN(), 1.0f},
               {std::numeric_limits<float>::infinity(), 1.0f}};
  for (const auto& scaleCase : cases) {
    main->setScale(scaleCase.scale);
    EXPECT_EQ(main->getTransform(), juce::AffineTransform::scale(scaleCase.applied)) << scaleCase.scale;
  }
}

TEST_F(MainComponentTest, RefusesALayoutWithoutAComponentItBinds) {
  // Each row renames one component in the layout text and gives a fragment the error must contain.
  // The quotes in the fragment keep "skipKnob" from matching "skipKnob2".
  const struct {
    const char* from;
    const char* to;
    const char* named;
  } cases[] = {
      {"name=\"skipKnob\"", "name=\"skipKnob2\"", "\"skipKnob\""},
      {"name=\"leftMeter\"", "name=\"leftMeterGone\"", "\"leftMeter\""},
      // The first component with the name wins: a label cannot be the menu.
      {"name=\"skipLabel\"", "name=\"uiSizeDropDownMenu\"", "\"uiSizeDropDownMenu\" is not a combo box"},
  };
  for (const auto& brokenCase : cases) {
    try {
      make(replaced(mainLayoutText(), brokenCase.from, brokenCase.to));
      // Reached only if make() did not throw. An exception that is not a runtime_error passes the
      // handler by and fails the test too.
      ADD_FAILURE() << "accepted " << brokenCase.to;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(brokenCase.named), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace corvx::kestrel
