/*
 * Checks the combo box by painting it, or single parts of its look-and-feel, into a
 * RecordingGraphics and comparing the recorded fills and texts with expected colours and geometry.
 * The fixture's box is 80 by 20 with two items, and the expected numbers follow from that size.
 * Layout happens during painting, so the tests of the pop-up's look paint the box first. The last
 * test opens a real menu window and destroys the box beneath it.
 */
#include <corvUI/widgets/ComboBox.h>

#include <corvUI/Fonts.h>

#include <RecordingGraphics.h>

#include "PopupMenuTestSupport.h"

#include <gtest/gtest.h>

namespace corvx::corvUI {
namespace {

using testsupport::RecordingGraphics;

// The two areas share one colour and differ in opacity: 0x33 is 20 percent, 0x99 is 60 percent.
const juce::Colour iconAreaColour{0x33000700};
const juce::Colour textAreaColour{0x99000700};
const juce::Colour tickColour{0xff18efe3};

// Relies on the label being the first child of the box.
juce::Label& labelOf(juce::ComboBox& box) { return *dynamic_cast<juce::Label*>(box.getChildComponent(0)); }

void expectRectangle(juce::Rectangle<float> actual, juce::Rectangle<float> expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.getX(), expected.getX(), tolerance);
  EXPECT_NEAR(actual.getY(), expected.getY(), tolerance);
  EXPECT_NEAR(actual.getWidth(), expected.getWidth(), tolerance);
  EXPECT_NEAR(actual.getHeight(), expected.getHeight(), tolerance);
}

// The tick's strokes; the drawable's stroke outline is taller than wide, so it
// fills the square's height.
std::vector<RecordingGraphics::Operation> tickFills(const RecordingGraphics& recorder) {
  // Fills are matched with their alpha set to 1, so the tick is found by its hue whatever its
  // opacity.
  std::vector<RecordingGraphics::Operation> result;
  for (const auto& op : recorder.fills())
    if (op.colour().withAlpha(1.0f) == tickColour) result.push_back(op);
  return result;
}

// The tick may be recorded as several fills, so their bounds are joined before comparing. It must
// match the square in centre and height, but may be narrower. A failed ASSERT here leaves this
// helper, not the test that called it.
void expectTickCentredIn(const std::vector<RecordingGraphics::Operation>& tick, juce::Rectangle<float> square) {
  ASSERT_FALSE(tick.empty());
  auto bounds = tick.front().bounds;
  for (const auto& op : tick) bounds = bounds.getUnion(op.bounds);
  EXPECT_NEAR(bounds.getCentreX(), square.getCentreX(), 0.05f);
  EXPECT_NEAR(bounds.getCentreY(), square.getCentreY(), 0.05f);
  EXPECT_NEAR(bounds.getHeight(), square.getHeight(), 0.05f);
  EXPECT_LE(bounds.getWidth(), square.getWidth());
}

class ComboBoxTest : public ::testing::Test {
 protected:
  ComboBoxTest() : box(juce::String(), heeboMediumTypeface()) {
    box.setSize(80, 20);
    box.addItem("One", 1);
    box.addItem("Two", 2);
  }

  // Paints the box, which lays it out for its height.
  std::unique_ptr<RecordingGraphics> paintBox() {
    auto recorder = std::make_unique<RecordingGraphics>(box.getWidth(), box.getHeight());
    recorder->paint(box);
    return recorder;
  }

  ComboBox box;
};

// The tick square is as wide as the box is high, 20 pixels. After a gap of 3 the text area takes
// the rest: it starts at 23 and is 80 - 23 = 57 wide. The tick is inset by a quarter of the
// square, 5 pixels on each side.
TEST_F(ComboBoxTest, PaintsATickSquareAndADarkTextArea) {
  const auto recorder = paintBox();
  const auto fills = recorder->fills();
  // Stops the test before the indexing below could run past the end.
  ASSERT_GE(fills.size(), 3u);
  EXPECT_EQ(fills[0].colour(), textAreaColour);
  EXPECT_EQ(fills[0].bounds, juce::Rectangle<float>(23.0f, 0.0f, 57.0f, 20.0f));
  EXPECT_EQ(fills[1].colour(), iconAreaColour);
  EXPECT_EQ(fills[1].bounds, juce::Rectangle<float>(0.0f, 0.0f, 20.0f, 20.0f));

  const auto tick = tickFills(*recorder);
  expectTickCentredIn(tick, {5.0f, 5.0f, 10.0f, 10.0f});
  for (const auto& op : tick) EXPECT_EQ(op.layerOpacity, 1.0f);
  // No outline: nothing but the two areas and the tick.
  EXPECT_EQ(fills.size(), 2u + tick.size());
}

TEST_F(ComboBoxTest, DisabledBoxDrawsItsTickAtHalfOpacity) {
  box.setEnabled(false);
  const auto tick = tickFills(*paintBox());
  ASSERT_FALSE(tick.empty());
  // The dimming shows in the layer's opacity, where the enabled box has 1.0.
  for (const auto& op : tick) EXPECT_EQ(op.layerOpacity, 0.5f);
}

TEST_F(ComboBoxTest, LabelFollowsTheHeightOfTheLastPaint) {
  auto& label = labelOf(box);
  // Adding items and setting the size do not lay the label out; the first paint does.
  EXPECT_EQ(label.getHeight(), 0);

  box.setSelectedId(2, juce::dontSendNotification);
  const auto recorder = paintBox();
  EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(23, 0, 57, 20));
  EXPECT_EQ(label.getJustificationType(), juce::Justification::centredLeft);
  // Point height and JUCE's font height are different measures, so the expected height is taken
  // from a font built the same way.
  EXPECT_FLOAT_EQ(label.getFont().getHeight(), heeboMediumTypeface().withPointHeight(20.0f).getHeight());
  const auto texts = recorder->texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Two");
  EXPECT_GE(texts[0].bounds.getX(), 23.0f);

