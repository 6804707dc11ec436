#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <juce_opengl/juce_opengl.h>

#include "kestrel/editor/LineGeometry.h"

namespace corvx::kestrel {

// Thick lines in the view's pixels: builds one quad per segment, keeps them in
// one array buffer and draws them with the view's program in a flat colour.
// Render thread only, with the program's context current; the program outlives
// the renderer.
class LineRenderer {
 public:
  // Builds and uploads the quads of the initial positions (GL_STATIC_DRAW).
  // Fails with invalid_argument "no such uniform" when the program lacks
  // "viewportSize" or "color", and as buildQuads for unusable positions.
  LineRenderer(LineKind kind, juce::OpenGLShaderProgram& shader, float width, float height,
               const std::vector<Vertex>& positions, juce::Colour colour, float thickness);
  ~LineRenderer();

  LineRenderer(const LineRenderer&) = delete;
  LineRenderer& operator=(const LineRenderer&) = delete;

  // Rebuild the quads in place and upload them all again (GL_DYNAMIC_DRAW);
  // they fail as buildQuads does.
  void updatePolyline(const std::vector<Vertex>& positions);
  void updateSegments(const std::vector<Vertex>& positions);

  void draw();
  // Draws the first segmentCount segments (at most all of them); nothing
  // without the program's "position" attribute.
  void drawSegments(std::size_t segmentCount);

 private:
  void update(LineKind kind, const std::vector<Vertex>& positions);
  void upload(GLenum usage);

  juce::OpenGLShaderProgram* shader;
  std::unique_ptr<juce::OpenGLShaderProgram::Attribute> positionAttribute;
  std::unordered_map<std::string, std::unique_ptr<juce::OpenGLShaderProgram::Uniform>> uniforms;
  std::vector<Vertex> quadVertices;
  GLuint vertexBuffer = 0;
  float width;
  float height;
  juce::Colour colour;
  float thickness;
};

}  // namespace corvx::kestrel
