/*
 * Checks the thin adapters that put JUCE and corvUI widgets behind the editor's interfaces, and
 * the presenter that feeds a meter from a level source. Most tests wrap a real widget, drive it
 * from one side and look at the other: a call on the adapter must change the widget, and a user's
 * action on the widget must reach the registered listeners. Recording listeners and a recording
 * meter append to a log owned by the test, so one comparison covers content, order and absence of
 * calls. Adapters refer to widgets they do not own, so each widget is declared before its adapter
 * and outlives it. Nothing here runs a message loop; notifications are synchronous and the timer
 * callback is called directly.
 */
#include "kestrel/editor/Adapters.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <RecordingGraphics.h>
#include <corvUI/widgets/Meter.h>

#include "kestrel/core/Timers.h"
#include "kestrel/editor/MeterPresenter.h"

namespace corvx::kestrel {
namespace {

using corvUI::testsupport::RecordingGraphics;

// Builds a single, undragged click event at the component's centre. The same time serves as event
// time and press time, and the button state is carried only by the modifiers, so a release is the
// same event with none set.
juce::MouseEvent mouseEventOn(juce::Component& component, bool buttonDown) {
  const auto centre = component.getLocalBounds().getCentre().toFloat();
  const auto now = juce::Time::getCurrentTime();
  return juce::MouseEvent(
      juce::Desktop::getInstance().getMainMouseSource(), centre,
      buttonDown ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
      juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
      juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
      juce::MouseInputSource::defaultTiltY, &component, &component, now, centre, now, 1, false);
}

// A full click as the button itself receives it (the button must be visible).
void click(juce::Button& button) {
  // juce::Button narrows the access of its mouse handlers to protected, while juce::Component has
  // them public. Calling through the base reference reaches the button's overrides all the same.
  juce::Component& component = button;
  component.mouseDown(mouseEventOn(button, true));
  // A JUCE button by default counts a click on release, and only if it was pressed before, so both
  // events are needed in this order.
  component.mouseUp(mouseEventOn(button, false));
}

// ---- Geometry and visibility ---------------------------------------------------

TEST(ComponentAdapters, ShowableHidesAtOnceAndThenFollowsItsPresenter) {
  juce::Component component;
  component.setVisible(true);

  // The component was made visible first, so finding it hidden right after this line proves that
  // the constructor did it.
  ShowableComponent showable(component);
  EXPECT_FALSE(component.isVisible());
  showable.setVisible(true);
  EXPECT_TRUE(component.isVisible());
  showable.setVisible(false);
  EXPECT_FALSE(component.isVisible());
}

// Only y may change: 378 becomes 83 while x 20 and the size 68 by 40 stay. The negative value
// shows that y is passed on without being clamped to zero.
TEST(ComponentAdapters, PositionableMovesOnlyVertically) {
  juce::Component component;
  component.setBounds(20, 378, 68, 40);

  PositionableComponent positionable(component);
  positionable.setY(83);
  EXPECT_EQ(component.getBounds(), juce::Rectangle<int>(20, 83, 68, 40));
  positionable.setY(-5);
  EXPECT_EQ(component.getBounds(), juce::Rectangle<int>(20, -5, 68, 40));
}

TEST(ComponentAdapters, ResizableKeepsTheTopLeftCorner) {
  juce::Component component;
  component.setBounds(3, 3, 1018, 336);

  Resizable resizable(component);
  resizable.setSize({1018, 42});
  EXPECT_EQ(component.getBounds(), juce::Rectangle<int>(3, 3, 1018, 42));
}

// ---- Clickable -------------------------------------------------------------------

class RecordingClickListener final : public core::IClickable::Listener {
 public:
  RecordingClickListener(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}

  std::function<void()> onDown;

  void mouseDown() override {
    // Logged before the hook runs, so the entry stands ahead of anything the hook causes.
    log.push_back(name + " down");
    if (onDown) onDown();
  }
  void mouseUp() override { log.push_back(name + " up"); }

