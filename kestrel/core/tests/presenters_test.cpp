// What the presenters do after construction, and the numbers of their rules.
// What each pushes and listens to when built is checked over the factory in
// factory_test.cpp.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "fakes/FakeValues.h"
#include "fakes/FakeViews.h"
#include "kestrel/core/Presenters.h"
#include "kestrel/core/Values.h"

namespace corvx::kestrel::core {
namespace {

using fakes::FakeButton;
using fakes::FakeClickable;
using fakes::FakeConstrainedResizeComponent;
using fakes::FakeDropDownMenu;
using fakes::FakeEnableable;
using fakes::FakePositionable;
using fakes::FakeResizable;
using fakes::FakeScaleComponent;
using fakes::FakeShowable;
using fakes::FakeTextEditor;
using fakes::FakeToggleButton;
using fakes::FakeUrlOpener;
using fakes::RecordingBoolValue;
using fakes::RecordingFloatValue;
using fakes::RecordingStringValue;

// Keeps a raw pointer to a view that is handed over to a presenter.
template <typename View>
std::unique_ptr<View> makeView(View*& raw) {
  // The pointer is set while the presenter's constructor arguments are evaluated. The presenter
  // owns the view, so the pointer dangles once that presenter is destroyed.
  auto view = std::make_unique<View>();
  raw = view.get();
  return view;
}

struct DropDownMenuFixture : ::testing::Test {
  RecordingFloatValue requested{1.0f};
  FakeDropDownMenu* menu = nullptr;

  // The constructor already turns the effective scale into a label, so each test supplies its own.
  // Declare it before the presenter, so that it is destroyed after it. Each call points menu at a
  // new view, and the calls recorded by an earlier one are out of reach.
  std::unique_ptr<DropDownMenuPresenter> build(RecordingFloatValue& effective) {
    return std::make_unique<DropDownMenuPresenter>(makeView(menu), requested, effective);
  }
};

// 0.57f is stored slightly below 0.57, so a hundred times it is about 56.9999993: 56 when
// truncated, 57 when rounded. The product needs more than float precision, because a float product
// would already be 57 and the first label would read 57%.
TEST_F(DropDownMenuFixture, FirstLabelTruncatesAndLaterLabelsRound) {
  RecordingFloatValue effective{0.57f};
  const auto presenter = build(effective);
  ASSERT_EQ(menu->textCalls, std::vector<std::string>{"56%"});

  effective.setValue(0.57f);
  effective.setValue(0.125f);  // 12.5 exactly: halves go away from zero
  effective.setValue(0.996f);  // 99.6 would truncate to 99
  EXPECT_EQ(menu->textCalls, (std::vector<std::string>{"56%", "57%", "13%", "100%"}));
  EXPECT_TRUE(menu->selectedIndexCalls.empty());
}

TEST_F(DropDownMenuFixture, EveryStepReadsTheSameWhenBuiltAndWhenSet) {
  // One label for each entry of uiScaleSteps, in the same order. The loop is bounded by the steps,
  // so a step added there needs a label here, or labels[i] reads past the end. These scales are
  // exact in binary, so truncating and rounding agree: 1.75 gives 175 both ways.
  const std::vector<std::string> labels{"50%", "75%", "100%", "125%", "150%", "175%", "200%"};
  for (std::size_t i = 0; i < uiScaleSteps.size(); ++i) {
    RecordingFloatValue effective{uiScaleSteps[i]};
    const auto presenter = build(effective);
    effective.setValue(uiScaleSteps[i]);
    EXPECT_EQ(menu->textCalls, (std::vector<std::string>{labels[i], labels[i]})) << "step " << i;
  }
}

// Converting NaN or an out-of-range value to an integer is undefined in C++, so these scales must
// be settled before the conversion: NaN becomes 0 and the others stop at the nearest end of long
// long. NaN takes the constructor's path, the other two the notification's.
TEST_F(DropDownMenuFixture, ScalesWithoutAPercentStillGetALabel) {
  RecordingFloatValue effective{std::numeric_limits<float>::quiet_NaN()};
  const auto presenter = build(effective);
  effective.setValue(std::numeric_limits<float>::infinity());
  effective.setValue(-1e30f);
  ASSERT_EQ(menu->textCalls.size(), 3u);
  EXPECT_EQ(menu->textCalls[0], "0%");
  EXPECT_EQ(menu->textCalls[1], std::to_string(std::numeric_limits<long long>::max()) + "%");
  EXPECT_EQ(menu->textCalls[2], std::to_string(std::numeric_limits<long long>::min()) + "%");
}

TEST_F(DropDownMenuFixture, ChosenItemRequestsItsStepAndOtherIndicesAreIgnored) {
  RecordingFloatValue effective{1.0f};
  const auto presenter = build(effective);

  menu->selectItem(3);
  EXPECT_EQ(requested.getValue(), 1.25f);

  for (std::size_t i = 0; i < uiScaleSteps.size(); ++i) {
    menu->selectItem(static_cast<int64_t>(i));
    EXPECT_EQ(requested.getValue(), uiScaleSteps[i]) << "item " << i;
  }
  // Counting writes also catches a stray write of the value already held, which comparing values
  // would miss. With seven steps, 7 is the first index past the end.
  const std::size_t setsBefore = requested.sets.size();
  for (const int64_t index :
       {int64_t{-1}, int64_t{7}, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}) {
    menu->selectItem(index);
  }
  EXPECT_EQ(requested.sets.size(), setsBefore);
  EXPECT_TRUE(effective.sets.empty());
  EXPECT_TRUE(menu->selectedIndexCalls.empty());
}

// The editor window over a base of 1024 x 500 with a collapse of 295.
struct WindowFixture : ::testing::Test {
  FakeConstrainedResizeComponent window{{1024, 500}};
  RecordingFloatValue requested{1.0f};
  RecordingBoolValue decision{false};
  RecordingBoolValue overlay{false};

