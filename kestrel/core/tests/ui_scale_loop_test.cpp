// The loop that settles the editor's scale, wired as processor and editor wire
// it: requested -> UiScaleSynchronizer -> effective -> window presenter ->
// window setSize -> componentResized -> requested ..., with the preference
// synchronizer listening to the request first and writing every step.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fakes/FakeServices.h"
#include "fakes/FakeViews.h"
#include "kestrel/core/Factory.h"
#include "kestrel/core/Preferences.h"
#include "kestrel/core/Presenters.h"
#include "kestrel/core/Synchronizers.h"
#include "kestrel/core/Values.h"

namespace corvx::kestrel::core {
namespace {

using fakes::FakeConstrainedResizeComponent;
using fakes::FakeDropDownMenu;
using fakes::FakePreferenceHandler;
using fakes::FakeScaleComponent;
using fakes::FakeScreenSizeChangeNotifier;

constexpr Size canvasSize{1024, 500};
constexpr int collapseHeight = 295;

// The processor's persisted settings, loaded from an existing preferences file.
struct Processor {
  Processor(float storedScale, bool storedDecision) : settings(factory) {
    handler.exists = true;
    handler.scaleFactor = storedScale;
    handler.visualizerVisibilityDecision = storedDecision;
    preferences = std::make_unique<PreferenceSynchronizer>(settings, handler);
  }

  IFloatValue& requested() { return settings.getScaleFactor(); }
  IBoolValue& decision() { return settings.getVisualizerVisibilityDecision(); }

  kestrel::Factory factory;
  FakePreferenceHandler handler;
  PersistentPropertySet settings;
  std::unique_ptr<PreferenceSynchronizer> preferences;
};

// The editor's binders of the scale over fake views, built in the editor's
// order: the main component's first, then the window's, the two scale
// presenters and last the scale synchronizer. Members go in reverse order,
// binders before what they observe.
struct Editor {
  Editor(Processor& processor, Size screenSize) : screen(screenSize), effective(processor.requested().getValue()) {
    kestrel::Factory factory;
    mainComponentPresenters.push_back(std::make_unique<ScalePresenter>(visualizer, effective));
    auto menuView = std::make_unique<FakeDropDownMenu>();
    menu = menuView.get();
    mainComponentPresenters.push_back(
        factory.createDropDownMenuPresenter(std::move(menuView), processor.requested(), effective));

    presenters.push_back(std::make_unique<ConstrainedResizeComponentPresenter>(
        window, processor.requested(), effective, canvasSize, collapseHeight, processor.decision(), overlay));
    presenters.push_back(std::make_unique<ScalePresenter>(mainComponent, effective));
    presenters.push_back(std::make_unique<ScalePresenter>(corner, effective));
    uiScaleSynchronizer = std::make_unique<UiScaleSynchronizer>(
        screen, processor.requested(), effective, processor.decision(), overlay, canvasSize, collapseHeight);
  }