 private:
  std::vector<std::string>& log;
  std::string name;
};

TEST(ClickableAdapter, PressAndReleaseReachEveryListenerInRegistrationOrder) {
  juce::Component logo;
  logo.setBounds(0, 0, 40, 20);
  Clickable clickable(logo);
  std::vector<std::string> log;
  RecordingClickListener first(log, "first");
  RecordingClickListener second(log, "second");
  // Registered against declaration order, so the expected log can only come from registration
  // order. The repeated and the null registration must add no calls: two listeners and two events
  // give exactly four entries.
  clickable.addListener(&second);
  clickable.addListener(&first);
  clickable.addListener(&second);
  clickable.addListener(nullptr);

  clickable.mouseDown(mouseEventOn(logo, true));
  clickable.mouseUp(mouseEventOn(logo, false));

  EXPECT_EQ(log, (std::vector<std::string>{"second down", "first down", "second up", "first up"}));
}

TEST(ClickableAdapter, AListenerRemovedDuringAPressIsNotCalledLaterInIt) {
  juce::Component logo;
  Clickable clickable(logo);
  std::vector<std::string> log;
  RecordingClickListener first(log, "first");
  RecordingClickListener second(log, "second");
  clickable.addListener(&first);
  clickable.addListener(&second);
  // Runs inside the adapter's own notification loop, after "first" was logged and before "second"
  // has its turn. The adapter must therefore cope with its listener list changing while it walks
  // it.
  first.onDown = [&] { clickable.removeListener(&second); };

  clickable.mouseDown(mouseEventOn(logo, true));
  clickable.mouseUp(mouseEventOn(logo, false));

  EXPECT_EQ(log, (std::vector<std::string>{"first down", "first up"}));
}

// ---- Toggle button ---------------------------------------------------------------

class CountingToggleListener final : public core::IToggleButton::Listener {
 public:
  // Optional and shared between listeners: each one appends itself, which gives the call order
  // across them. Left null where only the counts matter.
  std::vector<const CountingToggleListener*>* order = nullptr;
  std::function<void()> onClick;
  int clicks = 0;

  void buttonClicked() override {
    // Counted before the hook, which may unregister this very listener.
    ++clicks;
    if (order != nullptr) order->push_back(this);
    if (onClick) onClick();
  }
};

class ToggleButtonAdapter : public ::testing::Test {
 protected:
  ToggleButtonAdapter() {
    button.setBounds(0, 0, 40, 20);
    button.setVisible(true);  // a hidden button ignores the mouse
    // Counts clicks at the button itself, independent of the adapter. It tells a click that never
    // happened from one that was not passed on, and shows that the adapter leaves the button's own
    // callback in place.
    button.onClick = [this] { ++buttonClicks; };
  }

  juce::ToggleButton button;
  int buttonClicks = 0;
};

// Setting the state from code must stay silent in both directions, or a presenter that writes the
// state in answer to a change would hear its own write as a user's click.
TEST_F(ToggleButtonAdapter, SettingTheStateReportsNoClick) {
  ToggleButton adapter(button);
  CountingToggleListener listener;
  adapter.addListener(&listener);

  adapter.setToggleState(true);
  EXPECT_TRUE(button.getToggleState());
  adapter.setToggleState(false);
  EXPECT_FALSE(button.getToggleState());
  EXPECT_EQ(listener.clicks, 0);
  EXPECT_EQ(buttonClicks, 0);
}

TEST_F(ToggleButtonAdapter, AClickReachesTheListenersInAscendingAddressOrder) {
  ToggleButton adapter(button);
  std::array<CountingToggleListener, 3> listeners;
  std::vector<const CountingToggleListener*> order;
  for (auto& listener : listeners) listener.order = &order;
  // Array elements have ascending addresses, so registering 2, 0, 1 and expecting 0, 1, 2
  // separates address order from registration order. This differs from Clickable and DropDownMenu,
  // which call in registration order.
  adapter.addListener(&listeners[2]);
  adapter.addListener(&listeners[0]);
  adapter.addListener(&listeners[1]);
  adapter.addListener(&listeners[0]);
  adapter.addListener(nullptr);

  click(button);

  EXPECT_EQ(buttonClicks, 1);
  EXPECT_TRUE(button.getToggleState());
  EXPECT_EQ(order, (std::vector<const CountingToggleListener*>{&listeners[0], &listeners[1], &listeners[2]}));
}

TEST_F(ToggleButtonAdapter, ListenersRemovedDuringAClickAreSkippedAndRemovedOnesHearNothing) {
  ToggleButton adapter(button);
  std::array<CountingToggleListener, 3> listeners;
  for (auto& listener : listeners) adapter.addListener(&listener);
  // On the first click listener 0 is called, removes itself and listener 1, and the walk goes on
  // to listener 2. The second click finds only listener 2, hence the counts 1, 0 and 2.
  listeners[0].onClick = [&] {
    adapter.removeListener(&listeners[0]);
    adapter.removeListener(&listeners[1]);
  };

  click(button);
  click(button);

  EXPECT_EQ(buttonClicks, 2);
  EXPECT_EQ(listeners[0].clicks, 1);
  EXPECT_EQ(listeners[1].clicks, 0);
  EXPECT_EQ(listeners[2].clicks, 2);
}

TEST_F(ToggleButtonAdapter, AClickAfterTheAdapterIsGoneReachesNobody) {
  CountingToggleListener listener;
  {
    // The inner scope ends the adapter while button and listener live on. The button then counts
    // both clicks, the listener only the one made inside the scope.
    ToggleButton adapter(button);
    adapter.addListener(&listener);
    click(button);
  }

  click(button);

  EXPECT_EQ(buttonClicks, 2);
  EXPECT_EQ(listener.clicks, 1);
}

// ---- Drop-down menu --------------------------------------------------------------

class RecordingMenuListener final : public core::IDropDownMenu::Listener {
 public:
  RecordingMenuListener(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}

