#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace corvx::corvUI {

// The round cursor of a TrianglePad. It covers the whole pad, so it receives
// every press, and keeps its centre inside the pad's triangle while dragged.
class TrianglePadCursor : public juce::Component {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    // x runs from -1 to 1 across the triangle's width at the cursor's height,
    // y from -1 at the apex to 1 on the base.
    virtual void positionChanged(juce::Point<float> normalisedPosition) = 0;
    virtual void dragStarted() = 0;
    virtual void dragEnded() = 0;
  };

  // The path is the owner's and must outlive the cursor; the cursor reads it
  // on every press and drag, so it follows the owner's layout.
  explicit TrianglePadCursor(juce::Path& trianglePath);
  ~TrianglePadCursor() override;

  void mouseDown(const juce::MouseEvent& event) override;
  void mouseDrag(const juce::MouseEvent& event) override;
  void mouseUp(const juce::MouseEvent& event) override;
  void paint(juce::Graphics& g) override;

  // A null listener and one already registered are ignored. Removing a
  // listener while the cursor notifies is safe.
  void addListener(Listener* listener);
  void removeListener(Listener* listener);

  // (0, 0) while the triangle has no area.
  juce::Point<float> getNormalisedPosition() const;
  // Sizes the ring to the pad's width and makes the cursor as large as the pad.
  void setCursorSize(int width, int height);

  // The centre, in the pad's coordinates.
  juce::Point<float> getPosition() const { return position; }
  float getRadius() const { return radius; }
  float getInnerRadius() const { return innerRadius; }
  bool isDragging() const { return dragging; }

 private:
  bool isOnCursor(juce::Point<float> point) const;
  void movePointerOntoCursor() const;

  juce::Path& trianglePath;
  juce::Point<float> position;
  // Cursor centre minus the pointer where a grab started, so that the cursor
  // does not jump to the pointer when grabbed off-centre.
  juce::Point<float> dragOffset;
  float radius{7.5f};
  float innerRadius{2.7f};
  bool dragging{false};
  juce::ListenerList<Listener> listeners;
};

// A two-dimensional control: a triangle picture with a cursor that is dragged
// inside it. Listeners hear what the cursor reports, position normalised to
// the triangle.
class TrianglePad : public juce::Component, public TrianglePadCursor::Listener {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    // As TrianglePadCursor::Listener.
    virtual void positionChanged(juce::Point<float> normalisedPosition) = 0;
    virtual void dragStarted() = 0;
    virtual void dragEnded() = 0;
  };

  // micro selects the smaller artwork of the same triangle.
  explicit TrianglePad(bool micro);
  ~TrianglePad() override;

  void resized() override;

  // As TrianglePadCursor::addListener and removeListener.
  void addListener(Listener* listener);
  void removeListener(Listener* listener);

  // Passed on unchanged to the pad's listeners.
  void positionChanged(juce::Point<float> normalisedPosition) override;
  void dragStarted() override;
  void dragEnded() override;

  const juce::Drawable& getPicture() const { return *picture; }
  TrianglePadCursor& getCursor() { return cursor; }
  const juce::Path& getTrianglePath() const { return trianglePath; }
  juce::Rectangle<float> getPictureArea() const { return pictureArea; }

 private:
  const std::unique_ptr<juce::Drawable> picture;
  TrianglePadCursor cursor;
  juce::Path trianglePath;
  juce::Rectangle<float> pictureArea;
  juce::ListenerList<Listener> listeners;
};

}  // namespace corvx::corvUI
