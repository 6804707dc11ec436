/*
 * Checks the drop-down menu, mostly by calling its look-and-feel directly and reading back the
 * fills and texts that a RecordingGraphics collected. Drawing a header has two results: the fills
 * for plate, border and arrow, and a text colour that the look-and-feel remembers for the label.
 * Several tests look at both. The fixture's parameter set gives each role its own colour, so a
 * mix-up shows. The last test destroys a menu while its pop-up is open.
 */
#include <corvUI/widgets/DropDownMenu.h>

#include <corvUI/Fonts.h>
#include <corvUI/Palette.h>

#include <RecordingGraphics.h>

#include "PopupMenuTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <tuple>

namespace corvx::corvUI {
namespace {

using testsupport::RecordingGraphics;
using HeaderState = DropDownMenuLookAndFeel::HeaderState;

// Every colour different, so a test sees which one was used.
DropDownMenuParameterSet distinctColours() {
  // The colours are numbered in their last byte, 1 to 0x0b. The background alone is translucent,
  // which lets the pop-up test tell it from the base beneath it.
  DropDownMenuParameterSet set;
  set.fontBodyHeight = 14.0f;
  set.borderThickness = 1.5f;
  set.fontColor = juce::Colour(0xff000001);
  set.hoverStateHeaderFontColor = juce::Colour(0xff000002);
  set.clickStateHeaderFontColor = juce::Colour(0xff000003);
  set.arrowColor = juce::Colour(0xff000004);
  set.hoverStateArrowColor = juce::Colour(0xff000005);
  set.clickStateArrowColor = juce::Colour(0xff000006);
  set.borderColor = juce::Colour(0xff000007);
  set.hoverStateHeaderBorderColor = juce::Colour(0xff000008);
  set.clickStateHeaderBorderColor = juce::Colour(0xff000009);
  set.backgroundColor = juce::Colour(0xcc00000a);
  set.selectionBackgroundColor = juce::Colour(0xff00000b);
  return set;
}

class DropDownMenuTest : public ::testing::Test {
 protected:
  // The set is declared before the menu and so exists when the menu is built from it. The tests
  // use it again as the source of expected values.
  DropDownMenuTest() : set(distinctColours()), menu(set) {
    menu.setSize(100, 21);
    menu.addItem("100%", 1);
    menu.addItem("150%", 2);
  }

  // The cast to a reference throws if the menu uses another look-and-feel, so a test cannot go on
  // with a null pointer.
  DropDownMenuLookAndFeel& lookAndFeel() { return dynamic_cast<DropDownMenuLookAndFeel&>(menu.getLookAndFeel()); }