  // While both flags are false the window is based on a height of 500 - 295 = 205; either flag
  // brings back the full 500.
  std::unique_ptr<ConstrainedResizeComponentPresenter> build(IFloatValue& effective, Size baseSize = {1024, 500}) {
    return std::make_unique<ConstrainedResizeComponentPresenter>(window, requested, effective, baseSize, 295, decision,
                                                                 overlay);
  }
};

// Three inputs, then what the window must have received last. The limits follow the flags but not
// the effective scale, which moves the size alone.
struct SizeRuleCase {
  bool decision;
  bool overlay;
  float effective;
  float aspectRatio;
  Size minimum;
  Size maximum;
  Size size;
};

TEST_F(WindowFixture, SizeRuleFollowsTheFlagsAndTheEffectiveScale) {
  // The limits are half and double the base, with halves rounded up: collapsed, 205 / 2 = 102.5
  // gives 103, and 205 x 2 gives 410.
  const std::vector<SizeRuleCase> cases{
      {false, false, 1.0f, 1024.0f / 205.0f, {512, 103}, {2048, 410}, {1024, 205}},
      {true, false, 1.0f, 2.048f, {512, 250}, {2048, 1000}, {1024, 500}},
      {true, false, 0.75f, 2.048f, {512, 250}, {2048, 1000}, {768, 375}},
      {false, true, 0.75f, 2.048f, {512, 250}, {2048, 1000}, {768, 375}},
      {false, false, 1.5f, 1024.0f / 205.0f, {512, 103}, {2048, 410}, {1536, 308}},  // 307.5 rounds up
  };
  for (const SizeRuleCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "decision " << c.decision << ", overlay " << c.overlay << ", effective "
                                      << c.effective);
    RecordingFloatValue effective{1.0f};
    const auto presenter = build(effective);
    // Reached through notifications, so the handlers run the rule, not only
    // the constructor.
    decision.setValue(c.decision);
    overlay.setValue(c.overlay);
    effective.setValue(c.effective);
    EXPECT_EQ(window.aspectRatioCalls.back(), c.aspectRatio);
    EXPECT_EQ(window.sizeLimitsCalls.back().first, c.minimum);
    EXPECT_EQ(window.sizeLimitsCalls.back().second, c.maximum);
    EXPECT_EQ(window.sizeCalls.back(), c.size);
    // The flags belong to the fixture and outlive the row. Lowering them makes the next presenter
    // start collapsed, so that an expanded row is reached through a notification; otherwise the
    // third row would be built expanded already.
    decision.setValue(false);
    overlay.setValue(false);
  }
}

TEST_F(WindowFixture, ResizedWindowRequestsItsWidthOverTheBaseWidthWithinHalfToDouble) {
  // The height plays no part: 1536 / 1024 is 1.5 even at a height of 1. 3000 / 1024 is about 2.93
  // and is cut to 2, 100 / 1024 is about 0.1 and is raised to 0.5, while 2048 and 512 land exactly
  // on the limits.
  const std::vector<std::pair<Size, float>> cases{
      {{3000, 500}, 2.0f}, {{100, 500}, 0.5f}, {{1536, 1}, 1.5f},
      {{2048, 500}, 2.0f}, {{512, 500}, 0.5f}, {{1280, 9999}, 1.25f},
  };
  RecordingFloatValue effective{1.0f};
  const auto presenter = build(effective);
  for (const auto& [size, expected] : cases) {
    window.resizeByUser(size);
    EXPECT_EQ(requested.getValue(), expected) << size.width << " x " << size.height;
  }
  // Only the scale synchronizer writes the effective scale.
  EXPECT_EQ(effective.sets, std::vector<float>{});
}

TEST_F(WindowFixture, ZeroBaseWidthStillRequestsAScaleWithinLimits) {
  RecordingFloatValue effective{1.0f};
  const auto presenter = build(effective, {0, 500});
  // 0 over 0 is not a number and ends at the lower limit; 100 over 0 is beyond any limit and ends
  // at the upper one.
  window.resizeByUser({0, 0});
  EXPECT_EQ(requested.getValue(), 0.5f);
  window.resizeByUser({100, 100});
  EXPECT_EQ(requested.getValue(), 2.0f);
}

TEST_F(WindowFixture, ScalesBeyondAnyWindowArePinned) {
  RecordingFloatValue effective{std::numeric_limits<float>::quiet_NaN()};
  const auto presenter = build(effective);
  EXPECT_EQ(window.sizeCalls.back(), (Size{0, 0}));
  effective.setValue(1e30f);
  EXPECT_EQ(window.sizeCalls.back(), (Size{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()}));
}

TEST(ScalePresenter, PushesEverySetAlsoOfTheSameScale) {
  FakeScaleComponent view;
  FloatValue value{1.0f};
  const ScalePresenter presenter{view, value};
  value.setValue(1.25f);
  value.setValue(1.25f);
  EXPECT_EQ(view.scaleCalls, (std::vector<float>{1.0f, 1.25f, 1.25f}));
}

TEST(VisualizerTogglePresenter, ClickFlipsVisibilityThenDecisionAndLeavesTheButtonAlone) {
  BoolValue visible;
  visible.setValue(true);
  RecordingBoolValue decision{true};
  // The decision is written second: by then the visibility is already flipped.
  struct : IBoolValue::Listener {
    IBoolValue* visible = nullptr;
    std::vector<bool> visibleWhenDecisionChanged;
    void valueChanged(bool) override { visibleWhenDecisionChanged.push_back(visible->getValue()); }
  } watcher;
  // Set before the watcher is registered, since its callback reads through this pointer without a
  // check.
  watcher.visible = &visible;
  decision.addListener(&watcher);

  FakeToggleButton* toggle = nullptr;
  {
    const VisualizerTogglePresenter presenter{makeView(toggle), visible, decision};
    toggle->click();
    EXPECT_FALSE(visible.getValue());
    EXPECT_FALSE(decision.getValue());
    EXPECT_EQ(watcher.visibleWhenDecisionChanged, std::vector<bool>{false});

    // Raising the decision alone makes the two values differ before the second click. Visibility
    // then goes from false to true and the decision from true to false: each is negated on its
    // own, and neither is copied from the other.
    decision.setValue(true);
    toggle->click();
    EXPECT_TRUE(visible.getValue());
    EXPECT_FALSE(decision.getValue());
    // The single entry dates from construction. Two clicks changed the visibility twice, and
    // neither change was pushed back to the button.
    EXPECT_EQ(toggle->toggleStateCalls, std::vector<bool>{true});
  }
  // The watcher is declared after the decision and so destroyed before it; without this the
  // decision would be left holding a pointer to a dead listener.
  decision.removeListener(&watcher);
}

TEST(MouseHoldPresenter, ValueIsTrueExactlyWhileTheButtonIsHeld) {
  RecordingBoolValue shown{false};
  FakeClickable* logo = nullptr;
  const MouseHoldPresenter presenter{makeView(logo), shown};
  logo->press();
  EXPECT_TRUE(shown.getValue());
  logo->release();
  EXPECT_FALSE(shown.getValue());
  logo->press();
  logo->release();
  EXPECT_EQ(shown.sets, (std::vector<bool>{true, false, true, false}));
}

struct FlagsCase {
  bool decision;
  bool overlay;
  bool expanded;
};

// Both presenters expand when either flag is true, on every change of either.
TEST(FlagDrivenPresenters, ExpandWhenEitherFlagIsTrue) {
  const std::vector<FlagsCase> cases{
      {false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
  const Size expandedSize{1018, 336};
  const Size collapsedSize{1018, 42};
  for (const FlagsCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "decision " << c.decision << ", overlay " << c.overlay);
    BoolValue decision;
    BoolValue overlay;
    FakeResizable* panel = nullptr;
    FakePositionable* knob = nullptr;
    const ComponentResizePresenter resize{makeView(panel), decision, overlay, expandedSize, collapsedSize};
    const ComponentPositionTogglePresenter position{makeView(knob), decision, overlay, 378, 83};
    decision.setValue(c.decision);
    overlay.setValue(c.overlay);
    EXPECT_EQ(panel->sizeCalls.back(), c.expanded ? expandedSize : collapsedSize);
    EXPECT_EQ(knob->yCalls.back(), c.expanded ? 378 : 83);
  }
}

TEST(FlagDrivenPresenters, CollapseAgainWhenTheLastFlagFalls) {
  BoolValue decision;
  BoolValue overlay;
  FakePositionable* knob = nullptr;
  const ComponentPositionTogglePresenter position{makeView(knob), decision, overlay, 378, 83};
  decision.setValue(true);
  overlay.setValue(true);
  decision.setValue(false);
  overlay.setValue(false);
  // One entry from construction and one for each of the four sets, repeated or not. The third 378
  // comes from the decision falling while the overlay still keeps the knob expanded.
  EXPECT_EQ(knob->yCalls, (std::vector<int>{83, 378, 378, 378, 83}));
}

TEST(SimplePresenters, CarryUserInputIntoValuesAndValuesIntoViews) {
  RecordingBoolValue flag{false};
  RecordingStringValue text{""};
  FakeUrlOpener opener;

  FakeButton* visibilityButton = nullptr;
  FakeButton* urlButton = nullptr;
  FakeTextEditor* editor = nullptr;
  FakeEnableable* enableable = nullptr;
  FakeShowable* showable = nullptr;
  // Three presenters share one flag: this one inverts it on a click, and the enablement and
  // visibility presenters pass each change to their views. That is why their lists match the
  // flag's writes, preceded by the false pushed at construction.
  const VisibilityButtonPresenter visibility{makeView(visibilityButton), flag};
  const UrlButtonPresenter url{makeView(urlButton), opener};
  const TextEditorPresenter textEditor{makeView(editor), text};
  const ComponentEnablementPresenter enablement{makeView(enableable), flag};
  const ComponentVisibilityPresenter shown{makeView(showable), flag};

  visibilityButton->click();
  visibilityButton->click();
  visibilityButton->click();
  EXPECT_EQ(flag.sets, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(enableable->enabledCalls, (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(showable->visibleCalls, (std::vector<bool>{false, true, false, true}));

  urlButton->click();
  EXPECT_EQ(opener.openUrlCalls, 1);

  editor->type("https://example.invalid/release");
  EXPECT_EQ(text.getValue(), "https://example.invalid/release");
  // Text travels from the editor to the value and not back: neither the initial text nor the typed
  // one is pushed into the view.
  EXPECT_TRUE(editor->textCalls.empty());
}

// The null check has to come before any registration. When a constructor throws, the destructor of
// that object does not run, so a listener registered earlier would stay behind as a dangling
// pointer.
TEST(OwnedViewPresenters, RefuseANullViewAndRegisterNowhere) {
  RecordingBoolValue flag{false};
  RecordingFloatValue requested{1.0f};
  RecordingFloatValue effective{1.0f};
  EXPECT_THROW(DropDownMenuPresenter(nullptr, requested, effective), std::invalid_argument);
  EXPECT_THROW(ComponentVisibilityPresenter(nullptr, flag), std::invalid_argument);
  EXPECT_THROW(ComponentPositionTogglePresenter(nullptr, flag, flag, 1, 2), std::invalid_argument);
  EXPECT_TRUE(flag.registered.empty());
  EXPECT_TRUE(effective.registered.empty());
}

}  // namespace
}  // namespace corvx::kestrel::core