  void itemSelected(int64_t itemIndex) override { log.push_back(name + " " + std::to_string(itemIndex)); }

 private:
  std::vector<std::string>& log;
  std::string name;
};

class DropDownMenuAdapter : public ::testing::Test {
 protected:
  DropDownMenuAdapter() {
    int id = 1;
    // Ids run from 1 to 7 because JUCE reserves 0 for "nothing selected". An item's index is thus
    // its id minus one.
    for (const char* text : {"50%", "75%", "100%", "125%", "150%", "175%", "200%"}) box.addItem(text, id++);
    adapter.addListener(&listener);
  }

  juce::ComboBox box;
  DropDownMenu adapter{box};
  // Must precede the listener, which keeps a reference to it.
  std::vector<std::string> log;
  RecordingMenuListener listener{log, "menu"};
};

TEST_F(DropDownMenuAdapter, TheUserPickingAnItemReportsItsIndex) {
  // Stands in for the user's pick: the synchronous notification calls the listeners before this
  // returns. Id 5 is reported as index 4.
  box.setSelectedId(5, juce::sendNotificationSync);
  EXPECT_EQ(box.getText(), "150%");
  EXPECT_EQ(log, std::vector<std::string>{"menu 4"});
}

TEST_F(DropDownMenuAdapter, SelectingByIndexOrTextReportsNothing) {
  adapter.setSelectedIndex(4);
  EXPECT_EQ(box.getSelectedId(), 5);
  EXPECT_EQ(box.getText(), "150%");

  adapter.setText("75%");
  EXPECT_EQ(box.getSelectedId(), 2);

  // A text without a matching item is still displayed, but leaves no item selected, so the id
  // falls back to 0.
  adapter.setText("137%");
  EXPECT_EQ(box.getSelectedId(), 0);
  EXPECT_EQ(box.getText(), "137%");

  EXPECT_TRUE(log.empty());
}

TEST_F(DropDownMenuAdapter, IndicesWithoutAnItemSelectNothing) {
  // With seven items the valid indices are 0 to 6, so -1 and 7 lie just outside. The largest
  // int32_t matters because an id is the index plus one, which would not fit that type.
  for (const int32_t index : {-1, 7, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
    // Selects a real item anew in each round, so that an id of 0 afterwards shows the bad index
    // cleared the selection and did not merely leave it empty.
    adapter.setSelectedIndex(2);
    adapter.setSelectedIndex(index);
    EXPECT_EQ(box.getSelectedId(), 0) << index;
  }
  EXPECT_TRUE(log.empty());
}

TEST_F(DropDownMenuAdapter, ClearingTheSelectionReportsMinusOne) {
  adapter.setSelectedIndex(2);
  // Id 0 means no selection, and the same minus-one rule turns it into index -1.
  box.setSelectedId(0, juce::sendNotificationSync);
  EXPECT_EQ(log, std::vector<std::string>{"menu -1"});
}

TEST_F(DropDownMenuAdapter, ListenersHearInRegistrationOrderOnceEachUntilRemoved) {
  RecordingMenuListener second(log, "second");
  adapter.addListener(&second);
  // The fixture has already registered this listener. Adding it again must neither double its
  // calls nor move it behind "second".
  adapter.addListener(&listener);
  adapter.addListener(nullptr);

  box.setSelectedId(1, juce::sendNotificationSync);
  adapter.removeListener(&listener);
  box.setSelectedId(7, juce::sendNotificationSync);

  EXPECT_EQ(log, (std::vector<std::string>{"menu 0", "second 0", "second 6"}));
}

TEST(DropDownMenuAdapterLifetime, TheAdapterLeavesTheBoxWhenDestroyed) {
  juce::ComboBox box;
  box.addItem("50%", 1);
  std::vector<std::string> log;
  RecordingMenuListener listener(log, "menu");
  {
    DropDownMenu adapter(box);
    adapter.addListener(&listener);
  }
  // The box outlives the adapter here. A registration left behind in it would be called through a
  // destroyed object.
  box.setSelectedId(1, juce::sendNotificationSync);
  EXPECT_TRUE(log.empty());
}

// ---- Meter -------------------------------------------------------------------------

// The colours of the peak mark, as the meter paints it: a fill in the
// indicator colour. No mark is painted while the peak is at or below the bottom.
std::vector<juce::uint32> indicatorFills(corvUI::Meter& meter) {
  RecordingGraphics recording(meter.getWidth(), meter.getHeight());
  recording.paint(meter);
  std::vector<juce::uint32> colours;
  for (const auto& fill : recording.fills()) {
    const auto argb = fill.colour().getARGB();
    // Other fills, such as the bars, are skipped. Each matching fill gives one entry, so comparing
    // with a one-element vector also checks that the mark is painted just once.
    if (argb == Meter::normalColour || argb == Meter::clippingColour) colours.push_back(argb);
  }
  return colours;
}

class MeterAdapter : public ::testing::Test {
 protected:
  MeterAdapter() { widget.setBounds(0, 0, 8, 120); }

  corvUI::Meter widget{corvUI::MeterParameterSet{}};
};

TEST_F(MeterAdapter, ShowsMinus60To0DbWithAFullSecondaryBar) {
  // Set to something other than the expected value first, so the 0 dB read below, the top of the
  // range, must come from the adapter.
  widget.setSecondaryLevel(0.5f);
  Meter meter(widget);
  EXPECT_FLOAT_EQ(widget.getMinimum(), -60.0f);
  EXPECT_FLOAT_EQ(widget.getMaximum(), 0.0f);
  EXPECT_FLOAT_EQ(widget.getSecondaryLevel(), 0.0f);
}

TEST_F(MeterAdapter, LevelsAreKeptInsideTheRange) {
  Meter meter(widget);
  struct Case {
    float level;
    float shown;
  };
  // Values beyond either end stick to it: -150 shows as -60 and 6 as 0. The ends themselves and
  // -12.5 pass unchanged.
  for (const auto& c :
       {Case{-150.0f, -60.0f}, Case{-60.0f, -60.0f}, Case{-12.5f, -12.5f}, Case{0.0f, 0.0f}, Case{6.0f, 0.0f}}) {
    meter.setLevel(c.level);
    EXPECT_FLOAT_EQ(widget.getLevel(), c.shown) << c.level;
  }
  meter.setPeak(-3.0f);
  EXPECT_FLOAT_EQ(widget.getPeakLevel(), -3.0f);
}

TEST_F(MeterAdapter, ClippingPaintsThePeakMarkRed) {
  Meter meter(widget);
  // Above the -60 dB bottom, so there is a mark to paint. It is also below 0 dB, which shows that
  // the colour follows setClipping alone and not the peak.
  meter.setPeak(-6.0f);

  meter.setClipping(true);
  EXPECT_EQ(indicatorFills(widget), std::vector<juce::uint32>{0xFFF51804});
  meter.setClipping(false);
  EXPECT_EQ(indicatorFills(widget), std::vector<juce::uint32>{0xFF00FFFE});
}

// ---- Meter presenter ------------------------------------------------------------

struct MeterCall {
  std::string operation;
  float value;

  // Exact float comparison is right here, since the presenter is expected to hand the values on
  // unaltered.
  bool operator==(const MeterCall& other) const { return operation == other.operation && value == other.value; }
};

// GoogleTest finds this by argument-dependent lookup and uses it to print calls readably when a
// comparison fails.
void PrintTo(const MeterCall& call, std::ostream* os) { *os << call.operation << "(" << call.value << ")"; }

class RecordingMeter final : public IMeter {
 public:
  // The meter is moved into the presenter, so the test keeps access to the calls only through this
  // outside log.
  explicit RecordingMeter(std::vector<MeterCall>& log) : log(log) {}

  void setLevel(float level) override { log.push_back({"setLevel", level}); }
  void setPeak(float peak) override { log.push_back({"setPeak", peak}); }
  void setClipping(bool clipping) override { log.push_back({"setClipping", clipping ? 1.0f : 0.0f}); }

 private:
  std::vector<MeterCall>& log;
};

// The pinger is never left to tick: the tests ping it by hand.
class MeterPresenterTest : public ::testing::Test {
 protected:
  // Reads the fixture's level at the time of each call, so a test changes what the presenter sees
  // next by assigning to it. The counter shows how often the presenter asked.
  MeterPresenter::LevelSource source() {
    return [this] {
      ++reads;
      return level;
    };
  }

  Pinger pinger{33};
  engine::Level level;
  int reads = 0;
};

TEST_F(MeterPresenterTest, ShowsTheLevelAtOnceAndOnEveryPingInOrderLevelClippingPeak) {
  std::vector<MeterCall> log;
  level = {-20.0f, -3.0f};
  MeterPresenter presenter(std::make_unique<RecordingMeter>(log), pinger, source());
  EXPECT_EQ(log, (std::vector<MeterCall>{{"setLevel", -20.0f}, {"setClipping", 0.0f}, {"setPeak", -3.0f}}));

  log.clear();
  level = {-1.0f, 0.5f};
  pinger.timerCallback();
  // One read by the constructor and one by the ping: each update takes a single reading for all
  // three meter calls.
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(log, (std::vector<MeterCall>{{"setLevel", -1.0f}, {"setClipping", 1.0f}, {"setPeak", 0.5f}}));
}

TEST_F(MeterPresenterTest, APeakOfExactly0DbIsNotClippingAndAnythingAboveIsOnTheNextPing) {
  corvUI::Meter widget{corvUI::MeterParameterSet{}};
  widget.setBounds(0, 0, 8, 120);
  level = {-6.0f, 0.0f};
  MeterPresenter presenter(std::make_unique<Meter>(widget), pinger, source());
  EXPECT_EQ(indicatorFills(widget), std::vector<juce::uint32>{0xFF00FFFE});

  // Changing the source alone must not alter the meter; the red mark appears only after the ping.
  // The threshold is strict, so 0.0 is normal and 0.001 clips.
  level = {-6.0f, 0.001f};
  EXPECT_EQ(indicatorFills(widget), std::vector<juce::uint32>{0xFF00FFFE});
  pinger.timerCallback();
  EXPECT_EQ(indicatorFills(widget), std::vector<juce::uint32>{0xFFF51804});

  // Clipping is not latched: the next ping with a peak back at 0 dB restores the normal colour.
  level = {-6.0f, 0.0f};
  pinger.timerCallback();
  EXPECT_EQ(indicatorFills(widget), std::vector<juce::uint32>{0xFF00FFFE});
}

TEST_F(MeterPresenterTest, AnEngineWithoutALevelYetShowsAtTheBottomWithNoPeakMark) {
  corvUI::Meter widget{corvUI::MeterParameterSet{}};
  widget.setBounds(0, 0, 8, 120);
  level = engine::Level{};
  MeterPresenter presenter(std::make_unique<Meter>(widget), pinger, source());

  EXPECT_FLOAT_EQ(widget.getLevel(), -60.0f);
  EXPECT_TRUE(indicatorFills(widget).empty());
}

TEST_F(MeterPresenterTest, StopsListeningWhenDestroyed) {
  std::vector<MeterCall> log;
  { MeterPresenter presenter(std::make_unique<RecordingMeter>(log), pinger, source()); }
  pinger.timerCallback();
  // The single read is the constructor's. A second would mean that the ping still reached the
  // destroyed presenter.
  EXPECT_EQ(reads, 1);
}

TEST_F(MeterPresenterTest, RefusesAnEmptyLevelSourceOrANullMeter) {
  std::vector<MeterCall> log;
  // An empty std::function throws this type when called. The empty log checked below shows that
  // the failure comes before the meter is touched.
  EXPECT_THROW(MeterPresenter(std::make_unique<RecordingMeter>(log), pinger, MeterPresenter::LevelSource{}),
               std::bad_function_call);
  // The null meter is refused before the source is asked, which the final count of zero reads
  // confirms.
  EXPECT_THROW(MeterPresenter(nullptr, pinger, source()), std::invalid_argument);
  EXPECT_TRUE(log.empty());
  pinger.timerCallback();  // nothing was left registered
  EXPECT_EQ(reads, 0);
}

}  // namespace
}  // namespace corvx::kestrel