  DropDownMenuParameterSet set;
  DropDownMenu menu;
};

TEST_F(DropDownMenuTest, TakesItsSettingsFromTheParameterSet) {
  auto& lf = lookAndFeel();
  EXPECT_EQ(lf.getFont().getTypefacePtr(), heeboLightTypeface().getTypefacePtr());
  EXPECT_FLOAT_EQ(lf.getFont().getHeight(), heeboLightTypeface().withPointHeight(14.0f).getHeight());
  // Before any header has been drawn, the text colour is that of the normal state.
  EXPECT_EQ(lf.getHeaderTextColour(), set.fontColor);
  // The registered colour is fully transparent; the visible background comes from
  // drawPopupMenuBackground, which has its own test below.
  EXPECT_EQ(lf.findColour(juce::PopupMenu::backgroundColourId), juce::Colour(0x00000000));
  EXPECT_FALSE(menu.getWantsKeyboardFocus());
}

// The state is passed in directly, so hover can be tested without a pointer. The fills come in a
// fixed order: plate, border, arrow.
TEST_F(DropDownMenuTest, HeaderColoursFollowTheState) {
  struct Case {
    HeaderState state;
    juce::Colour text;
    juce::Colour border;
    juce::Colour arrow;
  };
  const Case cases[] = {
      {HeaderState::normal, set.fontColor, set.borderColor, set.arrowColor},
      {HeaderState::hover, set.hoverStateHeaderFontColor, set.hoverStateHeaderBorderColor, set.hoverStateArrowColor},
      {HeaderState::pressed, set.clickStateHeaderFontColor, set.clickStateHeaderBorderColor, set.clickStateArrowColor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    RecordingGraphics recorder(100, 21);
    lookAndFeel().drawHeader(recorder.graphics(), 100, 21, c.state);
    const auto fills = recorder.fills();
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[0].colour(), set.backgroundColor);
    EXPECT_EQ(fills[1].colour(), c.border);
    EXPECT_EQ(fills[2].colour(), c.arrow);
    // The header draws no text itself. It leaves the colour for the label, so this must be read
    // after drawHeader and before the next case.
    EXPECT_EQ(lookAndFeel().getHeaderTextColour(), c.text);
  }
}

TEST_F(DropDownMenuTest, PaintedBoxIsPressedWhileTheButtonIsDownElseNormal) {
  // The pointer is never over a component without a screen, so the hover
  // state comes only through drawHeader above.
  for (const auto& [buttonDown, arrow, text] :
       {std::tuple{false, set.arrowColor, set.fontColor},
        std::tuple{true, set.clickStateArrowColor, set.clickStateHeaderFontColor}}) {
    RecordingGraphics recorder(100, 21);
    // Drawn through the entry point that JUCE calls, which has to derive the state from the button
    // flag and the pointer.
    lookAndFeel().drawComboBox(recorder.graphics(), 100, 21, buttonDown, 0, 0, 100, 21, menu);
    const auto fills = recorder.fills();
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[2].colour(), arrow);
    EXPECT_EQ(lookAndFeel().getHeaderTextColour(), text);
  }
}

// The header is 100 by 21. The arrow's right edge is at 100 - 7 = 93, and it is centred
// vertically: 8.4105 plus half of 4.179 is 10.5, half the height.
TEST_F(DropDownMenuTest, HeaderIsARoundedPlateWithAnArrowSevenPixelsFromTheRight) {
  RecordingGraphics recorder(100, 21);
  lookAndFeel().drawHeader(recorder.graphics(), 100, 21, HeaderState::normal);
  const auto fills = recorder.fills();
  ASSERT_EQ(fills.size(), 3u);

  const auto plate = fills[0].pathInComponent();
  EXPECT_EQ(plate.getBounds(), juce::Rectangle<float>(0.0f, 0.0f, 100.0f, 21.0f));
  // The corner's centre is (2, 2), and this point is about 2.5 away from it, so it falls outside.
  EXPECT_FALSE(plate.contains(0.2f, 0.2f));  // corner of radius 2
  EXPECT_TRUE(plate.contains(1.0f, 2.0f));
  // The outline is centred on the plate's edge.
  EXPECT_NEAR(fills[1].pathInComponent().getBounds().getX(), -0.75f, 0.01f);

  const auto arrow = fills[2].pathInComponent();
  const auto bounds = arrow.getBounds();
  EXPECT_NEAR(bounds.getX(), 85.0098f, 1e-3f);
  EXPECT_NEAR(bounds.getY(), 8.4105f, 1e-3f);
  EXPECT_NEAR(bounds.getWidth(), 7.9902f, 1e-3f);
  EXPECT_NEAR(bounds.getHeight(), 4.179f, 1e-3f);
  EXPECT_NEAR(bounds.getRight(), 93.0f, 1e-3f);
  // Pointing down: wide at the top, a point at the bottom centre.
  EXPECT_TRUE(arrow.contains(bounds.getCentreX(), bounds.getBottom() - 0.5f));
  // Near the bottom left, the point lies beside the tip; in an upward arrow it would be inside the
  // base.
  EXPECT_FALSE(arrow.contains(bounds.getX() + 0.5f, bounds.getBottom() - 0.5f));
}

// With a thickness of 0 the border is left out rather than drawn empty, so the arrow moves up to
// index 1.
TEST_F(DropDownMenuTest, ZeroBorderThicknessDrawsNoOutline) {
  menu.setBorderThickness(0.0f);
  RecordingGraphics recorder(100, 21);
  lookAndFeel().drawHeader(recorder.graphics(), 100, 21, HeaderState::normal);
  const auto fills = recorder.fills();
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0].colour(), set.backgroundColor);
  EXPECT_EQ(fills[1].colour(), set.arrowColor);
}

TEST_F(DropDownMenuTest, HeaderTextIsWrittenInTheColourOfTheLatestHeader) {
  menu.setSelectedId(2, juce::dontSendNotification);
  RecordingGraphics recorder(100, 21);
  // Paints the whole menu with its label, unlike the tests that call drawHeader. The header goes
  // first and sets the colour that the label's text then uses.
  recorder.paint(menu);

  auto* label = dynamic_cast<juce::Label*>(menu.getChildComponent(0));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getBounds(), menu.getLocalBounds());
  // The order is top, left, bottom, right; the left border of 6 is where the text starts.
  EXPECT_EQ(label->getBorderSize(), juce::BorderSize<int>(1, 6, 1, 6));

  const auto texts = recorder.texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "150%");
  EXPECT_EQ(texts[0].colour(), set.fontColor);
  EXPECT_NEAR(texts[0].origin.x, 6.0f, 1e-3f);
  EXPECT_FLOAT_EQ(texts[0].font.getHeight(), lookAndFeel().getFont().getHeight());
}

