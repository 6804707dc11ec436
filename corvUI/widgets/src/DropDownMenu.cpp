/*
 * Draws a drop-down header with a triangular arrow and a popup list that prefers to open
 * downwards, in colours that depend on whether the header is at rest, hovered or pressed. The
 * pointer's state is not stored but read on each paint, so the menu repaints when the pointer
 * enters or leaves. Painting the header also records the text colour for that state, and the
 * label, a child painted after its parent, picks it up. The setters of the menu pass new values to
 * the look-and-feel it owns and then repaint, as the look-and-feel does not repaint anything
 * itself.
 */
#include <corvUI/widgets/DropDownMenu.h>

#include <corvUI/Fonts.h>
#include <corvUI/Palette.h>

#include <algorithm>

namespace corvx::corvUI {

namespace {

constexpr float cornerSize = 2.0f;
// Used by the popup rows and by the header text, so that both start 6 pixels from their left edge.
constexpr int textInset = 6;
constexpr float arrowRightGap = 7.0f;

}  // namespace

DropDownMenuLookAndFeel::DropDownMenuLookAndFeel(const DropDownMenuParameterSet& parameters)
    : font(heeboLightTypeface().withPointHeight(parameters.fontBodyHeight)),
      borderThickness(parameters.borderThickness),
      fontColor(parameters.fontColor),
      hoverStateHeaderFontColor(parameters.hoverStateHeaderFontColor),
      clickStateHeaderFontColor(parameters.clickStateHeaderFontColor),
      arrowColor(parameters.arrowColor),
      hoverStateArrowColor(parameters.hoverStateArrowColor),
      clickStateArrowColor(parameters.clickStateArrowColor),
      borderColor(parameters.borderColor),
      hoverStateHeaderBorderColor(parameters.hoverStateHeaderBorderColor),
      clickStateHeaderBorderColor(parameters.clickStateHeaderBorderColor),
      backgroundColor(parameters.backgroundColor),
      selectionBackgroundColor(parameters.selectionBackgroundColor),
      headerTextColour(parameters.fontColor) {
  // A transparent colour lets JUCE make the popup window non-opaque, so the corners outside the
  // rounded plate show what is behind. The visible background comes from drawPopupMenuBackground.
  setColour(juce::PopupMenu::backgroundColourId, juce::Colour(0x00000000));
}

void DropDownMenuLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height) {
  const auto area = juce::Rectangle<int>(width, height).toFloat();
  g.setColour(nearBlackColour);
  g.fillRoundedRectangle(area, cornerSize);
  // Translucent by default: it tints the near-black base.
  g.setColour(backgroundColor);
  g.fillRoundedRectangle(area, cornerSize);
  // A thickness of zero or less draws no border. The stroke is centred on the window's edge, so
  // along the straight sides only its inner half shows: a thickness of 2 leaves 1 pixel.
  if (borderThickness > 0.0f) {
    g.setColour(borderColor);
    g.drawRoundedRectangle(area, cornerSize, borderThickness);
  }
}

void DropDownMenuLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area,
                                                bool /*isSeparator*/, bool /*isActive*/, bool isHighlighted,
                                                bool /*isTicked*/, bool /*hasSubMenu*/, const juce::String& text,
                                                const juce::String& /*shortcutKeyText*/, const juce::Drawable* /*icon*/,
                                                const juce::Colour* /*textColour*/) {
  // The highlight is the one state that changes a row's look; ticked and disabled items are drawn
  // like the others. Black text replaces the font colour on the selection background.
  if (isHighlighted) {
    g.setColour(selectionBackgroundColor);
    g.fillRect(area.toFloat());
    g.setColour(juce::Colours::black);
  } else {
    g.setColour(fontColor);
  }
  g.setFont(font);
  // Both sides lose the inset, so a row 100 wide leaves 88 for text, and longer text ends in an
  // ellipsis. A row narrower than 12 gets a width of 0 instead of a negative one.
  g.drawText(text,
             juce::Rectangle<int>(area.getX() + textInset, area.getY(), std::max(0, area.getWidth() - 2 * textInset),
                                  area.getHeight()),
             juce::Justification::centredLeft, true);
}

