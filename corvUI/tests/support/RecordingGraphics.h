#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <vector>

namespace corvx::corvUI::testsupport {

// A graphics context for widget tests: it renders for real into an image of its
// own (so pixels can be checked too) and records, in order, every drawing
// operation with the fill, opacity and font in force at that moment.
//
//   RecordingGraphics rec(80, 20);
//   rec.paint(widget);                 // widget.paintEntireComponent(g, true)
//   for (const auto& op : rec.fills()) ...
//   rec.texts()[0].text == "OFF"
//
// Geometry is reported in the coordinates of what was painted: the painted
// component's own coordinates (children's origins, setOrigin and addTransform
// already applied). Drawing straight into graphics() uses the image's
// coordinates, which are the same thing.
//
// What juce::Graphics calls arrive as: strokes (strokePath, drawRoundedRectangle,
// drawEllipse, thick drawLine) as fillPath of the stroke's outline; drawRect as
// fillRectList of its four sides; fillRoundedRectangle and fillEllipse as
// fillPath; drawText and drawFittedText as one drawGlyph per visible glyph
// (spaces draw nothing). A drawable or component buffered to an image arrives
// as drawImage of its cached image.
class RecordingGraphics : public juce::LowLevelGraphicsContext {
 public:
  struct Operation {
    enum class Kind {
      fillRect,
      fillRectList,
      fillPath,
      drawImage,
      drawLine,
      drawGlyph,
      beginTransparencyLayer,
      endTransparencyLayer
    };

    Kind kind;
    // Where the operation drew, in component coordinates (for a glyph, the
    // bounds of its outline; empty for the transparency-layer operations).
    juce::Rectangle<float> bounds;
    // The geometry as the context received it: a rectangle's area, a path's,
    // image's or line's bounds before any transform, empty for a glyph.
    juce::Rectangle<float> localBounds;
    // The operation's own transform argument (fillPath, drawImage, drawGlyph;
    // identity for the others) and the context's transform when it was called.
    juce::AffineTransform localTransform;
    juce::AffineTransform contextTransform;

    juce::Path path;                        // fillPath, as received
    juce::RectangleList<float> rectangles;  // fillRectList, as received
    juce::Line<float> line;                 // drawLine, as received
    juce::Image image;                      // drawImage
    bool replacesContents = false;          // fillRect (int) with replaceExistingContents

    int glyph = -1;                  // drawGlyph: the glyph number...
    juce::juce_wchar character = 0;  // ...the printable ASCII character it draws, or 0 if none
    juce::Point<float> origin;       // ...its baseline origin in component coordinates

    // State at the time of the operation. JUCE keeps opacity inside the fill:
    // setOpacity(a) replaces the fill colour's alpha by a (for a gradient fill
    // the colour is black and only its alpha counts).
    juce::FillType fill;
    float opacity = 1.0f;  // the last setOpacity, 1 if none
    // The product of the opacities of the transparency layers it is drawn in
    // (a drawable drawn at opacity 0.5 makes one such layer).
    float layerOpacity = 1.0f;
    juce::Font font;

    // Maps localBounds' coordinates (or a glyph's origin) to component coordinates.
    juce::AffineTransform transform() const { return localTransform.followedBy(contextTransform); }
    // fillPath's path in component coordinates.
    juce::Path pathInComponent() const;
    juce::Colour colour() const { return fill.colour; }
    bool isFill() const { return kind == Kind::fillRect || kind == Kind::fillRectList || kind == Kind::fillPath; }
  };

  // Consecutive glyphs of one font on one baseline, with no other drawing in
  // between: one drawText or drawFittedText line. A gap of more than half a
  // space between two glyphs becomes as many spaces as fit into it; glyphs that
  // are not printable ASCII become U+FFFD.
  struct DrawnText {
    juce::String text;
    juce::Font font;
    juce::FillType fill;
    juce::Point<float> origin;      // baseline origin of the first glyph
    juce::Rectangle<float> bounds;  // union of the glyph outlines
    juce::Colour colour() const { return fill.colour; }
  };