TEST_F(DropDownMenuTest, NewSettingsShowAtTheNextPaint) {
  // Drawn into a recorder that is thrown away; the purpose is to leave the hover text colour as
  // the latest one.
  lookAndFeel().drawHeader(RecordingGraphics(100, 21).graphics(), 100, 21, HeaderState::hover);
  auto changed = set;
  changed.hoverStateHeaderFontColor = juce::Colour(0xff123456);
  changed.hoverStateArrowColor = juce::Colour(0xff654321);
  menu.setColours(changed.fontColor, changed.hoverStateHeaderFontColor, changed.clickStateHeaderFontColor,
                  changed.arrowColor, changed.hoverStateArrowColor, changed.clickStateArrowColor, changed.borderColor,
                  changed.hoverStateHeaderBorderColor, changed.clickStateHeaderBorderColor, changed.backgroundColor,
                  changed.selectionBackgroundColor);
  // setColours alone does not touch the remembered text colour. It still has the old hover value
  // until the header is drawn again below.
  EXPECT_EQ(lookAndFeel().getHeaderTextColour(), set.hoverStateHeaderFontColor);

  RecordingGraphics recorder(100, 21);
  lookAndFeel().drawHeader(recorder.graphics(), 100, 21, HeaderState::hover);
  const auto fills = recorder.fills();
  ASSERT_EQ(fills.size(), 3u);
  EXPECT_EQ(fills[2].colour(), changed.hoverStateArrowColor);
  EXPECT_EQ(lookAndFeel().getHeaderTextColour(), changed.hoverStateHeaderFontColor);

  // A new height reaches the font without a paint and leaves the typeface as it was.
  menu.setFontHeight(20.0f);
  EXPECT_FLOAT_EQ(lookAndFeel().getFont().getHeight(), heeboLightTypeface().withPointHeight(20.0f).getHeight());
  EXPECT_EQ(lookAndFeel().getFont().getTypefacePtr(), heeboLightTypeface().getTypefacePtr());
}

// The background colour has an alpha of 0xcc, 80 percent, so the base shows through it. The base
// must therefore be painted first, the tint over it and the border last.
TEST_F(DropDownMenuTest, PopUpBackgroundTintsANearBlackBase) {
  RecordingGraphics recorder(100, 60);
  lookAndFeel().drawPopupMenuBackground(recorder.graphics(), 100, 60);
  const auto fills = recorder.fills();
  ASSERT_EQ(fills.size(), 3u);
  EXPECT_EQ(fills[0].colour(), nearBlackColour);
  EXPECT_EQ(fills[1].colour(), set.backgroundColor);
  EXPECT_EQ(fills[2].colour(), set.borderColor);
  // Base and tint cover the full window. The border is left out of this check, being a stroke and
  // not a plate.
  for (const auto i : {0, 1})
    EXPECT_EQ(fills[i].pathInComponent().getBounds(), juce::Rectangle<float>(0.0f, 0.0f, 100.0f, 60.0f));
}

// A plain item and a ticked one must look the same, text without any fill. Highlighting adds one
// fill over the full row and turns the text black. The row starts at y 30 to show that the fill
// follows the item's position.
TEST_F(DropDownMenuTest, HighlightedItemWritesBlackOnTheSelectionColour) {
  struct Case {
    bool highlighted;
    bool ticked;
  };
  for (const auto& c : {Case{false, false}, Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(::testing::Message() << c.highlighted << c.ticked);
    RecordingGraphics recorder(100, 60);
    lookAndFeel().drawPopupMenuItem(recorder.graphics(), {0, 30, 100, 20}, false, true, c.highlighted, c.ticked, false,
                                    "150%", {}, nullptr, nullptr);
    const auto texts = recorder.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "150%");
    EXPECT_NEAR(texts[0].origin.x, 6.0f, 1e-3f);
    const auto fills = recorder.fills();
    if (c.highlighted) {
      ASSERT_EQ(fills.size(), 1u);
      EXPECT_EQ(fills[0].colour(), set.selectionBackgroundColor);
      EXPECT_EQ(fills[0].bounds, juce::Rectangle<float>(0.0f, 30.0f, 100.0f, 20.0f));
      EXPECT_EQ(texts[0].colour(), juce::Colour(0xff000000));
    } else {
      EXPECT_TRUE(fills.empty());  // no row fill, no tick
      EXPECT_EQ(texts[0].colour(), set.fontColor);
    }
  }
}

