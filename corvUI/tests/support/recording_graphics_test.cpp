/*
 * Checks that RecordingGraphics logs drawing calls with the geometry, fill, opacity and text they
 * had, while still rendering pixels. A test draws either by handing a component to rec.paint() or
 * by calling rec.graphics() directly. It then reads back the full log, or a filtered view such as
 * fills() or texts(), and in places compares it with image(). Expected numbers are worked out by
 * hand from component offsets and transforms.
 */
#include "RecordingGraphics.h"

#include "corvUI/Fonts.h"

#include <gtest/gtest.h>

#include <functional>

namespace corvx::corvUI::testsupport {
namespace {

using Kind = RecordingGraphics::Operation::Kind;

// Runs a lambda as a component's paint(), so a test can state its drawing inline. The painter must
// be callable: an empty std::function would throw when painted.
class PaintedBy : public juce::Component {
 public:
  explicit PaintedBy(std::function<void(juce::Graphics&)> painter) : painter(std::move(painter)) {}
  void paint(juce::Graphics& g) override { painter(g); }

 private:
  std::function<void(juce::Graphics&)> painter;
};

TEST(RecordingGraphics, ReportsGeometryInThePaintedComponentsCoordinates) {
  PaintedBy child([](juce::Graphics& g) {
    g.setColour(juce::Colours::red);
    g.fillRect(1, 2, 3, 4);
    {
      const juce::Graphics::ScopedSaveState saved(g);
      g.addTransform(juce::AffineTransform::scale(2.0f));
      g.fillPath([] {
        juce::Path p;
        p.addRectangle(1.0f, 1.0f, 2.0f, 3.0f);
        return p;
      }());
    }
    // Drawn after the scope has closed, so only the child's offset of (10, 5) applies to it.
    g.fillRect(juce::Rectangle<float>(0.5f, 0.5f, 1.0f, 1.0f));
  });
  PaintedBy parent([](juce::Graphics&) {});
  parent.setBounds(0, 0, 40, 30);
  child.setBounds(10, 5, 20, 20);
  parent.addAndMakeVisible(child);

  RecordingGraphics rec(40, 30);
  rec.paint(parent);

  const auto fills = rec.fills();
  // ASSERT rather than EXPECT: a wrong count ends the test before the indexing below can run past
  // the end.
  ASSERT_EQ(fills.size(), 3u);
  EXPECT_EQ(fills[0].kind, Kind::fillRect);
  EXPECT_EQ(fills[0].localBounds, juce::Rectangle<float>(1.0f, 2.0f, 3.0f, 4.0f));
  EXPECT_EQ(fills[0].bounds, juce::Rectangle<float>(11.0f, 7.0f, 3.0f, 4.0f));

  EXPECT_EQ(fills[1].kind, Kind::fillPath);
  EXPECT_EQ(fills[1].path.getBounds(), juce::Rectangle<float>(1.0f, 1.0f, 2.0f, 3.0f));
  // The scale acts first, then the child's offset: (1, 1, 2, 3) becomes (2, 2, 4, 6), then (12, 7,
  // 4, 6). The path itself stays as it was passed in.
  EXPECT_EQ(fills[1].bounds, juce::Rectangle<float>(12.0f, 7.0f, 4.0f, 6.0f));
  EXPECT_EQ(fills[1].pathInComponent().getBounds(), fills[1].bounds);

  // The scale ended with the saved state.
  EXPECT_EQ(fills[2].bounds, juce::Rectangle<float>(10.5f, 5.5f, 1.0f, 1.0f));

  // And the drawing really happened.
  EXPECT_EQ(rec.image().getPixelAt(12, 8), juce::Colours::red);
  // (2, 2) lies outside the child, which starts at (10, 5), and the parent paints nothing.
  EXPECT_EQ(rec.image().getPixelAt(2, 2).getAlpha(), 0);
}

TEST(RecordingGraphics, RecordsTheFillAndOpacityInForceAsTheRendererSeesThem) {
  RecordingGraphics rec(20, 20);
  auto& g = rec.graphics();
  g.setColour(juce::Colours::blue);
  g.saveState();
  g.setGradientFill(juce::ColourGradient(juce::Colours::white, 0.0f, 0.0f, juce::Colours::black, 5.0f, 5.0f, true));
  g.setOpacity(0.25f);
  g.fillRect(0, 0, 4, 4);
  g.restoreState();
  g.fillRect(0, 0, 2, 2);
  // Changes the opacity of the blue that restoreState() brought back; the gradient and its 0.25
  // are gone by now.
  g.setOpacity(0.5f);
  g.drawLine(0.0f, 0.0f, 10.0f, 0.0f);
  g.setColour(juce::Colours::transparentBlack);
  g.fillRect(5, 5, 5, 5);

  const auto& ops = rec.operations();
  ASSERT_EQ(ops.size(), 4u);
  // A plain colour fill has a null gradient pointer, so this must hold before the lines below
  // dereference it.
  ASSERT_TRUE(ops[0].fill.isGradient());
  EXPECT_TRUE(ops[0].fill.gradient->isRadial);
  EXPECT_EQ(ops[0].fill.gradient->getColour(0), juce::Colours::white);
  EXPECT_EQ(ops[0].fill.gradient->point2, juce::Point<float>(5.0f, 5.0f));
  EXPECT_FLOAT_EQ(ops[0].opacity, 0.25f);
  EXPECT_EQ(ops[0].colour().getAlpha(), juce::Colours::black.withAlpha(0.25f).getAlpha());

  EXPECT_EQ(ops[1].colour(), juce::Colours::blue);
  EXPECT_FLOAT_EQ(ops[1].opacity, 1.0f);

  EXPECT_EQ(ops[2].kind, Kind::drawLine);
  EXPECT_EQ(ops[2].line, juce::Line<float>(0.0f, 0.0f, 10.0f, 0.0f));
  EXPECT_EQ(ops[2].colour(), juce::Colours::blue.withAlpha(0.5f));

  // A fill that cannot change a pixel is recorded but is not one of fills().
  EXPECT_EQ(ops[3].colour(), juce::Colours::transparentBlack);
  // The two are the gradient and the opaque blue rectangle; the line is not a fill either.
  EXPECT_EQ(rec.fills().size(), 2u);
}

TEST(RecordingGraphics, MarksWhatIsDrawnInsideATransparencyLayer) {
  PaintedBy faded([](juce::Graphics& g) {
    g.beginTransparencyLayer(0.5f);
    g.setColour(juce::Colours::white);
    g.fillRect(0, 0, 2, 2);
    g.endTransparencyLayer();
    g.fillRect(2, 2, 2, 2);
  });
  faded.setBounds(0, 0, 10, 10);
  RecordingGraphics rec(10, 10);
  rec.paint(faded);

  const auto fills = rec.fills();
  ASSERT_EQ(fills.size(), 2u);
  // The layer's opacity is recorded apart from the fill's own, and returns to 1 once the layer
  // ends.
  EXPECT_FLOAT_EQ(fills[0].layerOpacity, 0.5f);
  EXPECT_FLOAT_EQ(fills[1].layerOpacity, 1.0f);
  EXPECT_EQ(rec.operationsOfKind(Kind::beginTransparencyLayer).size(), 1u);
  EXPECT_EQ(rec.operationsOfKind(Kind::endTransparencyLayer).size(), 1u);
}

TEST(RecordingGraphics, JoinsTheGlyphsOfEachTextLineIntoItsText) {
  const auto font = heeboMediumTypeface().withPointHeight(12.0f);
  PaintedBy label([&font](juce::Graphics& g) {
    g.setFont(font);
    g.setColour(juce::Colours::green);
    // The double space is deliberate: the recorded text must keep both spaces.
    g.drawText("Scale  to fit: 1.5x", juce::Rectangle<int>(0, 0, 200, 20), juce::Justification::centred, false);
    g.drawFittedText("Second line", juce::Rectangle<int>(0, 30, 200, 20), juce::Justification::centredLeft, 1);
  });
  label.setBounds(0, 0, 200, 60);
  RecordingGraphics rec(200, 60);
  rec.paint(label);

  const auto texts = rec.texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "Scale  to fit: 1.5x");
  EXPECT_EQ(texts[0].colour(), juce::Colours::green);
  EXPECT_EQ(texts[0].font, font);
  // Centred in a box 200 wide, so the middle falls near 100; the tolerance leaves room for glyph
  // placement.
  EXPECT_NEAR(texts[0].bounds.getCentreX(), 100.0f, 1.0f);
  EXPECT_EQ(texts[1].text, "Second line");
  EXPECT_NEAR(texts[1].origin.x, 0.0f, 1.0f);
  EXPECT_GT(texts[1].bounds.getY(), 30.0f);
}

TEST(RecordingGraphics, PlacesGlyphsDrawnUnderATransform) {
  const auto font = heeboMediumTypeface().withHeight(10.0f);
  RecordingGraphics rec(100, 100);
  auto& g = rec.graphics();
  g.setFont(font);
  g.setOrigin(20, 10);
  g.addTransform(juce::AffineTransform::scale(2.0f));
  g.drawSingleLineText("AB", 5, 15);

  const auto texts = rec.texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "AB");
  // The scale was added after the origin, so it applies first: 2 * 5 + 20 = 30 and 2 * 15 + 10 =
  // 40. Swapping the two calls would give (50, 50).
  EXPECT_EQ(texts[0].origin, juce::Point<float>(30.0f, 40.0f));

  // The recorded outline bounds are where the renderer put the pixels.
  juce::Rectangle<int> inked;
  for (int y = 0; y < rec.image().getHeight(); ++y)
    for (int x = 0; x < rec.image().getWidth(); ++x)
      if (rec.image().getPixelAt(x, y).getAlpha() > 0)
        inked = inked.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : inked.getUnion({x, y, 1, 1});
  // Antialiasing inks whole pixels that the outline only partly covers, so each edge may differ by
  // up to one pixel.
  EXPECT_NEAR(texts[0].bounds.getX(), static_cast<float>(inked.getX()), 1.0f);
  EXPECT_NEAR(texts[0].bounds.getY(), static_cast<float>(inked.getY()), 1.0f);
  EXPECT_NEAR(texts[0].bounds.getRight(), static_cast<float>(inked.getRight()), 1.0f);
  EXPECT_NEAR(texts[0].bounds.getBottom(), static_cast<float>(inked.getBottom()), 1.0f);
}

}  // namespace
}  // namespace corvx::corvUI::testsupport
