#pragma once

#include <cstddef>
#include <vector>

namespace corvx::kestrel {

// A point of the waveform view in pixels, origin at the bottom-left corner and
// y growing upwards; z is always 0. Uploaded as three tightly packed floats.
struct Vertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};
static_assert(sizeof(Vertex) == 3 * sizeof(float), "the vertex attribute reads 12-byte strides");

// How a list of positions becomes line segments.
enum class LineKind {
  // Consecutive positions are joined: n positions make n - 1 segments.
  polyline,
  // Positions are taken in pairs: n positions make n / 2 segments.
  segments,
};

// Every segment is drawn as one quad of two triangles.
constexpr std::size_t verticesPerSegment = 6;

// The number of quad vertices that positionCount positions of this kind need.
// Fails with runtime_error "need at least 2 positions to draw a line" below two
// positions, and for segments with runtime_error "positions vector must have an
// even number of elements" for an odd count.
std::size_t quadVertexCount(LineKind kind, std::size_t positionCount);

// Writes the quads of the segments into the first vertices of quadVertices,
// which keeps its size; only x and y are written. Fails as quadVertexCount
// does, and with runtime_error "lineVertices vector is too small" when
// quadVertices is shorter than quadVertexCount; nothing is written then.
// A segment of zero length becomes a quad of zero area.
void buildQuads(LineKind kind, const std::vector<Vertex>& positions, float thickness,
                std::vector<Vertex>& quadVertices);

}  // namespace corvx::kestrel