  FakeScreenSizeChangeNotifier screen;
  FakeConstrainedResizeComponent window;
  kestrel::FloatValue effective;
  kestrel::BoolValue overlay;
  FakeScaleComponent visualizer;
  FakeScaleComponent mainComponent;
  FakeScaleComponent corner;
  FakeDropDownMenu* menu = nullptr;
  std::vector<std::unique_ptr<IPresenter>> mainComponentPresenters;
  std::vector<std::unique_ptr<IPresenter>> presenters;
  std::unique_ptr<ISynchronizer> uiScaleSynchronizer;
};

// Settled: the window has the effective scale's size, every scaled view and
// the menu show it, and request and file agree with it.
void expectSettled(Processor& processor, Editor& editor, float scale, Size windowSize) {
  EXPECT_EQ(editor.effective.getValue(), scale);
  EXPECT_EQ(editor.window.size, windowSize);
  EXPECT_EQ(processor.requested().getValue(), scale);
  EXPECT_EQ(processor.handler.scaleFactor, scale);
  for (const FakeScaleComponent* view : {&editor.visualizer, &editor.mainComponent, &editor.corner}) {
    ASSERT_FALSE(view->scaleCalls.empty());
    EXPECT_EQ(view->scaleCalls.back(), scale);
  }
  EXPECT_EQ(editor.menu->textCalls.back(), std::to_string(static_cast<int>(std::roundf(scale * 100.0f))) + "%");
}

struct OpeningCase {
  Size screen;
  float storedScale;
  bool decision;
  float settledScale;
  Size settledWindow;
  std::vector<float> fileWrites;
};

std::ostream& operator<<(std::ostream& out, const OpeningCase& c) {
  return out << "screen " << c.screen.width << "x" << c.screen.height << ", stored " << c.storedScale << ", decision "
             << c.decision;
}

class OpeningTheEditor : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(OpeningTheEditor, SettlesOnTheLargestScaleThatFitsAndStoresIt) {
  const OpeningCase& c = GetParam();
  Processor processor{c.storedScale, c.decision};
  Editor editor{processor, c.screen};
  expectSettled(processor, editor, c.settledScale, c.settledWindow);
  EXPECT_EQ(processor.handler.scaleFactorWrites, c.fileWrites);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpeningTheEditor,
                         ::testing::Values(
                             // 1536 and then 1280 are not below 1280: two steps down, each stored.
                             OpeningCase{{1280, 720}, 1.5f, true, 1.0f, {1024, 500}, {1.5f, 1.25f, 1.0f}},
                             OpeningCase{{1920, 1040}, 2.0f, true, 1.75f, {1792, 875}, {2.0f, 1.75f}},
                             OpeningCase{{1920, 1040}, 1.5f, true, 1.5f, {1536, 750}, {1.5f}},
                             // Collapsed, the same steps over a height of 205.
                             OpeningCase{{1280, 720}, 1.5f, false, 1.0f, {1024, 205}, {1.5f, 1.25f, 1.0f}},
                             // Nothing fits: the loop ends at 0.5.
                             OpeningCase{{300, 200}, 0.5f, true, 0.5f, {512, 250}, {0.5f}},
                             OpeningCase{{300, 200}, 0.3f, true, 0.5f, {512, 250}, {0.5f, 0.5f}},
                             // A stored scale beyond the steps comes back limited from the window.
                             OpeningCase{{1920, 1040}, 3.0f, true, 1.75f, {1792, 875}, {2.0f, 1.75f}}));

TEST(UiScaleLoop, TurningTheVisualizerOnGrowsTheWindowAtTheSameScaleWhenItFits) {
  Processor processor{1.0f, false};
  Editor editor{processor, {1920, 1040}};
  expectSettled(processor, editor, 1.0f, {1024, 205});
  processor.decision().setValue(true);
  expectSettled(processor, editor, 1.0f, {1024, 500});
  EXPECT_EQ(processor.handler.decisionWrites, std::vector<bool>{true});
}

TEST(UiScaleLoop, ExpandingWhereTheTallerEditorDoesNotFitStepsTheScaleDown) {
  for (const bool byOverlay : {false, true}) {
    SCOPED_TRACE(byOverlay ? "overlay shown" : "visualizer decided");
    Processor processor{1.5f, false};
    Editor editor{processor, {1920, 600}};
    expectSettled(processor, editor, 1.5f, {1536, 308});
    if (byOverlay) {
      editor.overlay.setValue(true);
    } else {
      processor.decision().setValue(true);
    }
    // 750 and 625 are not below 600.
    expectSettled(processor, editor, 1.0f, {1024, 500});
  }
}

TEST(UiScaleLoop, ShrinkingScreenStepsDownAndAGrowingOneKeepsTheScale) {
  Processor processor{1.5f, true};
  Editor editor{processor, {1920, 1040}};
  editor.screen.changeScreenSize({1280, 720});
  expectSettled(processor, editor, 1.0f, {1024, 500});
  editor.screen.changeScreenSize({3840, 2100});
  expectSettled(processor, editor, 1.0f, {1024, 500});
}

TEST(UiScaleLoop, DraggedWindowKeepsAWidthThatFitsAndStepsDownFromOneThatDoesNot) {
  Processor processor{1.0f, true};
  Editor editor{processor, {1920, 1040}};
  editor.window.resizeByUser({1800, 900});
  // 1800 / 1024 fits; the height follows the width.
  expectSettled(processor, editor, 1800.0f / 1024.0f, {1800, 879});
  editor.window.resizeByUser({2048, 1000});
  expectSettled(processor, editor, 1.75f, {1792, 875});
}

TEST(UiScaleLoop, ChosenMenuItemIsAppliedOrSteppedDown) {
  Processor processor{1.0f, true};
  Editor editor{processor, {1920, 1040}};
  editor.menu->selectItem(6);
  expectSettled(processor, editor, 1.75f, {1792, 875});
  editor.menu->selectItem(0);
  expectSettled(processor, editor, 0.5f, {512, 250});
}

TEST(UiScaleLoop, ClosedEditorLeavesTheProcessorsValuesToThePreferencesAlone) {
  Processor processor{1.5f, true};
  { const Editor editor{processor, {1920, 1040}}; }
  processor.handler.scaleFactorWrites.clear();
  processor.requested().setValue(1.25f);
  processor.decision().setValue(false);
  EXPECT_EQ(processor.handler.scaleFactorWrites, std::vector<float>{1.25f});
  EXPECT_EQ(processor.handler.decisionWrites, std::vector<bool>{false});
}

}  // namespace
}  // namespace corvx::kestrel::core