// Width and row height come from the menu's own size, 100 by 21, and no paint is needed before
// asking for the options.
TEST_F(DropDownMenuTest, PopUpOpensDownwardsWithoutAShadow) {
  EXPECT_EQ(lookAndFeel().getMenuWindowFlags() & juce::ComponentPeer::windowHasDropShadow, 0);
  auto& label = *dynamic_cast<juce::Label*>(menu.getChildComponent(0));
  const auto options = lookAndFeel().getOptionsForComboBoxPopupMenu(menu, label);
  EXPECT_EQ(options.getPreferredPopupDirection(), juce::PopupMenu::Options::PopupDirection::downwards);
  EXPECT_EQ(options.getTargetComponent(), &menu);
  EXPECT_EQ(options.getMinimumWidth(), 100);
  EXPECT_EQ(options.getStandardItemHeight(), 21);
}

TEST_F(DropDownMenuTest, SelectingByIndexNotifiesOnceAndIgnoresIndicesOutsideTheItems) {
  struct Counter : juce::ComboBox::Listener {
    void comboBoxChanged(juce::ComboBox*) override { ++changes; }
    int changes = 0;
  } counter;
  menu.addListener(&counter);

  // Indices count from 0 while the ids were given from 1, so index 1 selects the item with id 2.
  menu.setSelectedIndex(1, juce::sendNotificationSync);
  EXPECT_EQ(counter.changes, 1);
  EXPECT_EQ(menu.getSelectedId(), 2);

  // The values are one below the first index, one past the last, and both ends of int.
  // juce::ComboBox maps an unknown index to id 0, which would clear the selection; this menu keeps
  // its selection and sends no notification.
  for (const auto index : {-1, 2, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(index);
    menu.setSelectedIndex(index, juce::sendNotificationSync);
    EXPECT_EQ(menu.getSelectedId(), 2);
    EXPECT_EQ(menu.getText(), "150%");
  }
  EXPECT_EQ(counter.changes, 1);
  menu.removeListener(&counter);
}

// Same order as in the combo box: the pop-up must close while the look-and-feel it draws with
// still exists. Here the menu sits near the top of the parent, with room for the pop-up below.
TEST(DropDownMenuPopUpTest, DestroyedMenuClosesItsOpenPopUpWhileItsLookAndFeelLives) {
  const testsupport::ScopedScreen screen;
  juce::Component parent;
  parent.setBounds(0, 0, 400, 400);
  auto menu = std::make_unique<DropDownMenu>(DropDownMenuParameterSet{});
  menu->setBounds(100, 50, 100, 21);
  menu->addItem("100%", 1);
  parent.addAndMakeVisible(*menu);

  // The press sets the menu's own open flag, which its destruction then has to act on;
  // openMenuWindow supplies the actual window.
  testsupport::pressMouse(*menu, 10.0f, 10.0f);
  ASSERT_TRUE(menu->isPopupActive());
  auto* window = testsupport::openMenuWindow(*menu, parent);
  ASSERT_NE(window, nullptr);
  EXPECT_GE(window->getY(), menu->getBottom());

  // Still attached to its look-and-feel when the pop-up closes, so the
  // look-and-feel has not been deleted yet.
  const auto* lookAndFeel = &menu->getLookAndFeel();
  // Kept apart from the unique_ptr, which is already empty when the callback runs during reset().
  const juce::Component* destroyed = menu.get();
  // Starts as false, so the test also fails if the window is never hidden.
  auto closedWhileAttached = false;
  const testsupport::HideWatcher watcher(*window,
                                         [&] { closedWhileAttached = &destroyed->getLookAndFeel() == lookAndFeel; });
  menu.reset();
  EXPECT_TRUE(closedWhileAttached);
  // Deletes the hidden window now, so that the check below finds no menu left.
  testsupport::deleteDismissedMenus();
  EXPECT_FALSE(juce::PopupMenu::dismissAllActiveMenus());
}

}  // namespace
}  // namespace corvx::corvUI
