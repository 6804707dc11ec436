#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include <juce_opengl/juce_opengl.h>

#include "kestrel/editor/LineGeometry.h"
#include "kestrel/editor/LineRenderer.h"
#include "kestrel/engine/Buffer.h"

namespace corvx::kestrel {

// Something the waveform view draws once per frame, on its render thread.
class IRenderable {
 public:
  virtual ~IRenderable() = default;
  virtual void draw() = 0;
};

// Where the shapes put their points; pure, so the geometry is checked without
// OpenGL. width and height are the view's size in pixels.
// More ticks than a frame has points, so every flag of a frame gets one.
constexpr std::size_t zeroCrossingPairCount = 1024;

// The waveform's points across the width, flat at drawHeight / 2.
std::vector<Vertex> waveformPoints(float width, float drawHeight);
// Point i gets y = (sample i + 1) x 0.5 x drawHeight + 1, so samples -1 ... 1
// span 1 ... drawHeight + 1. The samples are read bounds-tested: a shorter
// buffer fails with its out_of_range error.
void placeWaveformSamples(std::vector<Vertex>& points, const engine::Buffer& samples, float drawHeight);

// Two segments across the width, both at lineHeight / 2.
std::vector<Vertex> horizontalLinePoints(float width, float lineHeight);
// The first segment at (level + 1) x 0.5 x lineHeight + 0.5 and its mirror
// below the centre at (1 - level) x 0.5 x lineHeight + 0.5.
void placeHorizontalLineLevel(std::vector<Vertex>& points, float level, float lineHeight);

// zeroCrossingPairCount vertical ticks from 0.55 x height down to 0.45 x height, at x 0.
std::vector<Vertex> zeroCrossingPoints(float height);
// Moves one tick to x = i / 511 x width for each flag i above 0, in ascending
// order, and returns how many ticks were placed (at most the ticks there are).
std::size_t placeZeroCrossingTicks(std::vector<Vertex>& points, const engine::Buffer& flags, float width);

// Pairs of ten horizontal lines at twelfths of the height (the centre left
// out), then 82 vertical lines at 83rds of the width.
std::vector<Vertex> gridLinePoints(float width, float height);
// The centre line's pair.
std::vector<Vertex> gridCentrePoints(float width, float height);

// The trace of one buffer of samples, 2 pixels thick; re-read every frame.
class Waveform final : public IRenderable {
 public:
  Waveform(juce::OpenGLShaderProgram& shader, juce::Colour colour, const engine::Buffer& samples, float width,
           float height);
  void draw() override;

 private:
  float drawHeight;
  std::vector<Vertex> points;
  const engine::Buffer& samples;
  LineRenderer renderer;
};

// A level line above the centre and its mirror below, while visible says so.
class HorizontalLine final : public IRenderable {
 public:
  HorizontalLine(juce::OpenGLShaderProgram& shader, const std::atomic<bool>& visible, const std::atomic<float>& level,
                 float width, float height);
  void draw() override;

 private:
  const std::atomic<bool>& visible;
  const std::atomic<float>& level;
  float lineHeight;
  std::vector<Vertex> points;
  LineRenderer renderer;
};

// A short vertical tick at every flagged point.
class ZeroX final : public IRenderable {
 public:
  ZeroX(juce::OpenGLShaderProgram& shader, const engine::Buffer& flags, float width, float height);
  void draw() override;

 private:
  float width;
  const engine::Buffer& flags;
  std::vector<Vertex> points;
  LineRenderer renderer;
};

// The background grid and the centre line, uploaded once.
class Grid final : public IRenderable {
 public:
  Grid(juce::OpenGLShaderProgram& shader, float width, float height);
  void draw() override;

 private:
  std::vector<Vertex> gridPoints;
  std::vector<Vertex> centrePoints;
  LineRenderer gridRenderer;
  LineRenderer centreRenderer;
};

}  // namespace corvx::kestrel