  // A new size takes effect at the next paint. The label's left edge grows with the height, 23 at
  // 20 and 46 at 40, which leaves 80 - 46 = 34 for the text.
  box.setSize(80, 40);
  paintBox();
  EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(46, 0, 34, 40));
}

TEST_F(ComboBoxTest, RegistersItsColours) {
  auto& lookAndFeel = box.getLookAndFeel();
  EXPECT_EQ(lookAndFeel.findColour(juce::PopupMenu::backgroundColourId), juce::Colour(0xdc000000));
  EXPECT_EQ(lookAndFeel.findColour(juce::PopupMenu::highlightedBackgroundColourId), juce::Colour(0x643898a0));
  EXPECT_EQ(lookAndFeel.findColour(juce::ComboBox::textColourId), juce::Colour(0xff51e8d8));
  EXPECT_EQ(lookAndFeel.findColour(juce::ComboBox::outlineColourId), juce::Colour(0xff19f0e6));
  EXPECT_FALSE(box.getWantsKeyboardFocus());
}

TEST_F(ComboBoxTest, PopUpBackgroundIsInsetByHalfItsOutline) {
  paintBox();
  RecordingGraphics recorder(100, 60);
  box.getLookAndFeel().drawPopupMenuBackground(recorder.graphics(), 100, 60);

  const auto fills = recorder.fills();
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0].colour(), juce::Colour(0xdc000000));
  const auto background = fills[0].pathInComponent();
  // An inset of 1 on each side turns 100 by 60 into 98 by 58.
  expectRectangle(background.getBounds(), {1.0f, 1.0f, 98.0f, 58.0f});
  // Corners of radius 4.
  EXPECT_TRUE(background.contains(5.0f, 1.2f));
  // The corner's centre is (5, 5). This point is about 4.8 away from it, beyond the radius of 4,
  // and so lies outside the rounding.
  EXPECT_FALSE(background.contains(1.6f, 1.6f));

  // A 2-pixel outline centred on the background's edge.
  EXPECT_EQ(fills[1].colour(), juce::Colour(0xff19f0e6));
  const auto outline = fills[1].pathInComponent();
  expectRectangle(outline.getBounds(), {0.0f, 0.0f, 100.0f, 60.0f}, 0.05f);
  // The stroke covers y 0 to 2 at the top edge: points just inside both limits are hit, and one
  // just past 2 is not.
  EXPECT_TRUE(outline.contains(50.0f, 0.2f));
  EXPECT_TRUE(outline.contains(50.0f, 1.8f));
  EXPECT_FALSE(outline.contains(50.0f, 2.2f));
}

// The item is 100 by 24. Its row begins at 23, like the text area of the painted box, and keeps 2
// pixels free at the right, top and bottom, which gives 75 by 20. The text starts 6 pixels into
// the row, at 29.
TEST_F(ComboBoxTest, PopUpItemRowStartsRightOfTheTickSquare) {
  struct Case {
    bool active;
    bool highlighted;
    juce::Colour rowColour;
    juce::uint8 textAlpha;
  };
  const auto rowFont = heeboMediumTypeface().withPointHeight(20.0f);
  paintBox();
  // An inactive item keeps the row colour but fades its text: 0.3 * 255 is 76.5, cut to an alpha
  // of 76.
  for (const auto& c : {Case{true, false, iconAreaColour, 0xff}, Case{true, true, juce::Colour(0x643898a0), 0xff},
                        Case{false, false, iconAreaColour, juce::uint8(0.3f * 255.0f)}}) {
    SCOPED_TRACE(::testing::Message() << c.active << c.highlighted);
    RecordingGraphics recorder(100, 24);
    box.getLookAndFeel().drawPopupMenuItem(recorder.graphics(), {0, 0, 100, 24}, false, c.active, c.highlighted, false,
                                           false, "Item", {}, nullptr, nullptr);
    const auto fills = recorder.fills();
    ASSERT_GE(fills.size(), 1u);
    EXPECT_EQ(fills[0].colour(), c.rowColour);
    EXPECT_EQ(fills[0].bounds, juce::Rectangle<float>(23.0f, 2.0f, 75.0f, 20.0f));

    const auto texts = recorder.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Item");
    EXPECT_NEAR(texts[0].origin.x, 29.0f, 1e-3f);
    EXPECT_FLOAT_EQ(texts[0].font.getHeight(), rowFont.getHeight());
    // Hue and alpha are compared apart, since the alpha alone differs between the cases.
    EXPECT_EQ(texts[0].colour().withAlpha(juce::uint8(0xff)), juce::Colour(0xff51e8d8));
    EXPECT_EQ(texts[0].colour().getAlpha(), c.textAlpha);
    EXPECT_TRUE(tickFills(recorder).empty());
  }
}

