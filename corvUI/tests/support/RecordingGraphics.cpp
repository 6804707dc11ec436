/*
 * Every drawing call made on this context goes two ways: it is recorded as an Operation and passed
 * on to a software renderer that draws it into an image. Because the renderer's transform, fill
 * and opacity cannot be read back, a State copy is updated in step with it, with its own stack for
 * save and restore. record() stamps that state onto each operation, and texts() later joins
 * neighbouring glyph operations into readable lines.
 */
#include "RecordingGraphics.h"

#include <algorithm>
#include <cmath>

namespace corvx::corvUI::testsupport {

namespace {

constexpr juce::juce_wchar unknownCharacter = 0xFFFD;

// Where a transform takes the point (0, 0): a glyph's baseline origin.
juce::Point<float> originOf(const juce::AffineTransform& transform) {
  return {transform.getTranslationX(), transform.getTranslationY()};
}

}  // namespace

juce::Path RecordingGraphics::Operation::pathInComponent() const {
  auto result = path;
  result.applyTransform(transform());
  return result;
}

// Members are initialised in the order the header declares them: the image must exist before the
// renderer that draws on it.
RecordingGraphics::RecordingGraphics(int width, int height)
    : target(juce::Image::ARGB, std::max(1, width), std::max(1, height), true), renderer(target), g(*this) {}

RecordingGraphics::~RecordingGraphics() = default;

void RecordingGraphics::paint(juce::Component& component) { component.paintEntireComponent(g, true); }

std::vector<RecordingGraphics::Operation> RecordingGraphics::fills() const {
  std::vector<Operation> result;
  for (const auto& op : recorded)
    if (op.isFill() && !op.fill.isInvisible()) result.push_back(op);
  return result;
}

std::vector<RecordingGraphics::Operation> RecordingGraphics::operationsOfKind(Operation::Kind kind) const {
  std::vector<Operation> result;
  for (const auto& op : recorded)
    if (op.kind == kind) result.push_back(op);
  return result;
}

std::vector<RecordingGraphics::DrawnText> RecordingGraphics::texts() const {
  std::vector<DrawnText> result;
  const Operation* previous = nullptr;
  for (const auto& op : recorded) {
    // Any other drawing ends the current text, so the next glyph starts a new one.
    if (op.kind != Operation::Kind::drawGlyph) {
      previous = nullptr;
      continue;
    }
    // Baseline positions are compared where the glyphs were laid out, before
    // the context's transform.
    const auto at = originOf(op.localTransform);
    const auto glyphText = juce::String::charToString(op.character == 0 ? unknownCharacter : op.character);
    // The fill is not compared: a change of colour within a line does not split it, and the text
    // keeps the fill of its first glyph.
    const auto continues = previous != nullptr && previous->font == op.font &&
                           previous->contextTransform == op.contextTransform &&
                           std::abs(originOf(previous->localTransform).y - at.y) < 0.01f;
    if (continues) {
      const auto previousAt = originOf(previous->localTransform);
      auto& text = result.back();
      // Spaces leave no glyph, so they are worked out from positions. With a glyph at x 10 and an
      // advance of 6, a space width of 3 and the next glyph at 22, the gap is 22 - 16 = 6, which
      // gives two spaces; a gap of 1 is below half a space and gives none. After an unknown
      // character no advance can be measured, so nothing is inserted.
      if (previous->character != 0) {
        const auto advance = op.font.getStringWidthFloat(juce::String::charToString(previous->character));
        const auto space = op.font.getStringWidthFloat(" ");
        const auto gap = at.x - (previousAt.x + advance);
        if (space > 0.0f && gap > 0.5f * space)
          text.text << juce::String::repeatedString(" ", std::max(1, juce::roundToInt(gap / space)));
      }
      text.text << glyphText;
      text.bounds = text.bounds.isEmpty() ? op.bounds : text.bounds.getUnion(op.bounds);
    } else {
      result.push_back({glyphText, op.font, op.fill, op.origin, op.bounds});
    }
    previous = &op;
  }
  return result;
}

void RecordingGraphics::setOrigin(juce::Point<int> origin) {
  // The new offset applies before the transform already in force: after a scale by 2, setOrigin(5,
  // 0) moves the origin by 10.
  state.transform = juce::AffineTransform::translation(origin.toFloat()).followedBy(state.transform);
  renderer.setOrigin(origin);
}

void RecordingGraphics::addTransform(const juce::AffineTransform& transform) {
  state.transform = transform.followedBy(state.transform);
  renderer.addTransform(transform);
}

void RecordingGraphics::saveState() {
  // Clip region and font are not in State; the renderer saves those itself.
  savedStates.push_back(state);
  renderer.saveState();
}

void RecordingGraphics::restoreState() {
  // An unmatched restore leaves the state as it is, since popping an empty vector is undefined.
  if (!savedStates.empty()) {
    state = savedStates.back();
    savedStates.pop_back();
  }
  renderer.restoreState();
}

void RecordingGraphics::beginTransparencyLayer(float opacity) {
  // Layers share the stack with saveState, so both kinds of calls must be properly nested.
  savedStates.push_back(state);
  // Multiplied before recording, so the begin operation already carries the new product: a layer
  // of 0.5 inside another of 0.5 gives 0.25. The end operation is recorded after the restore and
  // carries the outer value.
  state.layerOpacity *= opacity;
  record(Operation::Kind::beginTransparencyLayer, {});
  renderer.beginTransparencyLayer(opacity);
}

void RecordingGraphics::endTransparencyLayer() {
  if (!savedStates.empty()) {
    state = savedStates.back();
    savedStates.pop_back();
  }
  record(Operation::Kind::endTransparencyLayer, {});
  renderer.endTransparencyLayer();
}

void RecordingGraphics::setFill(const juce::FillType& fill) {
  state.fill = fill;
  renderer.setFill(fill);
}

void RecordingGraphics::setOpacity(float opacity) {
  state.opacity = opacity;
  // The copied fill must change as well, because operations are recorded with state.fill.
  state.fill.setOpacity(opacity);
  renderer.setOpacity(opacity);
}

void RecordingGraphics::fillRect(const juce::Rectangle<int>& area, bool replaceExistingContents) {
  record(Operation::Kind::fillRect, area.toFloat()).replacesContents = replaceExistingContents;
  renderer.fillRect(area, replaceExistingContents);
}

void RecordingGraphics::fillRect(const juce::Rectangle<float>& area) {
  record(Operation::Kind::fillRect, area);
  renderer.fillRect(area);
}

void RecordingGraphics::fillRectList(const juce::RectangleList<float>& areas) {
  record(Operation::Kind::fillRectList, areas.getBounds()).rectangles = areas;
  renderer.fillRectList(areas);
}

void RecordingGraphics::fillPath(const juce::Path& path, const juce::AffineTransform& transform) {
  record(Operation::Kind::fillPath, path.getBounds(), transform).path = path;
  renderer.fillPath(path, transform);
}

void RecordingGraphics::drawImage(const juce::Image& image, const juce::AffineTransform& transform) {
  record(Operation::Kind::drawImage, image.getBounds().toFloat(), transform).image = image;
  renderer.drawImage(image, transform);
}

void RecordingGraphics::drawLine(const juce::Line<float>& line) {
  record(Operation::Kind::drawLine, juce::Rectangle<float>(line.getStart(), line.getEnd())).line = line;
  renderer.drawLine(line);
}

void RecordingGraphics::drawGlyph(int glyphNumber, const juce::AffineTransform& transform) {
  const auto& font = renderer.getFont();
  auto& op = record(Operation::Kind::drawGlyph, {}, transform);
  op.glyph = glyphNumber;
  op.character = characterOf(font, glyphNumber);
  op.origin = originOf(op.transform());

  // Glyph outlines are made for a font height of 1; the renderer scales them
  // by the font's height and horizontal scale.
  juce::Path outline;
  // For a font height of 20 and a horizontal scale of 0.5, an outline 1 wide and 1 high becomes 10
  // by 20.
  if (auto typeface = font.getTypefacePtr(); typeface != nullptr && typeface->getOutlineForGlyph(glyphNumber, outline))
    op.bounds = outline.getBoundsTransformed(
        juce::AffineTransform::scale(font.getHeight() * font.getHorizontalScale(), font.getHeight())
            .followedBy(op.transform()));
  // A glyph without an outline still gets a position: an empty rectangle at its baseline origin.
  if (op.bounds.isEmpty()) op.bounds = juce::Rectangle<float>(op.origin, op.origin);

  renderer.drawGlyph(glyphNumber, transform);
}

// Returns a reference into the recorded vector so that callers can add details. It is valid only
// until the next operation is recorded, as the vector may then move its elements.
RecordingGraphics::Operation& RecordingGraphics::record(Operation::Kind kind, juce::Rectangle<float> localBounds,
                                                        const juce::AffineTransform& localTransform) {
  Operation op;
  op.kind = kind;
  op.localBounds = localBounds;
  op.localTransform = localTransform;
  op.contextTransform = state.transform;
  // Needs both transforms, so they are set above.
  op.bounds = localBounds.transformedBy(op.transform());
  op.fill = state.fill;
  op.opacity = state.opacity;
  op.layerOpacity = state.layerOpacity;
  op.font = renderer.getFont();
  recorded.push_back(std::move(op));
  return recorded.back();
}

// JUCE maps characters to glyphs, so the reverse table is built once per typeface by trying the 95
// characters from 0x20 to 0x7E. Returns 0 for a glyph that is not in the table.
juce::juce_wchar RecordingGraphics::characterOf(const juce::Font& font, int glyph) {
  auto typeface = font.getTypefacePtr();
  if (typeface == nullptr) return 0;
  auto [entry, isNew] = glyphCharacters.try_emplace(typeface.get());
  auto& [keepAlive, characters] = entry->second;
  if (isNew) {
    // The map is keyed by address; holding the typeface keeps that address from being reused by
    // another one.
    keepAlive = typeface;
    for (juce::juce_wchar c = 0x20; c < 0x7F; ++c) {
      juce::Array<int> glyphs;
      juce::Array<float> offsets;
      typeface->getGlyphPositions(juce::String::charToString(c), glyphs, offsets);
      // Characters that do not give exactly one glyph are left out. If two characters share a
      // glyph, the first one stays.
      if (glyphs.size() == 1) characters.try_emplace(glyphs[0], c);
    }
  }
  const auto found = characters.find(glyph);
  return found == characters.end() ? 0 : found->second;
}

}  // namespace corvx::corvUI::testsupport
