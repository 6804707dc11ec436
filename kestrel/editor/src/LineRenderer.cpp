/*
 * Turns line positions into triangles on the CPU and draws them from one OpenGL buffer. The
 * constructor sizes quadVertices for its initial positions, and that size stays the limit:
 * buildQuads refills the vector, upload copies it whole, and drawSegments draws from its start. An
 * update with fewer segments leaves the old quads behind the new ones, where draw() still shows
 * them, so such callers pass their count to drawSegments.
 */
#include "kestrel/editor/LineRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace corvx::kestrel {

using namespace juce::gl;

namespace {

// Five positions make 4 polyline segments, while six make 3 separate ones and five are refused.
// The test for two also keeps positionCount - 1 from wrapping around at zero.
std::size_t segmentsOf(LineKind kind, std::size_t positionCount) {
  if (positionCount < 2) throw std::runtime_error("need at least 2 positions to draw a line");
  if (kind == LineKind::polyline) return positionCount - 1;
  if (positionCount % 2 != 0) throw std::runtime_error("positions vector must have an even number of elements");
  return positionCount / 2;
}

// Moves both ends half the thickness along the unit normal, to either side, and writes two
// triangles that share a diagonal. From (0, 0) to (10, 0) at thickness 2 the normal offset is (0,
// 1), so the quad spans y -1 ... 1. Only x and y are written.
void writeQuad(const Vertex& p0, const Vertex& p1, float thickness, Vertex* quad) {
  const float dx = p1.x - p0.x;
  const float dy = p1.y - p0.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  // Without a direction there is no normal: the quad collapses to nothing.
  const float nx = len > 0.0f ? -dy / len * thickness / 2.0f : 0.0f;
  const float ny = len > 0.0f ? dx / len * thickness / 2.0f : 0.0f;
  const auto set = [](Vertex& v, float x, float y) {
    v.x = x;
    v.y = y;
  };
  set(quad[0], p0.x + nx, p0.y + ny);
  set(quad[1], p0.x - nx, p0.y - ny);
  set(quad[2], p1.x + nx, p1.y + ny);
  set(quad[3], p0.x - nx, p0.y - ny);
  set(quad[4], p1.x + nx, p1.y + ny);
  set(quad[5], p1.x - nx, p1.y - ny);
}

}  // namespace

std::size_t quadVertexCount(LineKind kind, std::size_t positionCount) {
  return verticesPerSegment * segmentsOf(kind, positionCount);
}

// Both checks come before the first write, so a failure leaves quadVertices unchanged. A larger
// vector is accepted and keeps its contents past the last segment.
void buildQuads(LineKind kind, const std::vector<Vertex>& positions, float thickness,
                std::vector<Vertex>& quadVertices) {
  const std::size_t segments = segmentsOf(kind, positions.size());
  if (quadVertices.size() < verticesPerSegment * segments) throw std::runtime_error("lineVertices vector is too small");
  // In a polyline each segment starts where the previous one ended: segment 1 joins positions 1
  // and 2. Separate segments use up their own pairs: segment 1 joins positions 2 and 3.
  const std::size_t step = kind == LineKind::polyline ? 1 : 2;
  for (std::size_t s = 0; s < segments; ++s)
    writeQuad(positions[s * step], positions[s * step + 1], thickness, &quadVertices[s * verticesPerSegment]);
}

namespace {

// The location is also -1 for a uniform that is declared but that the linker dropped as unused.
void requireUniform(const juce::OpenGLShaderProgram& shader, const char* name) {
  if (glGetUniformLocation(shader.getProgramID(), name) < 0) throw std::invalid_argument("no such uniform");
}

}  // namespace

LineRenderer::LineRenderer(LineKind kind, juce::OpenGLShaderProgram& shader_, float width_, float height_,
                           const std::vector<Vertex>& positions, juce::Colour colour_, float thickness_)
    : shader(&shader_),
      quadVertices(quadVertexCount(kind, positions.size())),
      width(width_),
      height(height_),
      colour(colour_),
      thickness(thickness_) {
  // Created only for a name the program has: JUCE's wrapper would hold an
  // invalid location otherwise.
  if (glGetAttribLocation(shader->getProgramID(), "position") >= 0)
    positionAttribute = std::make_unique<juce::OpenGLShaderProgram::Attribute>(*shader, "position");
  for (const char* name : {"viewportSize", "color"}) {
    requireUniform(*shader, name);
    uniforms.emplace(name, std::make_unique<juce::OpenGLShaderProgram::Uniform>(*shader, name));
  }
  // Whatever can throw comes before glGenBuffers: the destructor does not run for a constructor
  // that throws, and the buffer would leak.
  buildQuads(kind, positions, thickness, quadVertices);
  glGenBuffers(1, &vertexBuffer);
  upload(GL_STATIC_DRAW);
}

LineRenderer::~LineRenderer() { glDeleteBuffers(1, &vertexBuffer); }

void LineRenderer::updatePolyline(const std::vector<Vertex>& positions) { update(LineKind::polyline, positions); }

void LineRenderer::updateSegments(const std::vector<Vertex>& positions) { update(LineKind::segments, positions); }

// If buildQuads throws, nothing is uploaded and the buffer keeps its previous quads.
void LineRenderer::update(LineKind kind, const std::vector<Vertex>& positions) {
  buildQuads(kind, positions, thickness, quadVertices);
  upload(GL_DYNAMIC_DRAW);
}

void LineRenderer::upload(GLenum usage) {
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadVertices.size() * sizeof(Vertex)), quadVertices.data(),
               usage);
}

void LineRenderer::draw() { drawSegments(quadVertices.size() / verticesPerSegment); }

void LineRenderer::drawSegments(std::size_t segmentCount) {
  if (positionAttribute == nullptr) return;
  // With room for 4 segments, a request for 9 draws 4, which is 24 vertices.
  const std::size_t vertexCount = std::min(segmentCount, quadVertices.size() / verticesPerSegment) * verticesPerSegment;
  shader->use();
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  // Records the buffer bound at this moment, so the binding must come first; nullptr then means
  // offset 0 in that buffer.
  glVertexAttribPointer(positionAttribute->attributeID, 3, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(sizeof(Vertex)),
                        nullptr);
  glEnableVertexAttribArray(positionAttribute->attributeID);
  // Uniforms go to the program in use, hence after shader->use().
  uniforms.at("viewportSize")->set(width, height);
  uniforms.at("color")->set(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(),
                            colour.getFloatAlpha());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertexCount));
  glDisableVertexAttribArray(positionAttribute->attributeID);
}

}  // namespace corvx::kestrel
