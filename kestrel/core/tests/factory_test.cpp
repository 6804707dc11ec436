// Every create operation of the factory: the binders as a table that builds
// each one over distinguishable values and fakes, so that what it pushes and
// what it listens to also proves the order of the arguments; then the timers
// and the bound values.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <juce_events/juce_events.h>

#include "fakes/FakeServices.h"
#include "fakes/FakeValues.h"
#include "fakes/FakeViews.h"
#include "kestrel/core/Factory.h"

namespace corvx::kestrel {
namespace {

using core::IBoolValue;
using core::IButton;
using core::IClickable;
using core::IConstrainedResizeComponent;
using core::IDropDownMenu;
using core::IFloatValue;
using core::IPresenter;
using core::IScreenSizeChangeNotifier;
using core::IStringValue;
using core::ISynchronizer;
using core::ITextEditor;
using core::IToggleButton;
using core::Size;
using namespace fakes;

using Product = std::variant<std::unique_ptr<IPresenter>, std::unique_ptr<ISynchronizer>>;

// The listener base may sit at another address than the presenter or synchronizer base, so
// pointers are compared after this cast. It gives null for a binder that does not implement
// `Listener`, and the checks built on it then fail instead of crashing.
template <typename Listener>
Listener* listenerOf(const Product& product) {
  return std::visit([](const auto& binder) { return dynamic_cast<Listener*>(binder.get()); }, product);
}

// The size is tested along with membership, so a second listener fails the check too.
template <typename Listener>
bool isSoleListener(const OrderedListenerList<Listener>& listeners, const Product& product) {
  return listeners.size() == 1 && listeners.contains(listenerOf<Listener>(product));
}

// Everything a binder can be built over. The values start distinguishable:
// a binder given them in the wrong order pushes or listens visibly wrong.
struct Rig {
  Rig() = default;
  // Views hold the address of `viewDestroyed` and binders hold references to the values, so a
  // copied rig would leave them tied to the old one.
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  // 1.5 and 0.75 are exact in binary, which lets the rows compare floats with EXPECT_EQ.
  RecordingFloatValue requested{1.5f};
  RecordingFloatValue effective{0.75f};
  RecordingBoolValue yes{true};
  RecordingBoolValue no{false};
  // Equal to `no` in value, since a bool has only two. The two are told apart by who listens to
  // them and which one records a set.
  RecordingBoolValue alsoNo{false};
  RecordingStringValue source{"source"};
  RecordingStringValue target{"target"};
  FakeScaleComponent scaleComponent;
  FakeConstrainedResizeComponent window{{1, 1}};
  // Leaves room for the 1536 x 750 that the scale of 1.5 makes of a 1024 x 500 base.
  FakeScreenSizeChangeNotifier screen{{1920, 1040}};
  FakeOverlaysVisibilityStateBundle bundle;
  FakeUrlOpener urlOpener;
  // Each view made by own() gets the address of this flag and sets it when it is destroyed, which
  // shows whether the binder really took the view over.
  bool viewDestroyed = false;
  Factory factory;

  // A view for the binder to own; `raw` stays usable while the binder lives.
  template <typename View>
  std::unique_ptr<View> own(View*& raw) {
    auto view = std::make_unique<View>(&viewDestroyed);
    raw = view.get();
    return view;
  }

  // Each subject is listened to by `product` alone when its name is in
  // `listened`, and by nobody otherwise (pass no product after destruction).
  void expectListeners(const std::set<std::string>& listened, const Product* product) const {
    // The names here must match those in the rows' `listened` sets. A misspelt one fails the test,
    // because the subject is then expected to have no listener. Views made by own() are not
    // covered; the rows check those themselves.
    expectValue("requested", requested.registered, listened, product);
    expectValue("effective", effective.registered, listened, product);
    expectValue("yes", yes.registered, listened, product);
    expectValue("no", no.registered, listened, product);
    expectValue("alsoNo", alsoNo.registered, listened, product);
    expectValue("source", source.registered, listened, product);
    expectValue("target", target.registered, listened, product);
    expectView("window", window.listeners, listened, product);
    expectView("screen", screen.listeners, listened, product);
  }

