/*
 * Checks the arithmetic that turns samples, levels and flags into line positions, and the step
 * that thickens those lines into triangles; no OpenGL context is needed. Waveform, level lines and
 * zero-crossing ticks work in two stages: one function creates the points once, and a second moves
 * them in place for new data without changing their number. buildQuads then reads positions either
 * as a connected polyline or as separate pairs. The expected numbers follow from a view of 994 x
 * 141 pixels. A last test covers the choice of repainting by timer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestrel/editor/LineGeometry.h"
#include "kestrel/editor/Shapes.h"
#include "kestrel/editor/Visualizer.h"
#include "kestrel/engine/Buffer.h"

namespace corvx::kestrel {
namespace {

// The view of the editor's default size.
constexpr float viewWidth = 994.0f;
// Being odd, this puts the centre at 70.5, a half value that recurs in the expectations below.
constexpr float viewHeight = 141.0f;

// Returns the text of the refusal, or an empty string if the build succeeds. The quads are filled
// with 7 beforehand, so a build that wrote something before throwing is caught.
std::string errorOf(LineKind kind, std::size_t positionCount, std::size_t quadVertexCount) {
  const std::vector<Vertex> positions(positionCount, Vertex{1.0f, 2.0f, 0.0f});
  std::vector<Vertex> quads(quadVertexCount, Vertex{7.0f, 7.0f, 7.0f});
  try {
    buildQuads(kind, positions, 1.0f, quads);
  } catch (const std::runtime_error& e) {
    for (const Vertex& v : quads) EXPECT_EQ(v.x, 7.0f) << "a refused build wrote a vertex";
    return e.what();
  }
  return "";
}

TEST(LineGeometryTest, QuadOfOneSegmentIsTwoTrianglesAroundIt) {
  std::vector<Vertex> quads(6, Vertex{0.0f, 0.0f, 9.0f});
  buildQuads(LineKind::polyline, {{10.0f, 5.0f, 0.0f}, {20.0f, 5.0f, 0.0f}}, 2.0f, quads);
  // With n as the offset of half the thickness, here 1 pixel, the order is start + n, start - n,
  // end + n, then start - n, end + n, end - n. The two triangles share the diagonal from start - n
  // to end + n.
  const std::vector<std::pair<float, float>> expected = {{10, 6}, {10, 4}, {20, 6}, {10, 4}, {20, 6}, {20, 4}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_FLOAT_EQ(quads[i].x, expected[i].first) << i;
    EXPECT_FLOAT_EQ(quads[i].y, expected[i].second) << i;
    EXPECT_EQ(quads[i].z, 9.0f) << "z is left alone";
  }
}

TEST(LineGeometryTest, OffsetIsHalfTheThicknessAlongTheNormal) {
  std::vector<Vertex> quads(6);
  buildQuads(LineKind::segments, {{0.0f, 0.0f, 0.0f}, {3.0f, 4.0f, 0.0f}}, 10.0f, quads);
  // Unit normal (-0.8, 0.6), times 5.
  EXPECT_FLOAT_EQ(quads[0].x, -4.0f);
  EXPECT_FLOAT_EQ(quads[0].y, 3.0f);
  // The last vertex is the end minus the offset: 3 + 4 = 7 and 4 - 3 = 1.
  EXPECT_FLOAT_EQ(quads[5].x, 7.0f);
  EXPECT_FLOAT_EQ(quads[5].y, 1.0f);
}

TEST(LineGeometryTest, PolylineJoinsNeighboursAndSegmentsTakePairs) {
  const std::vector<Vertex> positions = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}};
  // Six vertices per segment: four joined positions make 3 segments and 18 vertices, while taken
  // in pairs they make 2 segments and 12.
  EXPECT_EQ(quadVertexCount(LineKind::polyline, positions.size()), 18u);
  EXPECT_EQ(quadVertexCount(LineKind::segments, positions.size()), 12u);

  std::vector<Vertex> polyline(18);
  buildQuads(LineKind::polyline, positions, 2.0f, polyline);
  // The second segment runs up from (10, 0) to (10, 10).
  EXPECT_FLOAT_EQ(polyline[6].x, 9.0f);
  // Going straight up, the normal points left, so the first vertex lies at 10 - 1 = 9 and the last
  // at 11. Index 6 is where the second segment's quad begins.
  EXPECT_FLOAT_EQ(polyline[6].y, 0.0f);
  EXPECT_FLOAT_EQ(polyline[11].x, 11.0f);
  EXPECT_FLOAT_EQ(polyline[11].y, 10.0f);

  std::vector<Vertex> segments(12);
  buildQuads(LineKind::segments, positions, 2.0f, segments);
  // The second segment is the pair (10, 10) to (20, 10).
  EXPECT_FLOAT_EQ(segments[6].x, 10.0f);
  EXPECT_FLOAT_EQ(segments[6].y, 11.0f);
  EXPECT_FLOAT_EQ(segments[11].x, 20.0f);
  EXPECT_FLOAT_EQ(segments[11].y, 9.0f);
}

TEST(LineGeometryTest, LongerQuadListKeepsItsTail) {
  std::vector<Vertex> quads(12, Vertex{5.0f, 5.0f, 0.0f});
  // One segment writes six vertices and leaves the rest, so a caller can keep one list sized for
  // its largest case.
  buildQuads(LineKind::segments, {{0, 0, 0}, {1, 0, 0}}, 1.0f, quads);
  EXPECT_EQ(quads.size(), 12u);
  EXPECT_EQ(quads[6].x, 5.0f);
}

TEST(LineGeometryTest, ZeroLengthSegmentCollapsesInsteadOfGoingNaN) {
  std::vector<Vertex> quads(6);
  // The length is 0, so normalising the direction would divide 0 by 0. All six vertices are
  // expected on the point itself, which gives triangles without area.
  buildQuads(LineKind::segments, {{4, 4, 0}, {4, 4, 0}}, 2.0f, quads);
  for (const Vertex& v : quads) {
    EXPECT_EQ(v.x, 4.0f);
    EXPECT_EQ(v.y, 4.0f);
  }
}

TEST(LineGeometryTest, UnusablePositionsAreRefused) {
  struct Case {
    LineKind kind;
    std::size_t positions;
    std::size_t quadVertices;
    const char* error;
  };
  // Three joined positions, or two pairs, need 2 x 6 = 12 vertices, so 11 is refused and 12
  // accepted. A single position for separate segments reports the minimum count and not the odd
  // number, so the minimum is checked first.
  const Case cases[] = {
      {LineKind::polyline, 0, 60, "need at least 2 positions to draw a line"},
      {LineKind::polyline, 1, 60, "need at least 2 positions to draw a line"},
      {LineKind::segments, 1, 60, "need at least 2 positions to draw a line"},
      {LineKind::segments, 3, 60, "positions vector must have an even number of elements"},
      {LineKind::polyline, 3, 11, "lineVertices vector is too small"},
      {LineKind::segments, 4, 11, "lineVertices vector is too small"},
      {LineKind::polyline, 3, 12, ""},
      {LineKind::segments, 4, 12, ""},
      {LineKind::polyline, 3, 0, "lineVertices vector is too small"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.positions << " positions, " << c.quadVertices << " vertices");
    EXPECT_EQ(errorOf(c.kind, c.positions, c.quadVertices), c.error);
  }
  // The count function refuses the same inputs, so a list cannot be sized from positions that
  // could not be drawn.
  EXPECT_THROW(quadVertexCount(LineKind::polyline, 0), std::runtime_error);
  EXPECT_THROW(quadVertexCount(LineKind::segments, 5), std::runtime_error);
}

TEST(WaveformGeometryTest, SamplesSpanTheHeightLessOnePixelEachSide) {
  const float drawHeight = viewHeight - 2.0f;
  std::vector<Vertex> points = waveformPoints(viewWidth, drawHeight);
  ASSERT_EQ(points.size(), 512u);
  EXPECT_EQ(points.front().x, 0.0f);
  EXPECT_EQ(points.back().x, viewWidth);
  // 512 points leave 511 gaps, so the last one lands exactly on the right edge.
  EXPECT_FLOAT_EQ(points[1].x, viewWidth / 511.0f);
  for (const Vertex& p : points) ASSERT_EQ(p.y, 69.5f);

  engine::Buffer samples(512, 0.0f);
  samples.at(1) = 1.0f;
  samples.at(2) = -1.0f;
  samples.at(511) = 0.5f;
  // A sample s lands at 1 + (s + 1) / 2 x 139: 0 gives 70.5, 1 gives 140, -1 gives 1 and 0.5 gives
  // 105.25. The added 1 is the free pixel at the edge.
  placeWaveformSamples(points, samples, drawHeight);
  EXPECT_EQ(points[0].y, 70.5f);
  EXPECT_EQ(points[1].y, 140.0f);
  EXPECT_EQ(points[2].y, 1.0f);
  EXPECT_EQ(points[511].y, 105.25f);
  EXPECT_EQ(points[511].x, viewWidth) << "x stays put";
}

TEST(WaveformGeometryTest, ShortBufferIsRefusedByTheBuffer) {
  std::vector<Vertex> points = waveformPoints(viewWidth, viewHeight - 2.0f);
  const engine::Buffer samples(511, 0.0f);
  // Reading the 512th sample from a buffer of 511 throws, so a short buffer never leads to a read
  // past its end.
  EXPECT_THROW(placeWaveformSamples(points, samples, viewHeight - 2.0f), std::out_of_range);
}

TEST(HorizontalLineGeometryTest, LevelLineAndItsMirror) {
  // One pixel less than the view, 140, so that together with the half-pixel shift the outermost
  // lines lie at 0.5 and 140.5, inside the view.
  const float lineHeight = viewHeight - 1.0f;
  std::vector<Vertex> points = horizontalLinePoints(viewWidth, lineHeight);
  ASSERT_EQ(points.size(), 4u);
  const float xs[] = {0.0f, viewWidth, 0.0f, viewWidth};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(points[i].x, xs[i]);
    EXPECT_EQ(points[i].y, 70.0f);
  }

  struct Case {
    float level;
    float above;
    float below;
  };
  // The upper line is at 0.5 + (1 + level) / 2 x 140 and its mirror uses 1 - level: 0.25 gives 88
  // and 53. At level 0 the two coincide in the centre.
  for (const Case& c : {Case{0.25f, 88.0f, 53.0f}, Case{0.0f, 70.5f, 70.5f}, Case{1.0f, 140.5f, 0.5f}}) {
    SCOPED_TRACE(c.level);
    placeHorizontalLineLevel(points, c.level, lineHeight);
    EXPECT_EQ(points[0].y, c.above);
    EXPECT_EQ(points[1].y, c.above);
    EXPECT_EQ(points[2].y, c.below);
    EXPECT_EQ(points[3].y, c.below);
  }
}

class ZeroCrossingGeometryTest : public testing::Test {
 protected:
  // Built anew for each test, so ticks moved by one test do not carry over to the next.
  std::vector<Vertex> points = zeroCrossingPoints(viewHeight);
  engine::Buffer flags{512, 0.0f};
};

TEST_F(ZeroCrossingGeometryTest, TicksStartAsShortVerticalPairsAtTheLeft) {
  // Room for 1024 ticks of two points each. A tick spans 0.45 to 0.55 of the height, a tenth of it
  // around the centre.
  ASSERT_EQ(points.size(), 2048u);
  for (std::size_t k = 0; k < 1024; ++k) {
    EXPECT_EQ(points[2 * k].x, 0.0f);
    EXPECT_FLOAT_EQ(points[2 * k].y, 0.55f * viewHeight);
    EXPECT_FLOAT_EQ(points[2 * k + 1].y, 0.45f * viewHeight);
  }
}

TEST_F(ZeroCrossingGeometryTest, FlagsAtBothEndsGiveTicksAtBothEdges) {
  flags.at(0) = 1.0f;
  flags.at(511) = 1.0f;
  // A flag at index i puts its tick at i / 511 of the width, so index 511 reaches the right edge
  // exactly. The return value is the number of ticks placed.
  EXPECT_EQ(placeZeroCrossingTicks(points, flags, viewWidth), 2u);
  EXPECT_EQ(points[0].x, 0.0f);
  EXPECT_EQ(points[1].x, 0.0f);
  EXPECT_EQ(points[2].x, viewWidth);
  EXPECT_EQ(points[3].x, viewWidth);
}

TEST_F(ZeroCrossingGeometryTest, OnlyPositiveFlagsCountInAscendingOrder) {
  // Set out of order on purpose: ticks follow the index, so 10 comes before 300. The 0.5 counts
  // because any value above 0 does, while -1 does not.
  flags.at(300) = 1.0f;
  flags.at(10) = 0.5f;
  flags.at(20) = -1.0f;
  EXPECT_EQ(placeZeroCrossingTicks(points, flags, viewWidth), 2u);
  EXPECT_FLOAT_EQ(points[0].x, 10.0f / 511.0f * viewWidth);
  EXPECT_FLOAT_EQ(points[2].x, 300.0f / 511.0f * viewWidth);
}

TEST_F(ZeroCrossingGeometryTest, NoFlagsNoTicks) {
  EXPECT_EQ(placeZeroCrossingTicks(points, flags, viewWidth), 0u);
  // The list keeps its full size, so the returned count, and not the size, says how many ticks are
  // current.
  EXPECT_EQ(points.size(), 2048u);
}

TEST_F(ZeroCrossingGeometryTest, MoreFlagsThanTicksStopAtTheLastTick) {
  const engine::Buffer everywhere(3000, 1.0f);
  // 3000 flags meet room for 1024 ticks; placing stops there and the list must not grow.
  EXPECT_EQ(placeZeroCrossingTicks(points, everywhere, viewWidth), 1024u);
  EXPECT_EQ(points.size(), 2048u);
}

TEST(GridGeometryTest, TenHorizontalAndEightyTwoVerticalLinesBesideTheCentre) {
  const std::vector<Vertex> grid = gridLinePoints(viewWidth, viewHeight);
  // 10 horizontal and 82 vertical lines with two points each: 92 x 2 = 184.
  ASSERT_EQ(grid.size(), 184u);
  const float centre = viewHeight / 2.0f;
  for (std::size_t k = 0; k < 10; ++k) {
    const Vertex& from = grid[2 * k];
    const Vertex& to = grid[2 * k + 1];
    // The lines divide the height into 12 parts, and the sixth, at the centre, is left out: k = 4
    // gives 5 and k = 5 gives 7. The centre line is built separately.
    const float i = static_cast<float>(k < 5 ? k + 1 : k + 2);
    EXPECT_EQ(from.x, 0.0f);
    EXPECT_EQ(to.x, viewWidth);
    EXPECT_EQ(from.y, to.y);
    EXPECT_NEAR(from.y, i * viewHeight / 12.0f, 1e-3f);
    EXPECT_GT(std::abs(from.y - centre), 1.0f) << "line " << k << " lies on the centre";
  }
  for (std::size_t j = 1; j <= 82; ++j) {
    // The horizontal lines take the first 20 points, so the vertical line j = 1 starts at index 2
    // x 10 = 20.
    const Vertex& from = grid[2 * (9 + j)];
    const Vertex& to = grid[2 * (9 + j) + 1];
    EXPECT_EQ(from.x, to.x);
    EXPECT_NEAR(from.x, static_cast<float>(j) * viewWidth / 83.0f, 1e-3f);
    EXPECT_EQ(from.y, 0.0f);
    EXPECT_EQ(to.y, viewHeight);
  }

  const std::vector<Vertex> centreLine = gridCentrePoints(viewWidth, viewHeight);
  ASSERT_EQ(centreLine.size(), 2u);
  EXPECT_EQ(centreLine[0].x, 0.0f);
  EXPECT_EQ(centreLine[1].x, viewWidth);
  EXPECT_EQ(centreLine[0].y, 70.5f);
  EXPECT_EQ(centreLine[1].y, 70.5f);
}

TEST(RepaintRuleTest, OnlyWindowsElevenRepaintsOnTheTimer) {
  // The system is passed in as an argument, so every outcome can be tested on whichever machine
  // runs this. An unknown system counts as one that does not repaint on the timer.
  EXPECT_TRUE(repaintsOnTimer(juce::SystemStats::Windows11));
  for (const auto system : {juce::SystemStats::Windows10, juce::SystemStats::Windows8_1, juce::SystemStats::Linux,
                            juce::SystemStats::MacOSX, juce::SystemStats::UnknownOS})
    EXPECT_FALSE(repaintsOnTimer(system)) << std::hex << system;
}

}  // namespace
}  // namespace corvx::kestrel
