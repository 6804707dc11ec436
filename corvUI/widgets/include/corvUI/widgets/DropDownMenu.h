#pragma once

#include <corvUI/core/ParameterSets.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace corvx::corvUI {

// A rounded header with a small downward arrow whose colours follow the
// pointer, and a shadowless pop-up list that opens downwards.
class DropDownMenuLookAndFeel : public juce::LookAndFeel_V4 {
 public:
  enum class HeaderState { normal, hover, pressed };

  explicit DropDownMenuLookAndFeel(const DropDownMenuParameterSet& parameters);

  void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
  void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                         bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                         const juce::String& shortcutKeyText, const juce::Drawable* icon,
                         const juce::Colour* textColour) override;
  juce::Font getPopupMenuFont() override;
  int getMenuWindowFlags() override;
  // Pressed while the button is down, else hover while the pointer is over
  // the box or its label.
  void drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                    int buttonH, juce::ComboBox& box) override;
  juce::Font getComboBoxFont(juce::ComboBox& box) override;
  void positionComboBoxText(juce::ComboBox& box, juce::Label& label) override;
  juce::PopupMenu::Options getOptionsForComboBoxPopupMenu(juce::ComboBox& box, juce::Label& label) override;
  // Writes the header text in the colour of the latest header drawn: the box
  // paints before its label.
  void drawLabel(juce::Graphics& g, juce::Label& label) override;

  // The header of a box of this size in the given state, as drawComboBox
  // draws it; also sets the header text colour of that state.
  void drawHeader(juce::Graphics& g, int width, int height, HeaderState state);

  void setFontHeight(float pointHeight);
  void setBorderThickness(float thickness);
  void setColours(juce::Colour fontColour, juce::Colour hoverStateHeaderFontColour,
                  juce::Colour clickStateHeaderFontColour, juce::Colour arrowColour, juce::Colour hoverStateArrowColour,
                  juce::Colour clickStateArrowColour, juce::Colour borderColour,
                  juce::Colour hoverStateHeaderBorderColour, juce::Colour clickStateHeaderBorderColour,
                  juce::Colour backgroundColour, juce::Colour selectionBackgroundColour);

  const juce::Font& getFont() const { return font; }
  juce::Colour getHeaderTextColour() const { return headerTextColour; }

 private:
  juce::Font font;
  float borderThickness;
  juce::Colour fontColor;
  juce::Colour hoverStateHeaderFontColor;
  juce::Colour clickStateHeaderFontColor;
  juce::Colour arrowColor;
  juce::Colour hoverStateArrowColor;
  juce::Colour clickStateArrowColor;
  juce::Colour borderColor;
  juce::Colour hoverStateHeaderBorderColor;
  juce::Colour clickStateHeaderBorderColor;
  juce::Colour backgroundColor;
  juce::Colour selectionBackgroundColor;
  juce::Colour headerTextColour;
};

// The selection widget of the editor's menus. Items, selection and
// notifications are juce::ComboBox's.
class DropDownMenu : public juce::ComboBox {
 public:
  explicit DropDownMenu(const DropDownMenuParameterSet& parameters);
  // Closes an open pop-up first: it draws with this menu's look-and-feel.
  ~DropDownMenu() override;

  void mouseEnter(const juce::MouseEvent& event) override;
  void mouseExit(const juce::MouseEvent& event) override;

  void setFontHeight(float pointHeight);
  void setBorderThickness(float thickness);
  // The header text colour changes at the next paint.
  void setColours(juce::Colour fontColour, juce::Colour hoverStateHeaderFontColour,
                  juce::Colour clickStateHeaderFontColour, juce::Colour arrowColour, juce::Colour hoverStateArrowColour,
                  juce::Colour clickStateArrowColour, juce::Colour borderColour,
                  juce::Colour hoverStateHeaderBorderColour, juce::Colour clickStateHeaderBorderColour,
                  juce::Colour backgroundColour, juce::Colour selectionBackgroundColour);

  // Selects the item at this position in the list; a position outside the
  // items changes nothing (juce::ComboBox would clear the selection).
  void setSelectedIndex(int index, juce::NotificationType notification = juce::sendNotificationAsync);

 private:
  std::unique_ptr<DropDownMenuLookAndFeel> lookAndFeel;
};

}  // namespace corvx::corvUI
