// The synchronizers' rules, reached through notifications. What each pushes and
// listens to when built is checked over the factory in factory_test.cpp; the
// whole UI-scale loop in ui_scale_loop_test.cpp.

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "fakes/FakeServices.h"
#include "fakes/FakeValues.h"
#include "fakes/FakeViews.h"
#include "kestrel/core/Synchronizers.h"
#include "kestrel/core/Values.h"

namespace corvx::kestrel::core {
namespace {

using fakes::FakeOverlaysVisibilityStateBundle;
using fakes::FakeScreenSizeChangeNotifier;
using fakes::RecordingBoolValue;
using fakes::RecordingFloatValue;
using fakes::RecordingStringValue;

TEST(WarningOverlayVisibilitySynchronizer, OverlayShowsExactlyWhileProcessingIsUnsupported) {
  BoolValue overlay;
  BoolValue processingSupported;
  const WarningOverlayVisibilitySynchronizer synchronizer{overlay, processingSupported};
  // A new BoolValue holds false, so processing counts as unsupported until told otherwise, and the
  // constructor alone must raise the overlay.
  EXPECT_TRUE(overlay.getValue());
  processingSupported.setValue(true);
  EXPECT_FALSE(overlay.getValue());
  processingSupported.setValue(false);
  EXPECT_TRUE(overlay.getValue());
}

TEST(OverlayVisibilitySynchronizer, TargetFollowsTheBundlesOverlay) {
  FakeOverlaysVisibilityStateBundle bundle;
  RecordingBoolValue warningOverlay{false};
  // Set before the synchronizer is built, because it fetches the overlay from the bundle and
  // registers with it during construction.
  bundle.handedOut = &warningOverlay;
  BoolValue target;
  {
    const OverlayVisibilitySynchronizer synchronizer{target, bundle};
    warningOverlay.setValue(true);
    EXPECT_TRUE(target.getValue());
    warningOverlay.setValue(false);
    EXPECT_FALSE(target.getValue());
  }
  // The synchronizer is gone and must have removed itself, since the overlay outlives it and would
  // otherwise notify a dead object.
  EXPECT_TRUE(warningOverlay.registered.empty());
}

struct VisibilityCase {
  bool decision;
  bool overlay;
  bool visible;
};

TEST(VisualizerVisibilitySynchronizer, VisibleExactlyWhenDecidedAndNoOverlay) {
  const std::vector<VisibilityCase> cases{
      {false, false, false}, {true, false, true}, {false, true, false}, {true, true, false}};
  // Each start row checks the constructor's result, then the inner loop checks the handlers. An
  // inner row begins where the preceding one left the flags, not at the start row. The flags are
  // set one at a time, so a combination in between may occur; the result is compared after both
  // are set.
  for (const VisibilityCase& start : cases) {
    BoolValue visible;
    BoolValue decision;
    BoolValue overlay;
    decision.setValue(start.decision);
    overlay.setValue(start.overlay);
    const VisualizerVisibilitySynchronizer synchronizer{visible, decision, overlay};
    EXPECT_EQ(visible.getValue(), start.visible) << "built with " << start.decision << ", " << start.overlay;
    for (const VisibilityCase& next : cases) {
      decision.setValue(next.decision);
      overlay.setValue(next.overlay);
      EXPECT_EQ(visible.getValue(), next.visible) << "set to " << next.decision << ", " << next.overlay;
    }
  }
}

TEST(ReleaseUrlSynchronizer, CopiesOnlyChangesOfTheSource) {
  RecordingStringValue source{"first"};
  RecordingStringValue target{"untouched"};
  const ReleaseUrlSynchronizer synchronizer{source, target};
  // Building the synchronizer copies nothing, so the target keeps its own text until the source
  // changes. Setting the same text again below adds no second write.
  EXPECT_EQ(target.getValue(), "untouched");
  source.setValue("second");
  source.setValue("second");
  source.setValue("");
  EXPECT_EQ(target.sets, (std::vector<std::string>{"second", ""}));
}

struct ScaleRuleCase {
  Size base;
  Size screen;
  bool decision;
  bool overlay;
  float requested;
  float effective;
};

// GoogleTest prints a parameter with this operator when a case fails; without it the struct would
// appear as raw bytes. The two flags print as adjacent digits, so 10 means decided and no overlay.
std::ostream& operator<<(std::ostream& out, const ScaleRuleCase& c) {
  return out << "base " << c.base.width << "x" << c.base.height << ", screen " << c.screen.width << "x"
             << c.screen.height << ", flags " << c.decision << c.overlay << ", requested " << c.requested;
}

class UiScaleRule : public ::testing::TestWithParam<ScaleRuleCase> {};

// The flags are set before the synchronizer exists, so its constructor alone runs the rule, with
// exactly one write. The scaled width and height must both be strictly below the screen's. If
// either is not, the result is the largest step below the request, and the request itself is left
// as it was.
TEST_P(UiScaleRule, GivesTheRequestedScaleWhenItFitsElseOneStepBelow) {
  const ScaleRuleCase& c = GetParam();
  FakeScreenSizeChangeNotifier screen{c.screen};
  RecordingFloatValue requested{c.requested};
  // No expected result is negative, so a missing write cannot pass for a correct one.
  RecordingFloatValue effective{-1.0f};
  BoolValue decision;
  BoolValue overlay;
  decision.setValue(c.decision);
  overlay.setValue(c.overlay);
  const UiScaleSynchronizer synchronizer{screen, requested, effective, decision, overlay, c.base, 295};
  ASSERT_EQ(effective.sets.size(), 1u);
  EXPECT_EQ(effective.getValue(), c.effective);
  EXPECT_TRUE(requested.sets.empty());
}

// Comparisons with NaN are false, so such a request neither fits nor has a step below it, and it
// ends at the lowest step.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// Rows read base, screen, decision, overlay, requested, expected. Collapsed at 2.0 the height is
// 410, which fits under 411 but not under 410. A request of 0.3 shows both branches: on 100 x 100
// its width of about 307 does not fit and the result rises to 0.5, while on 1920 x 1040 it fits
// and stays 0.3.
INSTANTIATE_TEST_SUITE_P(Cases, UiScaleRule,
                         ::testing::Values(
                             // 2048 is not below 1920; 1792 x 875 fits.
                             ScaleRuleCase{{1024, 500}, {1920, 1040}, true, false, 2.0f, 1.75f},
                             ScaleRuleCase{{1024, 500}, {1920, 1040}, true, false, 1.75f, 1.75f},
                             // Collapsed, the height is 205 x r; either flag expands it to 500 x r.
                             ScaleRuleCase{{1024, 500}, {3000, 411}, false, false, 2.0f, 2.0f},
                             ScaleRuleCase{{1024, 500}, {3000, 410}, false, false, 2.0f, 1.75f},
                             ScaleRuleCase{{1024, 500}, {3000, 411}, true, false, 2.0f, 1.75f},
                             ScaleRuleCase{{1024, 500}, {3000, 411}, false, true, 2.0f, 1.75f},
                             // As wide as the screen does not fit.
                             ScaleRuleCase{{1024, 500}, {1536, 2000}, true, false, 1.5f, 1.25f},
                             ScaleRuleCase{{1024, 500}, {1537, 2000}, true, false, 1.5f, 1.5f},
                             // 751.5 rounds to 752, which is not below 752.
                             ScaleRuleCase{{1024, 501}, {2000, 752}, true, false, 1.5f, 1.25f},
                             ScaleRuleCase{{1024, 501}, {2000, 753}, true, false, 1.5f, 1.5f},
                             // One step below, never tested against the screen itself.
                             ScaleRuleCase{{1024, 500}, {1000, 1000}, true, false, 1.1f, 1.0f},
                             ScaleRuleCase{{1024, 500}, {1000, 1000}, true, false, 2.5f, 2.0f},
                             ScaleRuleCase{{1024, 500}, {1024, 1000}, true, false, 1.0f, 0.75f},
                             ScaleRuleCase{{1024, 500}, {10, 10}, true, false, 1e30f, 2.0f},
                             // Nothing lies below 0.5: it stays there.
                             ScaleRuleCase{{1024, 500}, {100, 100}, true, false, 0.5f, 0.5f},
                             ScaleRuleCase{{1024, 500}, {100, 100}, true, false, 0.3f, 0.5f},
                             ScaleRuleCase{{1024, 500}, {1920, 1040}, true, false, notANumber, 0.5f},
                             // A scale that fits is taken without limits.
                             ScaleRuleCase{{1024, 500}, {5000, 5000}, true, false, 3.0f, 3.0f},
                             ScaleRuleCase{{1024, 500}, {1920, 1040}, true, false, 0.3f, 0.3f}));

struct UiScaleFixture : ::testing::Test {
  FakeScreenSizeChangeNotifier screen{{1920, 1040}};
  RecordingFloatValue requested{1.5f};
  RecordingFloatValue effective{1.0f};
  BoolValue decision;
  BoolValue overlay;
  // Declared last: it reads the other members while being built, and it is destroyed before the
  // values it listens to.
  UiScaleSynchronizer synchronizer{screen, requested, effective, decision, overlay, {1024, 500}, 295};
};

TEST_F(UiScaleFixture, ScreenChangeRerunsTheRuleWithTheSameRequest) {
  EXPECT_EQ(effective.getValue(), 1.5f);
  // At 1.5 the width is 1536, too wide for 1280, so the rule steps down to 1.25. That is again
  // 1280 wide, but the step is not tested. The kept request lets the larger screen bring 1.5 back.
  screen.changeScreenSize({1280, 720});
  EXPECT_EQ(effective.getValue(), 1.25f);
  screen.changeScreenSize({1920, 1040});
  EXPECT_EQ(effective.getValue(), 1.5f);
  EXPECT_TRUE(requested.sets.empty());
}

TEST_F(UiScaleFixture, FlagChangeRerunsTheRuleWithTheNewHeight) {
  // Assigning the field sends no notification. The new size takes effect with the next set of the
  // request, which shows that the rule asks the screen for its size each time it runs.
  screen.screenSize = {3000, 411};
  requested.setValue(2.0f);
  EXPECT_EQ(effective.getValue(), 2.0f);
  decision.setValue(true);
  EXPECT_EQ(effective.getValue(), 1.75f);
  decision.setValue(false);
  EXPECT_EQ(effective.getValue(), 2.0f);
  overlay.setValue(true);
  EXPECT_EQ(effective.getValue(), 1.75f);
}

TEST_F(UiScaleFixture, EverySetOfTheRequestRerunsTheRuleButTheEffectiveScaleIsNotObserved) {
  requested.setValue(1.5f);
  requested.setValue(1.5f);
  // The first entry was written at construction, the other two by the sets above. Writing the
  // effective scale directly then adds just that write: if the synchronizer observed its own
  // output, the rule would run again and overwrite 0.75.
  EXPECT_EQ(effective.sets, (std::vector<float>{1.5f, 1.5f, 1.5f}));
  effective.setValue(0.75f);
  EXPECT_EQ(effective.sets, (std::vector<float>{1.5f, 1.5f, 1.5f, 0.75f}));
}

}  // namespace
}  // namespace corvx::kestrel::core
