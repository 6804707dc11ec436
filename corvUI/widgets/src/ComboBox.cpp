/*
 * Draws a combo box with a tick in a square at its left end, its text to the right of that, and a
 * popup list in the same layout that prefers to open upwards. Painting drives the layout: drawing
 * the box derives the square, gap, margin and corner size from the current height, then has the
 * box place its label with them. The popup drawing reads the same stored sizes, so it matches the
 * box as last painted, and the sizes are zero until a first paint. The box owns the look-and-feel
 * and only lends it to JUCE.
 */
#include <corvUI/widgets/ComboBox.h>

#include <corvUI/Drawables.h>

#include "CorvUIArtwork.h"

#include <algorithm>

namespace corvx::corvUI {

namespace {

// The leading byte is alpha: 0x99 is 60% opaque behind the text, 0x33 only 20% behind the icon and
// the rows that are not highlighted.
const juce::Colour textAreaColour{0x99000700};
const juce::Colour iconAreaColour{0x33000700};

class ComboBoxLookAndFeel : public juce::LookAndFeel_V4 {
 public:
  explicit ComboBoxLookAndFeel(const juce::Font& boxFont)
      : font(boxFont),
        tickDrawable(createDrawableFromImageData(corvUIArtwork::comboBoxTick_svg,
                                                 static_cast<std::size_t>(corvUIArtwork::comboBoxTick_svgSize))) {
    setColour(juce::PopupMenu::backgroundColourId, juce::Colour(0xdc000000));
    setColour(juce::PopupMenu::highlightedBackgroundColourId, juce::Colour(0x643898a0));
    setColour(juce::ComboBox::textColourId, juce::Colour(0xff51e8d8));
    setColour(juce::ComboBox::outlineColourId, juce::Colour(0xff19f0e6));
  }

  void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override {
    // The border is stroked centred on this rectangle, so half its thickness is kept free on each
    // side: at width 100 and margin 2 the rectangle spans 1 to 99 and the stroke stays within 0 to
    // 100.
    const auto area = juce::Rectangle<float>(popupMargin / 2.0f, popupMargin / 2.0f,
                                             std::max(0.0f, static_cast<float>(width) - popupMargin),
                                             std::max(0.0f, static_cast<float>(height) - popupMargin));
    g.setColour(findColour(juce::PopupMenu::backgroundColourId));
    g.fillRoundedRectangle(area, popupCornerSize);
    g.setColour(findColour(juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle(area, popupCornerSize, popupMargin);
  }

  void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool /*isSeparator*/, bool isActive,
                         bool isHighlighted, bool isTicked, bool /*hasSubMenu*/, const juce::String& text,
                         const juce::String& /*shortcutKeyText*/, const juce::Drawable* /*icon*/,
                         const juce::Colour* /*textColour*/) override {
    const auto margin = static_cast<int>(popupMargin);
    const auto offset = static_cast<int>(iconArea.getWidth() + iconTextGap);
    // After a 20-pixel-high box the offset is 23 and the margin 2, so an item of 100 by 20 at the
    // origin gives a row at x 23, y 2, of 75 by 16. The max calls keep a tiny item from giving
    // negative sizes.
    const auto row =
        juce::Rectangle<int>(area.getX() + offset, area.getY() + margin, std::max(0, area.getWidth() - offset - margin),
                             std::max(0, area.getHeight() - 2 * margin));

    g.setColour(isHighlighted ? findColour(juce::PopupMenu::highlightedBackgroundColourId) : iconAreaColour);
    g.fillRect(row);

    g.setColour(findColour(juce::ComboBox::textColourId));
    // Must follow setColour, which replaces the opacity as well.
    if (!isActive) g.setOpacity(0.3f);

    if (isTicked) drawTick(g, iconArea + area.getPosition().toFloat(), 1.0f);

    const auto textArea =
        juce::Rectangle<int>(row.getX() + margin + 4, row.getY(),
                             std::max(0, std::max(0, row.getWidth() - 2 * margin) - 4), row.getHeight());
    g.setFont(font.withPointHeight(static_cast<float>(row.getHeight())));
    g.drawFittedText(text, textArea, juce::Justification::centredLeft, 1, 0.0f);
  }

  juce::Font getPopupMenuFont() override { return font; }

  void drawComboBox(juce::Graphics& g, int width, int height, bool /*isButtonDown*/, int /*buttonX*/, int /*buttonY*/,
                    int /*buttonW*/, int /*buttonH*/, juce::ComboBox& box) override {
    const auto h = static_cast<float>(height);
    iconArea.setSize(h, h);
    iconTextGap = 0.15f * h;
    popupMargin = 0.1f * h;
    popupCornerSize = 0.2f * h;
    // The label's place depends on the values just taken from the height.
    box.resized();

    const auto textLeft = iconArea.getWidth() + iconTextGap;
    g.setColour(textAreaColour);
    g.fillRect(juce::Rectangle<float>(textLeft, 0.0f, std::max(0.0f, static_cast<float>(width) - textLeft), h));
    g.setColour(iconAreaColour);
    g.fillRect(iconArea);

    drawTick(g, iconArea, box.isEnabled() ? 1.0f : 0.5f);
  }

  juce::Font getComboBoxFont(juce::ComboBox& /*box*/) override { return font; }

  // Reached from drawComboBox through box.resized() as well as from real resizes. A real resize
  // still sees the sizes of the last paint; the next paint corrects the label.
  void positionComboBoxText(juce::ComboBox& box, juce::Label& label) override {
    const auto x = static_cast<int>(iconArea.getWidth() + iconTextGap);
    const auto height = static_cast<int>(iconArea.getHeight());
    label.setBounds(x, 0, std::max(0, box.getWidth() - x), height);
    label.setJustificationType(juce::Justification::centredLeft);
    label.setFont(getComboBoxFont(box).withPointHeight(static_cast<float>(height)));
  }

  juce::PopupMenu::Options getOptionsForComboBoxPopupMenu(juce::ComboBox& box, juce::Label& label) override {
    return LookAndFeel_V4::getOptionsForComboBoxPopupMenu(box, label)
        .withPreferredPopupDirection(juce::PopupMenu::Options::PopupDirection::upwards);
  }

 private:
  // The tick fills the middle half of the square it belongs to.
  void drawTick(juce::Graphics& g, juce::Rectangle<float> square, float opacity) const {
    tickDrawable->drawWithin(g, square.reduced(square.getHeight() / 4.0f), juce::RectanglePlacement::centred, opacity);
  }

  juce::Font font;
  std::unique_ptr<juce::Drawable> tickDrawable;
  juce::Rectangle<float> iconArea;
  float iconTextGap{0.0f};
  float popupMargin{0.0f};
  float popupCornerSize{0.0f};
};

}  // namespace

ComboBox::ComboBox(const juce::String& componentName, const juce::Font& font)
    : juce::ComboBox(componentName), lookAndFeel(std::make_unique<ComboBoxLookAndFeel>(font)) {
  setWantsKeyboardFocus(false);
  setLookAndFeel(lookAndFeel.get());
}

ComboBox::~ComboBox() {
  // The popup draws through the look-and-feel, so it is closed first; the box is then detached, so
  // that neither uses the object when it is destroyed.
  hidePopup();
  setLookAndFeel(nullptr);
  lookAndFeel.reset();
}

}  // namespace corvx::corvUI