juce::Font DropDownMenuLookAndFeel::getPopupMenuFont() { return font; }

int DropDownMenuLookAndFeel::getMenuWindowFlags() {
  // Clears the shadow bit alone and keeps whatever other flags the base class asks for.
  return LookAndFeel_V4::getMenuWindowFlags() & ~juce::ComponentPeer::windowHasDropShadow;
}

void DropDownMenuLookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int /*buttonX*/,
                                           int /*buttonY*/, int /*buttonW*/, int /*buttonH*/, juce::ComboBox& box) {
  // Pressing wins over hovering. The argument true counts the children too, which is needed
  // because the label covers the whole box and would otherwise hide the pointer from it.
  const auto state = isButtonDown            ? HeaderState::pressed
                     : box.isMouseOver(true) ? HeaderState::hover
                                             : HeaderState::normal;
  drawHeader(g, width, height, state);
}

void DropDownMenuLookAndFeel::drawHeader(juce::Graphics& g, int width, int height, HeaderState state) {
  const auto pick = [state](juce::Colour normal, juce::Colour hover, juce::Colour pressed) {
    return state == HeaderState::pressed ? pressed : state == HeaderState::hover ? hover : normal;
  };
  // Kept for drawLabel, which has no state of its own to choose by. The header therefore has to be
  // painted before its label for the two to agree.
  headerTextColour = pick(fontColor, hoverStateHeaderFontColor, clickStateHeaderFontColor);

  const auto area = juce::Rectangle<int>(width, height).toFloat();
  g.setColour(backgroundColor);
  g.fillRoundedRectangle(area, cornerSize);
  if (borderThickness > 0.0f) {
    g.setColour(pick(borderColor, hoverStateHeaderBorderColor, clickStateHeaderBorderColor));
    g.drawRoundedRectangle(area, cornerSize, borderThickness);
  }

  // The arrow scales with the height while its distance from the right edge stays at 7 pixels. In
  // a box of 100 by 20 it is about 3.98 high and 7.61 wide, with its top at 8.01 and its left
  // corner at 85.39, pointing down.
  const auto h = static_cast<float>(height);
  const auto arrowHeight = 0.199f * h;
  const auto arrowWidth = 1.912f * arrowHeight;
  const auto top = (h - arrowHeight) / 2.0f;
  const auto left = static_cast<float>(width) - arrowWidth - arrowRightGap;
  juce::Path arrow;
  arrow.addTriangle(left, top, left + arrowWidth, top, left + arrowWidth / 2.0f, top + arrowHeight);
  g.setColour(pick(arrowColor, hoverStateArrowColor, clickStateArrowColor));
  g.fillPath(arrow);
}

juce::Font DropDownMenuLookAndFeel::getComboBoxFont(juce::ComboBox& /*box*/) { return font; }

void DropDownMenuLookAndFeel::positionComboBoxText(juce::ComboBox& box, juce::Label& label) {
  label.setBounds(box.getLocalBounds());
  // The drawn text does not follow this border: drawLabel takes its inset from textInset directly,
  // so a change made here alone does not move it.
  label.setBorderSize(juce::BorderSize<int>(1, textInset, 1, textInset));
  label.setFont(font);
}

juce::PopupMenu::Options DropDownMenuLookAndFeel::getOptionsForComboBoxPopupMenu(juce::ComboBox& box,
                                                                                 juce::Label& label) {
  return LookAndFeel_V4::getOptionsForComboBoxPopupMenu(box, label)
      .withPreferredPopupDirection(juce::PopupMenu::Options::PopupDirection::downwards);
}

void DropDownMenuLookAndFeel::drawLabel(juce::Graphics& g, juce::Label& label) {
  g.setColour(headerTextColour);
  g.setFont(font);
  // A label narrower than the inset gives up its whole width, so the text width reaches 0 but
  // never goes below: a width of 4 gives an inset of 4 and no room for text.
  const auto inset = std::min(label.getWidth(), textInset);
  g.drawText(label.getText(false), juce::Rectangle<int>(inset, 0, label.getWidth() - inset, label.getHeight()),
             juce::Justification::centredLeft, true);
}