  // Records into, and renders onto, a transparent ARGB image of this size (at
  // least 1 x 1).
  RecordingGraphics(int width, int height);
  ~RecordingGraphics() override;

  // Paints the component with everything it contains (its own alpha ignored).
  void paint(juce::Component& component);
  // A juce::Graphics on this context, for calling look-and-feel methods directly.
  juce::Graphics& graphics() { return g; }

  const std::vector<Operation>& operations() const { return recorded; }
  // The fill operations that can change a pixel (their fill is not invisible).
  std::vector<Operation> fills() const;
  std::vector<Operation> operationsOfKind(Operation::Kind kind) const;
  std::vector<DrawnText> texts() const;
  // Forgets the recorded operations; the image keeps what was drawn.
  void clear() { recorded.clear(); }
  const juce::Image& image() const { return target; }

  // juce::LowLevelGraphicsContext
  bool isVectorDevice() const override { return false; }
  void setOrigin(juce::Point<int> origin) override;
  void addTransform(const juce::AffineTransform& transform) override;
  float getPhysicalPixelScaleFactor() override { return renderer.getPhysicalPixelScaleFactor(); }
  bool clipToRectangle(const juce::Rectangle<int>& area) override { return renderer.clipToRectangle(area); }
  bool clipToRectangleList(const juce::RectangleList<int>& areas) override {
    return renderer.clipToRectangleList(areas);
  }
  void excludeClipRectangle(const juce::Rectangle<int>& area) override { renderer.excludeClipRectangle(area); }
  void clipToPath(const juce::Path& path, const juce::AffineTransform& transform) override {
    renderer.clipToPath(path, transform);
  }
  void clipToImageAlpha(const juce::Image& image, const juce::AffineTransform& transform) override {
    renderer.clipToImageAlpha(image, transform);
  }
  bool clipRegionIntersects(const juce::Rectangle<int>& area) override { return renderer.clipRegionIntersects(area); }
  juce::Rectangle<int> getClipBounds() const override { return renderer.getClipBounds(); }
  bool isClipEmpty() const override { return renderer.isClipEmpty(); }
  void saveState() override;
  void restoreState() override;
  void beginTransparencyLayer(float opacity) override;
  void endTransparencyLayer() override;
  void setFill(const juce::FillType& fill) override;
  void setOpacity(float opacity) override;
  void setInterpolationQuality(juce::Graphics::ResamplingQuality quality) override {
    renderer.setInterpolationQuality(quality);
  }
  void fillRect(const juce::Rectangle<int>& area, bool replaceExistingContents) override;
  void fillRect(const juce::Rectangle<float>& area) override;
  void fillRectList(const juce::RectangleList<float>& areas) override;
  void fillPath(const juce::Path& path, const juce::AffineTransform& transform) override;
  void drawImage(const juce::Image& image, const juce::AffineTransform& transform) override;
  void drawLine(const juce::Line<float>& line) override;
  void setFont(const juce::Font& font) override { renderer.setFont(font); }
  const juce::Font& getFont() override { return renderer.getFont(); }
  void drawGlyph(int glyphNumber, const juce::AffineTransform& transform) override;

 private:
  // The part of the renderer's state that it does not let us read back.
  struct State {
    juce::AffineTransform transform;
    juce::FillType fill{juce::Colours::black};
    float opacity = 1.0f;
    float layerOpacity = 1.0f;
  };

  Operation& record(Operation::Kind kind, juce::Rectangle<float> localBounds,
                    const juce::AffineTransform& localTransform = {});
  juce::juce_wchar characterOf(const juce::Font& font, int glyph);

  juce::Image target;
  juce::LowLevelGraphicsSoftwareRenderer renderer;
  juce::Graphics g;
  State state;
  std::vector<State> savedStates;
  std::vector<Operation> recorded;
  // Per typeface, glyph number to printable ASCII character.
  std::map<const juce::Typeface*, std::pair<juce::Typeface::Ptr, std::map<int, juce::juce_wchar>>> glyphCharacters;
};

}  // namespace corvx::corvUI::testsupport
