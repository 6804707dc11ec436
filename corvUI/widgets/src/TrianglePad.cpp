// GCC 12 takes the iterator that juce::ListenerList::call registers with its
// list for a dangling pointer, though the iterator removes itself on leaving
// the call. The warning is placed in JUCE's header, so it is silenced there.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#include "corvUI/widgets/TrianglePad.h"
#pragma GCC diagnostic pop
#else
#include "corvUI/widgets/TrianglePad.h"
#endif

#include <corvUI/Drawables.h>

#include "CorvUIArtwork.h"
#include "corvUI/widgets/WidgetGuards.h"

#include <cmath>
#include <cstddef>

namespace corvx::corvUI {
namespace {

// The notifications run inside mouse callbacks, where an exception would
// leave through JUCE's event dispatch. A listener that throws loses only its
// own notification: the others still hear it and the gesture goes on.
template <typename ListenerType, typename Notification>
void notifyEach(juce::ListenerList<ListenerType>& listeners, Notification&& notification) {
  listeners.call([&notification](ListenerType& listener) { detail::runContained([&] { notification(listener); }); });
}

template <typename ListenerType>
void addUnlessNull(juce::ListenerList<ListenerType>& listeners, ListenerType* listener) {
  // ListenerList ignores a duplicate by itself, but asserts on a null pointer.
  if (listener != nullptr) listeners.add(listener);
}

// Where value lies along a span, 0 to 1 inside it; the middle for a span
// without extent, so that a triangle with no area reports its centre.
float proportionAlong(float value, float start, float span) { return span > 0.0f ? (value - start) / span : 0.5f; }

std::unique_ptr<juce::Drawable> createTrianglePicture(bool micro) {
  if (micro)
    return createDrawableFromImageData(corvUIArtwork::triangle_micro_svg,
                                       static_cast<std::size_t>(corvUIArtwork::triangle_micro_svgSize));
  return createDrawableFromImageData(corvUIArtwork::triangle_svg,
                                     static_cast<std::size_t>(corvUIArtwork::triangle_svgSize));
}

constexpr float pathTolerance = 1.0f;
constexpr float outlineTolerance = 0.6f;
constexpr float pictureMargin = 8.0f;

}  // namespace

// ---- TrianglePadCursor --------------------------------------------------------

TrianglePadCursor::TrianglePadCursor(juce::Path& path) : trianglePath(path) {}

TrianglePadCursor::~TrianglePadCursor() = default;

void TrianglePadCursor::addListener(Listener* listener) { addUnlessNull(listeners, listener); }

void TrianglePadCursor::removeListener(Listener* listener) {
  if (listener != nullptr) listeners.remove(listener);
}

bool TrianglePadCursor::isOnCursor(juce::Point<float> point) const { return point.getDistanceFrom(position) < radius; }

void TrianglePadCursor::mouseDown(const juce::MouseEvent& event) {
  const auto pressed = event.mouseDownPosition;
  if (trianglePath.contains(pressed, pathTolerance)) {
    dragging = true;
    setMouseCursor(juce::MouseCursor::NoCursor);
    if (isOnCursor(pressed)) {
      dragOffset = position - pressed;
      return;
    }
    dragOffset = {};
    position = pressed;
    const auto normalised = getNormalisedPosition();
    notifyEach(listeners, [](Listener& listener) { listener.dragStarted(); });
    notifyEach(listeners, [normalised](Listener& listener) { listener.positionChanged(normalised); });
    repaint();
  } else if (isOnCursor(pressed)) {
    dragging = true;
    setMouseCursor(juce::MouseCursor::NoCursor);
    notifyEach(listeners, [](Listener& listener) { listener.dragStarted(); });
  }
}

void TrianglePadCursor::mouseDrag(const juce::MouseEvent& event) {
  if (!dragging) return;
  setMouseCursor(juce::MouseCursor::NoCursor);
  const auto wanted = event.position + dragOffset;
  if (trianglePath.contains(wanted, pathTolerance)) {
    position = wanted;
  } else {
    juce::Point<float> nearest;
    trianglePath.getNearestPoint(wanted, nearest, {}, outlineTolerance);
    position = nearest;
    dragOffset = {};
    movePointerOntoCursor();
  }
  const auto normalised = getNormalisedPosition();
  notifyEach(listeners, [normalised](Listener& listener) { listener.positionChanged(normalised); });
  repaint();
}

// Only a cursor on screen has a system pointer to move; without a window (or
// a display) the pointer is not ours to place.
void TrianglePadCursor::movePointerOntoCursor() const {
  if (getPeer() != nullptr) juce::Desktop::setMousePosition(localPointToGlobal(position.roundToInt()));
}

void TrianglePadCursor::mouseUp(const juce::MouseEvent& /*event*/) {
  dragging = false;
  notifyEach(listeners, [](Listener& listener) { listener.dragEnded(); });
  setMouseCursor(juce::MouseCursor::NormalCursor);
}

void TrianglePadCursor::paint(juce::Graphics& g) {
  g.setColour(juce::Colour(0xffffffffu));
  g.drawEllipse(position.x - radius, position.y - radius, radius * 2.0f, radius * 2.0f, 1.0f);
  g.fillEllipse(position.x - innerRadius, position.y - innerRadius, innerRadius * 2.0f, innerRadius * 2.0f);
}

juce::Point<float> TrianglePadCursor::getNormalisedPosition() const {
  const auto bounds = trianglePath.getBounds();
  // The width at the cursor's height shrinks to nothing at the apex; a tiny
  // floor keeps the division finite there.
  const float a = juce::jmax(0.000001f, proportionAlong(position.y, bounds.getY(), bounds.getHeight()));
  const float x = (proportionAlong(std::trunc(position.x), bounds.getX(), bounds.getWidth()) * 2.0f - 1.0f) / a;
  const float y = a * 2.0f - 1.0f;
  return {juce::jlimit(-1.0f, 1.0f, x), juce::jlimit(-1.0f, 1.0f, y)};
}

void TrianglePadCursor::setCursorSize(int width, int height) {
  radius = static_cast<float>(width) * 0.032894738f;
  innerRadius = radius * 0.36f;
  setSize(width, height);
  repaint();
}

// ---- TrianglePad ----------------------------------------------------------------

TrianglePad::TrianglePad(bool micro) : picture(createTrianglePicture(micro)), cursor(trianglePath) {
  cursor.addListener(this);
  // The artwork is detailed and static; only the cursor moves over it.
  picture->setBufferedToImage(true);
  addAndMakeVisible(*picture);
  addAndMakeVisible(cursor);
}

TrianglePad::~TrianglePad() { cursor.removeListener(this); }

void TrianglePad::addListener(Listener* listener) { addUnlessNull(listeners, listener); }

void TrianglePad::removeListener(Listener* listener) {
  if (listener != nullptr) listeners.remove(listener);
}

void TrianglePad::resized() {
  auto area = getLocalBounds().toFloat();
  area.removeFromLeft(pictureMargin);
  area.removeFromTop(pictureMargin);
  area.removeFromRight(pictureMargin);
  area.removeFromBottom(pictureMargin);
  pictureArea = area;
  picture->setTransformToFit(pictureArea, juce::RectanglePlacement::stretchToFit);

  const float width = pictureArea.getWidth();
  const float height = pictureArea.getHeight();
  const float base = width * 0.922f;
  const float left = (width - base) / 1.91f + pictureMargin + 1.0f;
  const float top = (height - height * 0.9f) * 0.5f - height * 0.022f + pictureMargin;
  const float bottom = top + height * 0.9f;
  trianglePath.clear();
  trianglePath.startNewSubPath(left, bottom);
  trianglePath.lineTo(left + base, bottom);
  trianglePath.lineTo(left + base * 0.5f, top);
  trianglePath.closeSubPath();

  cursor.setCursorSize(getWidth(), getHeight());
}

void TrianglePad::positionChanged(juce::Point<float> normalisedPosition) {
  notifyEach(listeners, [normalisedPosition](Listener& listener) { listener.positionChanged(normalisedPosition); });
}

void TrianglePad::dragStarted() {
  notifyEach(listeners, [](Listener& listener) { listener.dragStarted(); });
}

void TrianglePad::dragEnded() {
  notifyEach(listeners, [](Listener& listener) { listener.dragEnded(); });
}

}  // namespace corvx::corvUI