// The typeface is kept and only the height changes. As drawLabel uses this font and not the
// label's, a repaint is enough to show the new height in the header.
void DropDownMenuLookAndFeel::setFontHeight(float pointHeight) { font = font.withPointHeight(pointHeight); }

void DropDownMenuLookAndFeel::setBorderThickness(float thickness) { borderThickness = thickness; }

void DropDownMenuLookAndFeel::setColours(juce::Colour fontColour, juce::Colour hoverStateHeaderFontColour,
                                         juce::Colour clickStateHeaderFontColour, juce::Colour arrowColour,
                                         juce::Colour hoverStateArrowColour, juce::Colour clickStateArrowColour,
                                         juce::Colour borderColour, juce::Colour hoverStateHeaderBorderColour,
                                         juce::Colour clickStateHeaderBorderColour, juce::Colour backgroundColour,
                                         juce::Colour selectionBackgroundColour) {
  // The header text colour in use is left as it is; the next drawHeader chooses it again from
  // these values.
  fontColor = fontColour;
  hoverStateHeaderFontColor = hoverStateHeaderFontColour;
  clickStateHeaderFontColor = clickStateHeaderFontColour;
  arrowColor = arrowColour;
  hoverStateArrowColor = hoverStateArrowColour;
  clickStateArrowColor = clickStateArrowColour;
  borderColor = borderColour;
  hoverStateHeaderBorderColor = hoverStateHeaderBorderColour;
  clickStateHeaderBorderColor = clickStateHeaderBorderColour;
  backgroundColor = backgroundColour;
  selectionBackgroundColor = selectionBackgroundColour;
}

DropDownMenu::DropDownMenu(const DropDownMenuParameterSet& parameters)
    : juce::ComboBox(juce::String()), lookAndFeel(std::make_unique<DropDownMenuLookAndFeel>(parameters)) {
  setWantsKeyboardFocus(false);
  setLookAndFeel(lookAndFeel.get());
}

DropDownMenu::~DropDownMenu() {
  // The popup is closed while its look-and-feel still exists, and the menu lets go of the pointer
  // before the object is destroyed.
  hidePopup();
  setLookAndFeel(nullptr);
  lookAndFeel.reset();
}

// Without this repaint the header would keep the colours of the state in which it was last
// painted.
void DropDownMenu::mouseEnter(const juce::MouseEvent& /*event*/) { repaint(); }

void DropDownMenu::mouseExit(const juce::MouseEvent& /*event*/) { repaint(); }

void DropDownMenu::setFontHeight(float pointHeight) {
  lookAndFeel->setFontHeight(pointHeight);
  repaint();
}

void DropDownMenu::setBorderThickness(float thickness) {
  lookAndFeel->setBorderThickness(thickness);
  repaint();
}

void DropDownMenu::setColours(juce::Colour fontColour, juce::Colour hoverStateHeaderFontColour,
                              juce::Colour clickStateHeaderFontColour, juce::Colour arrowColour,
                              juce::Colour hoverStateArrowColour, juce::Colour clickStateArrowColour,
                              juce::Colour borderColour, juce::Colour hoverStateHeaderBorderColour,
                              juce::Colour clickStateHeaderBorderColour, juce::Colour backgroundColour,
                              juce::Colour selectionBackgroundColour) {
  lookAndFeel->setColours(fontColour, hoverStateHeaderFontColour, clickStateHeaderFontColour, arrowColour,
                          hoverStateArrowColour, clickStateArrowColour, borderColour, hoverStateHeaderBorderColour,
                          clickStateHeaderBorderColour, backgroundColour, selectionBackgroundColour);
  repaint();
}

void DropDownMenu::setSelectedIndex(int index, juce::NotificationType notification) {
  // An index out of range leaves the selection alone, whereas JUCE would clear it: with three
  // items, 0 to 2 select and -1 or 3 do nothing.
  if (juce::isPositiveAndBelow(index, getNumItems())) setSelectedItemIndex(index, notification);
}

}  // namespace corvx::corvUI