 private:
  template <typename Listener>
  static void expectValue(const std::string& name, const std::set<Listener*>& registered,
                          const std::set<std::string>& listened, const Product* product) {
    if (product != nullptr && listened.count(name) != 0) {
      // `Listener` is deduced from the value, so a binder that listens to both floats and bools is
      // cast to the right base for each. Comparing the whole set rules out additional listeners.
      EXPECT_EQ(registered, std::set<Listener*>{listenerOf<Listener>(*product)}) << name;
    } else {
      EXPECT_TRUE(registered.empty()) << name;
    }
  }

  template <typename Listener>
  static void expectView(const std::string& name, const OrderedListenerList<Listener>& listeners,
                         const std::set<std::string>& listened, const Product* product) {
    if (product != nullptr && listened.count(name) != 0) {
      EXPECT_TRUE(isSoleListener(listeners, *product)) << name;
    } else {
      EXPECT_EQ(listeners.size(), 0u) << name;
    }
  }
};

struct BinderRow {
  // Becomes part of the test's name, so it must be unique and made of characters GoogleTest
  // accepts there.
  std::string name;
  // False for a binder that has no view or takes it by reference; destroying it must then leave
  // the flag in the rig unset.
  bool ownsView;
  std::set<std::string> listened;
  // Builds through the factory and checks what was pushed into the view and
  // the values; also what the binder's own view listens to.
  std::function<Product(Rig&)> buildAndCheck;
};

// GoogleTest finds this through the namespace of BinderRow; without it a failing row would be
// printed as raw bytes.
void PrintTo(const BinderRow& row, std::ostream* out) { *out << row.name; }

class FactoryBinders : public ::testing::TestWithParam<BinderRow> {};

// Runs one row through the whole life of a binder: build, compare the registrations, destroy, and
// compare again. A registration that outlived its binder would leave a dangling pointer in the
// subject.
TEST_P(FactoryBinders, PushWhatTheirRuleSaysListenWhereTheyShouldAndLeaveNothingBehind) {
  const BinderRow& row = GetParam();
  Rig rig;
  // Declared after the rig and so destroyed before it, while the subjects the binder is registered
  // with still exist.
  Product product = row.buildAndCheck(rig);
  rig.expectListeners(row.listened, &product);
  EXPECT_FALSE(rig.viewDestroyed);

  // The variant keeps its alternative but holds a null pointer from here on, so the next check is
  // given no product.
  std::visit([](auto& binder) { binder.reset(); }, product);
  rig.expectListeners(row.listened, nullptr);
  EXPECT_EQ(rig.viewDestroyed, row.ownsView);
}

// The rows compare whole call records, so a push too many fails just like a missing or a wrong
// one. Each binder that owns a view also needs an entry in the null-view test below.
const std::vector<BinderRow> binderRows{
    {"UrlButtonPresenter",
     true,
     {},
     [](Rig& rig) -> Product {
       FakeButton* button = nullptr;
       Product p = rig.factory.createUrlButtonPresenter(rig.own(button), rig.urlOpener);
       EXPECT_TRUE(isSoleListener(button->listeners, p));
       // Building the presenter must not open anything; the address is opened by the click alone.
       EXPECT_EQ(rig.urlOpener.openUrlCalls, 0);
       button->click();
       EXPECT_EQ(rig.urlOpener.openUrlCalls, 1);
       return p;
     }},
    {"ComponentEnablementPresenter",
     true,
     {"yes"},
     [](Rig& rig) -> Product {
       FakeEnableable* view = nullptr;
       Product p = rig.factory.createComponentEnablementPresenter(rig.own(view), rig.yes);
       EXPECT_EQ(view->enabledCalls, std::vector<bool>{true});
       return p;
     }},
    {"TextEditorPresenter",
     true,
     {},
     [](Rig& rig) -> Product {
       FakeTextEditor* editor = nullptr;
       Product p = rig.factory.createTextEditorPresenter(rig.own(editor), rig.source);
       EXPECT_TRUE(isSoleListener(editor->listeners, p));
       // Neither side is written at construction: the editor is not filled from the value, nor the
       // value from the editor.
       EXPECT_TRUE(editor->textCalls.empty());
       EXPECT_TRUE(rig.source.sets.empty());
       editor->type("typed");
       EXPECT_EQ(rig.source.getValue(), "typed");
       return p;
     }},
    {"ComponentVisibilityPresenter",
     true,
     {"yes"},
     [](Rig& rig) -> Product {
       FakeShowable* view = nullptr;
       Product p = rig.factory.createComponentVisibilityPresenter(rig.own(view), rig.yes);
       EXPECT_EQ(view->visibleCalls, std::vector<bool>{true});
       return p;
     }},
    {"VisibilityButtonPresenter",
     true,
     {},
     [](Rig& rig) -> Product {
       FakeButton* button = nullptr;
       Product p = rig.factory.createVisibilityButtonPresenter(rig.own(button), rig.yes);
       EXPECT_TRUE(isSoleListener(button->listeners, p));
       EXPECT_TRUE(rig.yes.sets.empty());
       button->click();
       // `yes` began as true, so a single flip makes it false.
       EXPECT_FALSE(rig.yes.getValue());
       return p;
     }},
    {"VisualizerVisibilitySynchronizer",
     false,
     {"yes", "alsoNo"},
     [](Rig& rig) -> Product {
       // Decided (yes) and no overlay (alsoNo): visible (no) turns true.
       Product p = rig.factory.createVisualizerVisibilitySynchronizer(rig.no, rig.yes, rig.alsoNo);
       EXPECT_EQ(rig.no.sets, std::vector<bool>{true});
       EXPECT_TRUE(rig.yes.sets.empty());
       EXPECT_TRUE(rig.alsoNo.sets.empty());
       return p;
     }},
    {"WarningOverlayVisibilitySynchronizer",
     false,
     {"alsoNo"},
     [](Rig& rig) -> Product {
       Product p = rig.factory.createWarningOverlayVisibilitySynchronizer(rig.no, rig.alsoNo);
       // Support is off (`alsoNo` is false), so the overlay turns true. With the arguments swapped
       // the write would land in `alsoNo`.
       EXPECT_EQ(rig.no.sets, std::vector<bool>{true});
       EXPECT_TRUE(rig.alsoNo.sets.empty());
       return p;
     }},
    {"MouseHoldPresenter",
     true,
     {},
     [](Rig& rig) -> Product {
       FakeClickable* logo = nullptr;
       Product p = rig.factory.createMouseHoldPresenter(rig.own(logo), rig.no);
       EXPECT_TRUE(isSoleListener(logo->listeners, p));
       EXPECT_TRUE(rig.no.sets.empty());
       logo->press();
       EXPECT_TRUE(rig.no.getValue());
       return p;
     }},
    {"ScalePresenter",
     false,
     {"effective"},
     [](Rig& rig) -> Product {
       Product p = rig.factory.createScalePresenter(rig.scaleComponent, rig.effective);
       EXPECT_EQ(rig.scaleComponent.scaleCalls, std::vector<float>{0.75f});
       return p;
     }},
    {"ConstrainedResizeComponentPresenter",
     false,
     {"effective", "window", "yes", "no"},
     [](Rig& rig) -> Product {
       Product p = rig.factory.createConstrainedResizeComponentPresenter(rig.window, rig.requested, rig.effective,
                                                                         {1024, 500}, 295, rig.yes, rig.no);
       // Decided and without an overlay, the editor is expanded and the 295 plays no part: 1024 /
       // 500. The division rounds to the nearest float just as the literal does, so exact equality
       // holds.
       EXPECT_EQ(rig.window.aspectRatioCalls, std::vector<float>{2.048f});
       // Half and double the base extent, whatever the current scale is.
       const std::pair<Size, Size> limits{{512, 250}, {2048, 1000}};
       EXPECT_EQ(rig.window.sizeLimitsCalls, (std::vector<std::pair<Size, Size>>{limits}));
       // 1024 x 500 at the effective 0.75. Had the presenter used the requested 1.5, this would be
       // 1536 x 750.
       EXPECT_EQ(rig.window.sizeCalls, std::vector<Size>{(Size{768, 375})});
       // The window grew from 1 x 1 and told the presenter, which requested
       // its width over the base width.
       EXPECT_EQ(rig.requested.sets, std::vector<float>{0.75f});
       EXPECT_TRUE(rig.effective.sets.empty());
       return p;
     }},
    {"UiScaleSynchronizer",
     false,
     {"screen", "requested", "yes", "no"},
     [](Rig& rig) -> Product {
       Product p = rig.factory.createUiScaleSynchronizer(rig.screen, rig.requested, rig.effective, rig.yes, rig.no,
                                                         {1024, 500}, 295);
       // The requested 1.5 fits the screen and is passed on unchanged. Swapped float arguments
       // would write 0.75 into `requested`, which the next check forbids.
       EXPECT_EQ(rig.effective.sets, std::vector<float>{1.5f});
       EXPECT_TRUE(rig.requested.sets.empty());
       return p;
     }},
    {"VisualizerTogglePresenter",
     true,
     {},
     [](Rig& rig) -> Product {
       FakeToggleButton* toggle = nullptr;
       Product p = rig.factory.createVisualizerTogglePresenter(rig.own(toggle), rig.no, rig.yes);
       EXPECT_TRUE(isSoleListener(toggle->listeners, p));
       // The state comes from the decision, the last argument, and not from the visibility, which
       // is false here.
       EXPECT_EQ(toggle->toggleStateCalls, std::vector<bool>{true});
       EXPECT_TRUE(rig.no.sets.empty());
       EXPECT_TRUE(rig.yes.sets.empty());
       return p;
     }},
    {"ComponentPositionTogglePresenter",
     true,
     {"no", "alsoNo"},
     [](Rig& rig) -> Product {
       FakePositionable* view = nullptr;
       Product p = rig.factory.createComponentPositionTogglePresenter(rig.own(view), rig.no, rig.alsoNo, 378, 83);
       // Both flags are false, so the collapsed position applies, which is the last argument.
       EXPECT_EQ(view->yCalls, std::vector<int>{83});
       return p;
     }},
    {"OverlayVisibilitySynchronizer",
     false,
     {"yes"},
     [](Rig& rig) -> Product {
       // Must be set before the build, because the synchronizer already reads the bundle's value
       // in its constructor.
       rig.bundle.handedOut = &rig.yes;
       Product p = rig.factory.createOverlayVisibilitySynchronizer(rig.no, rig.bundle);
       EXPECT_EQ(rig.no.sets, std::vector<bool>{true});
       return p;
     }},
    {"ComponentResizePresenter",
     true,
     {"no", "alsoNo"},
     [](Rig& rig) -> Product {
       FakeResizable* panel = nullptr;
       Product p =
           rig.factory.createComponentResizePresenter(rig.own(panel), rig.no, rig.alsoNo, {1018, 336}, {1018, 42});
       // Not decided and no overlay means collapsed: height 42 and not 336.
       EXPECT_EQ(panel->sizeCalls, std::vector<Size>{(Size{1018, 42})});
       return p;
     }},
    {"DropDownMenuPresenter",
     true,
     {"effective"},
     [](Rig& rig) -> Product {
       FakeDropDownMenu* menu = nullptr;
       Product p = rig.factory.createDropDownMenuPresenter(rig.own(menu), rig.requested, rig.effective);
       EXPECT_TRUE(isSoleListener(menu->listeners, p));
       // Read from `effective`; the requested 1.5 would give 150%.
       EXPECT_EQ(menu->textCalls, std::vector<std::string>{"75%"});
       menu->selectItem(0);
       // The first entry is the smallest step. It is written to `requested`, and `effective` stays
       // untouched because no UiScaleSynchronizer is connected in this row.
       EXPECT_EQ(rig.requested.sets, std::vector<float>{0.5f});
       EXPECT_TRUE(rig.effective.sets.empty());
       return p;
     }},
    {"ReleaseUrlSynchronizer",
     false,
     {"source"},
     [](Rig& rig) -> Product {
       Product p = rig.factory.createReleaseUrlSynchronizer(rig.source, rig.target);
       // The differing start texts stay as they are until the source really changes.
       EXPECT_TRUE(rig.target.sets.empty());
       rig.source.setValue("copied");
       EXPECT_EQ(rig.target.getValue(), "copied");
       return p;
     }},
};

// A row then shows up under its own name, for instance AllBinders/FactoryBinders with the ending
// /UrlButtonPresenter, and can be run alone with a filter.
INSTANTIATE_TEST_SUITE_P(AllBinders, FactoryBinders, ::testing::ValuesIn(binderRows),
                         [](const ::testing::TestParamInfo<BinderRow>& info) { return info.param.name; });

TEST(FactoryNullViews, RefuseANullViewWithoutRegisteringAnywhere) {
  // One entry for each row above whose binder owns a view. The other arguments are valid, so the
  // null view is what causes the throw.
  const std::vector<std::function<void(Rig&)>> operations{
      [](Rig& rig) { rig.factory.createUrlButtonPresenter(nullptr, rig.urlOpener); },
      [](Rig& rig) { rig.factory.createComponentEnablementPresenter(nullptr, rig.yes); },
      [](Rig& rig) { rig.factory.createTextEditorPresenter(nullptr, rig.source); },
      [](Rig& rig) { rig.factory.createComponentVisibilityPresenter(nullptr, rig.yes); },
      [](Rig& rig) { rig.factory.createVisibilityButtonPresenter(nullptr, rig.yes); },
      [](Rig& rig) { rig.factory.createMouseHoldPresenter(nullptr, rig.yes); },
      [](Rig& rig) { rig.factory.createVisualizerTogglePresenter(nullptr, rig.yes, rig.no); },
      [](Rig& rig) { rig.factory.createComponentPositionTogglePresenter(nullptr, rig.yes, rig.no, 1, 2); },
      [](Rig& rig) {
        rig.factory.createComponentResizePresenter(nullptr, rig.yes, rig.no, {1, 1}, {2, 2});
      },
      [](Rig& rig) { rig.factory.createDropDownMenuPresenter(nullptr, rig.requested, rig.effective); },
  };
  for (std::size_t i = 0; i < operations.size(); ++i) {
    // A new rig for each operation, so that a registration left by one is not blamed on the next.
    Rig rig;
    // The lambdas have no names, so the message gives the index, counted from 0: operation 2 is
    // the text editor.
    EXPECT_THROW(operations[i](rig), std::invalid_argument) << "operation " << i;
    rig.expectListeners({}, nullptr);
  }
}

TEST(FactoryTimers, PingerTicksAtTheGivenInterval) {
  Factory factory;
  const auto pinger = factory.createPinger(33);
  // The timer is reached through the implementation's base class, so its state can be read without
  // a message loop and without waiting for a tick.
  const auto* timer = dynamic_cast<const juce::Timer*>(pinger.get());
  // Stops the test here, since the checks below dereference the pointer.
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isTimerRunning());
  EXPECT_EQ(timer->getTimerInterval(), 33);
}

TEST(FactoryTimers, DelayedActionTakesTheCallableAndWaitsForStart) {
  Factory factory;
  // Its use count shows how many copies of the callable are alive.
  const auto token = std::make_shared<int>(0);
  std::function<void()> action = [token] {};
  auto delayed = factory.createDelayedAction(std::move(action), std::chrono::milliseconds(50));
  EXPECT_FALSE(action);
  // One owner is this test and the other the stored action. Had the callable been copied instead
  // of moved, `action` would hold a third.
  EXPECT_EQ(token.use_count(), 2);

  const auto* timer = dynamic_cast<const juce::Timer*>(delayed.get());
  ASSERT_NE(timer, nullptr);
  // Unlike the pinger, which starts in its constructor, the delay waits for start().
  EXPECT_FALSE(timer->isTimerRunning());
  delayed->start();
  EXPECT_TRUE(timer->isTimerRunning());
  EXPECT_EQ(timer->getTimerInterval(), 50);

  // Destroyed while the timer is still running: the callable must be released with it, which
  // brings the count back to 1.
  delayed.reset();
  EXPECT_EQ(token.use_count(), 1);
}

TEST(FactoryValues, FloatValuesOfBothOperationsAreBoundToTheVariable) {
  Factory factory;
  // The same checks run over the overload that takes a reference and the one that takes a pointer.
  const std::vector<std::function<std::unique_ptr<IFloatValue>(float&)>> operations{
      [&factory](float& variable) { return factory.createFloatValue(variable); },
      [&factory](float& variable) { return factory.createFloatValue(&variable); },
  };
  for (const auto& create : operations) {
    float variable = 1.0f;
    const auto value = create(variable);
    EXPECT_EQ(value->getValue(), 1.0f);
    value->setValue(0.5f);
    EXPECT_EQ(variable, 0.5f);
    // Written past the value object. An object that had copied the variable would still answer
    // 0.5.
    variable = 2.0f;
    EXPECT_EQ(value->getValue(), 2.0f);
  }
  // The cast makes a typed null for the pointer overload, which must refuse it at creation rather
  // than at the first read.
  EXPECT_THROW(factory.createFloatValue(static_cast<float*>(nullptr)), std::invalid_argument);
}

TEST(FactoryValues, BoolValueIsBoundToTheVariable) {
  Factory factory;
  bool variable = true;
  const auto value = factory.createBoolValue(variable);
  EXPECT_TRUE(value->getValue());
  // A real change from true; BoolValue would skip a set to the state already held.
  value->setValue(false);
  EXPECT_FALSE(variable);
  variable = true;
  EXPECT_TRUE(value->getValue());
}

}  // namespace
}  // namespace corvx::kestrel
