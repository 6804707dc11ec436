/*
 * Computes the vertices of the visualizer's shapes and draws them. Each shape builds its full set
 * of points once for a fixed width and height, and its renderer is created from them. On each draw
 * the moving shapes rewrite just the coordinate that changes, pass the points to the renderer and
 * draw, while the grid is drawn as built. Sample buffers, levels and visibility flags are held by
 * reference, so they must outlive the shapes.
 */
#include "kestrel/editor/Shapes.h"

#include "kestrel/editor/VisualizerColours.h"
#include "kestrel/engine/VisualizationData.h"

namespace corvx::kestrel {

namespace {

// x of point i of a frame across the width.
float pointX(std::size_t i, float width) {
  // Dividing by the count minus one puts the last point exactly at width: five points across 100
  // would lie at 0, 25, 50, 75 and 100.
  return static_cast<float>(i) / static_cast<float>(engine::visualizationFramePoints - 1) * width;
}

}  // namespace

std::vector<Vertex> waveformPoints(float width, float drawHeight) {
  std::vector<Vertex> points(engine::visualizationFramePoints);
  for (std::size_t i = 0; i < points.size(); ++i) points[i] = {pointX(i, width), drawHeight * 0.5f, 0.0f};
  return points;
}

void placeWaveformSamples(std::vector<Vertex>& points, const engine::Buffer& samples, float drawHeight) {
  // Maps samples from -1..1 to 1..drawHeight + 1. At a height of 100, drawHeight is 98, and -1, 0
  // and 1 land at 1, 50 and 99, a margin of 1 on both edges.
  for (std::size_t i = 0; i < points.size(); ++i) points[i].y = (samples.at(i) + 1.0f) * 0.5f * drawHeight + 1.0f;
}

std::vector<Vertex> horizontalLinePoints(float width, float lineHeight) {
  const float y = lineHeight / 2.0f;
  // Two separate lines of two points each, both starting in the middle.
  return {{0.0f, y, 0.0f}, {width, y, 0.0f}, {0.0f, y, 0.0f}, {width, y, 0.0f}};
}

void placeHorizontalLineLevel(std::vector<Vertex>& points, float level, float lineHeight) {
  const float above = (level + 1.0f) * 0.5f * lineHeight + 0.5f;
  const float below = (1.0f - level) * 0.5f * lineHeight + 0.5f;
  for (std::size_t i = 0; i < points.size(); ++i) points[i].y = i < 2 ? above : below;
}

// Reserves a fixed number of ticks, each spanning 45% to 55% of the height; their x is filled in
// per frame.
std::vector<Vertex> zeroCrossingPoints(float height) {
  std::vector<Vertex> points;
  points.reserve(2 * zeroCrossingPairCount);
  for (std::size_t k = 0; k < zeroCrossingPairCount; ++k) {
    points.push_back({0.0f, 0.55f * height, 0.0f});
    points.push_back({0.0f, 0.45f * height, 0.0f});
  }
  return points;
}

// Returns how many ticks were placed. Flags beyond the available pairs are dropped, and unused
// pairs keep the x of an earlier frame, so the caller must draw only the returned number.
std::size_t placeZeroCrossingTicks(std::vector<Vertex>& points, const engine::Buffer& flags, float width) {
  const std::size_t pairs = points.size() / 2;
  std::size_t k = 0;
  for (std::size_t i = 0; i < flags.size() && k < pairs; ++i) {
    if (flags.data()[i] > 0.0f) {
      const float x = pointX(i, width);
      points[2 * k].x = x;
      points[2 * k + 1].x = x;
      ++k;
    }
  }
  return k;
}

std::vector<Vertex> gridLinePoints(float width, float height) {
  constexpr float sixth = 1.0f / 6.0f;
  constexpr float twoEightyThirds = 2.0f / 83.0f;
  std::vector<Vertex> points;
  // Ten horizontal lines and 82 vertical ones, two points each.
  points.reserve(2 * (10 + 82));
  for (int i = 1; i <= 11; ++i) {
    if (i == 6) continue;  // the centre line is drawn on its own
    // Simplifies to i / 12 of the height.
    const float y = static_cast<float>(i) * sixth * 0.5f * height;
    points.push_back({0.0f, y, 0.0f});
    points.push_back({width, y, 0.0f});
  }
  for (int j = 1; j <= 82; ++j) {
    // Simplifies to j / 83 of the width, so neither edge gets a line.
    const float x = static_cast<float>(j) * twoEightyThirds * 0.5f * width;
    points.push_back({x, 0.0f, 0.0f});
    points.push_back({x, height, 0.0f});
  }
  return points;
}

std::vector<Vertex> gridCentrePoints(float width, float height) {
  return {{0.0f, height / 2.0f, 0.0f}, {width, height / 2.0f, 0.0f}};
}

// points needs drawHeight and renderer needs points, so the members must be declared in that
// order.
Waveform::Waveform(juce::OpenGLShaderProgram& shader, juce::Colour colour, const engine::Buffer& samples_, float width,
                   float height)
    : drawHeight(height - 2.0f),
      points(waveformPoints(width, drawHeight)),
      samples(samples_),
      renderer(LineKind::polyline, shader, width, height, points, colour, 2.0f) {}

void Waveform::draw() {
  placeWaveformSamples(points, samples, drawHeight);
  renderer.updatePolyline(points);
  renderer.draw();
}

HorizontalLine::HorizontalLine(juce::OpenGLShaderProgram& shader, const std::atomic<bool>& visible_,
                               const std::atomic<float>& level_, float width, float height)
    : visible(visible_),
      level(level_),
      lineHeight(height - 1.0f),
      points(horizontalLinePoints(width, lineHeight)),
      renderer(LineKind::segments, shader, width, height, points, visualizerMarkerColour, 1.0f) {}

void HorizontalLine::draw() {
  if (!visible.load()) return;
  // The level is loaded once, so both mirrored lines use the same value even if it is set
  // meanwhile.
  placeHorizontalLineLevel(points, level.load(), lineHeight);
  renderer.updateSegments(points);
  renderer.draw();
}

ZeroX::ZeroX(juce::OpenGLShaderProgram& shader, const engine::Buffer& flags_, float width_, float height)
    : width(width_),
      flags(flags_),
      points(zeroCrossingPoints(height)),
      renderer(LineKind::segments, shader, width, height, points, visualizerMarkerColour, 1.0f) {}

void ZeroX::draw() {
  const std::size_t ticks = placeZeroCrossingTicks(points, flags, width);
  renderer.updateSegments(points);
  // All points are uploaded, but only the pairs filled in this frame are drawn.
  renderer.drawSegments(ticks);
}

Grid::Grid(juce::OpenGLShaderProgram& shader, float width, float height)
    : gridPoints(gridLinePoints(width, height)),
      centrePoints(gridCentrePoints(width, height)),
      gridRenderer(LineKind::segments, shader, width, height, gridPoints, visualizerGridColour, 1.0f),
      centreRenderer(LineKind::segments, shader, width, height, centrePoints, visualizerGridColour, 1.0f) {}

void Grid::draw() {
  gridRenderer.draw();
  centreRenderer.draw();
}

}  // namespace corvx::kestrel