// The item starts at y 30 to show that the tick moves with it: with the same inset of 5 as in the
// box, it lies at 30 + 5 = 35.
TEST_F(ComboBoxTest, TickedItemShowsTheTickInItsSquare) {
  paintBox();
  RecordingGraphics recorder(100, 60);
  box.getLookAndFeel().drawPopupMenuItem(recorder.graphics(), {0, 30, 100, 24}, false, true, false, true, false, "Item",
                                         {}, nullptr, nullptr);
  expectTickCentredIn(tickFills(recorder), {5.0f, 35.0f, 10.0f, 10.0f});
}

// Minimum width and row height repeat the box's 80 by 20, and the selected item is the one the
// menu must show when it opens.
TEST_F(ComboBoxTest, PopUpOpensUpwardsAtTheBoxsWidth) {
  box.setSelectedId(2, juce::dontSendNotification);
  paintBox();
  const auto options = box.getLookAndFeel().getOptionsForComboBoxPopupMenu(box, labelOf(box));
  EXPECT_EQ(options.getPreferredPopupDirection(), juce::PopupMenu::Options::PopupDirection::upwards);
  EXPECT_EQ(options.getTargetComponent(), &box);
  EXPECT_EQ(options.getMinimumWidth(), 80);
  EXPECT_EQ(options.getMaximumNumColumns(), 1);
  EXPECT_EQ(options.getStandardItemHeight(), 20);
  EXPECT_EQ(options.getInitiallySelectedItemId(), 2);
  EXPECT_EQ(options.getItemThatMustBeVisible(), 2);
}

TEST_F(ComboBoxTest, SelectingAnItemNotifiesOnce) {
  struct Counter : juce::ComboBox::Listener {
    void comboBoxChanged(juce::ComboBox*) override { ++changes; }
    int changes = 0;
  } counter;
  box.addListener(&counter);
  box.setSelectedId(2, juce::sendNotificationSync);
  // Selecting the id that is already selected is no change, so the counter stays at 1. Synchronous
  // notification lets the test read it at once.
  box.setSelectedId(2, juce::sendNotificationSync);
  EXPECT_EQ(counter.changes, 1);
  EXPECT_EQ(box.getText(), "Two");
  // The counter is a local and dies before the fixture's box, so it must be unregistered.
  box.removeListener(&counter);
}

// The open menu draws with the box's look-and-feel, so it has to close before that object is
// deleted. The box sits at y 300 to leave room for the menu above it.
TEST(ComboBoxPopUpTest, DestroyedBoxClosesItsOpenPopUpWhileItsLookAndFeelLives) {
  const testsupport::ScopedScreen screen;
  juce::Component parent;
  parent.setBounds(0, 0, 400, 400);
  auto box = std::make_unique<ComboBox>(juce::String(), heeboMediumTypeface());
  box->setBounds(100, 300, 80, 20);
  box->addItem("One", 1);
  parent.addAndMakeVisible(*box);

  // Marks the pop-up as open in the box itself. The window is then opened by hand, because no
  // message is dispatched that would show it.
  testsupport::pressMouse(*box, 10.0f, 10.0f);
  ASSERT_TRUE(box->isPopupActive());
  auto* window = testsupport::openMenuWindow(*box, parent);
  ASSERT_NE(window, nullptr);
  // Upwards: the menu ends above the box.
  EXPECT_LE(window->getBottom(), box->getY());

  // Still attached to its look-and-feel when the pop-up closes, so the
  // look-and-feel has not been deleted yet.
  const auto* lookAndFeel = &box->getLookAndFeel();
  // The callback needs its own pointer: reset() empties the unique_ptr before it deletes the box.
  const juce::Component* destroyed = box.get();
  auto closedWhileAttached = false;
  const testsupport::HideWatcher watcher(*window,
                                         [&] { closedWhileAttached = &destroyed->getLookAndFeel() == lookAndFeel; });
  box.reset();
  EXPECT_TRUE(closedWhileAttached);
  testsupport::deleteDismissedMenus();
  // The call returns whether a menu was still active, so false means that none was left behind.
  EXPECT_FALSE(juce::PopupMenu::dismissAllActiveMenus());
}

}  // namespace
}  // namespace corvx::corvUI
