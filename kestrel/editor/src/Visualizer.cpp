#include "kestrel/editor/Visualizer.h"

#include <exception>

#include "KestrelEditorResources.h"
#include "kestrel/editor/VisualizerColours.h"

namespace corvx::kestrel {

using namespace juce::gl;

namespace {

// The embedded texts need not end in a zero byte.
juce::String resourceText(const char* data, int size) { return juce::String::fromUTF8(data, size); }

const juce::Colour backgroundColour{0x000F1117u};

// Every shape lies at z = 0 and is drawn in its order: with less-or-equal, a
// later shape covers an earlier one where they cross (the default, less, keeps
// the first).
void enableDepthTest() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
}

}  // namespace

bool repaintsOnTimer(juce::SystemStats::OperatingSystemType system) { return system == juce::SystemStats::Windows11; }

Visualizer::Visualizer(uint64_t channel_, engine::IVisualizationDataProvider& visualizationDataProvider_)
    : channel(channel_),
      visualizationDataProvider(visualizationDataProvider_),
      data(visualizationDataProvider.getVisualizationData(channel)) {
  juce::OpenGLPixelFormat pixelFormat;
  pixelFormat.redBits = 8;
  pixelFormat.greenBits = 8;
  pixelFormat.blueBits = 8;
  pixelFormat.alphaBits = 8;
  pixelFormat.depthBufferBits = 16;
  pixelFormat.stencilBufferBits = 0;
  pixelFormat.multisamplingLevel = 4;
  openGLContext.setPixelFormat(pixelFormat);
  openGLContext.setMultisamplingEnabled(true);
  // The view draws no JUCE components. With component painting, the render
  // thread waits for the message thread's lock on a new context's first frame;
  // a context stopped meanwhile aborts that wait and is destroyed while still
  // current on the render thread, whose next makeActive then crashes in Mesa.
  openGLContext.setComponentPaintingEnabled(false);
  if (repaintsOnTimer(juce::SystemStats::getOperatingSystemType())) {
    openGLContext.setContinuousRepainting(false);
    startTimerHz(30);
  }
}

Visualizer::~Visualizer() {
  shutdownOpenGL();
  stopTimer();
}

void Visualizer::setThresholdLevel(float level) { thresholdLevel.exchange(level); }
void Visualizer::setThresholdLineVisible(bool visible) { thresholdLineVisible.exchange(visible); }
void Visualizer::setGateLevel(float level) { gateLevel.exchange(level); }
void Visualizer::setGateLineVisible(bool visible) { gateLineVisible.exchange(visible); }
void Visualizer::setScale(float newScale) { scale.exchange(newScale); }

void Visualizer::timerCallback() { openGLContext.triggerRepaint(); }

void Visualizer::initialise() {
  try {
    failed = false;
    shapes.clear();
    enableDepthTest();
    shader = std::make_unique<juce::OpenGLShaderProgram>(openGLContext);
    namespace resources = kestrelEditorResources;
    const bool vertexAdded = shader->addVertexShader(resourceText(resources::vertex_glsl, resources::vertex_glslSize));
    const bool fragmentAdded = shader->addFragmentShader(resourceText(resources::frag_glsl, resources::frag_glslSize));
    const bool linked = shader->link();
    if (!(vertexAdded && fragmentAdded && linked)) {
      fail("GL setup error: " + shader->getLastError());
      return;
    }
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    shapes.push_back(std::make_unique<Grid>(*shader, w, h));
    shapes.push_back(std::make_unique<Waveform>(*shader, inputWaveformColour, data.input, w, h));
    shapes.push_back(std::make_unique<Waveform>(*shader, synthesizedWaveformColour, data.synthesized, w, h));
    shapes.push_back(std::make_unique<Waveform>(*shader, outputWaveformColour, data.output, w, h));
    shapes.push_back(std::make_unique<HorizontalLine>(*shader, thresholdLineVisible, thresholdLevel, w, h));
    shapes.push_back(std::make_unique<HorizontalLine>(*shader, gateLineVisible, gateLevel, w, h));
    shapes.push_back(std::make_unique<ZeroX>(*shader, data.zeroCrossings, w, h));
  } catch (const std::exception& e) {
    fail(juce::String("GL setup error: ") + e.what());
  } catch (...) {
    fail("GL setup error");
  }
}

void Visualizer::render() {
  try {
    // JUCE switches the depth test off after the first frame.
    enableDepthTest();
    if (!failed) {
      data = visualizationDataProvider.getVisualizationData(channel);
    }
    juce::OpenGLHelpers::clear(backgroundColour);
    if (failed) return;
    for (const auto& shape : shapes) shape->draw();
  } catch (const std::exception& e) {
    fail(e.what());
    juce::OpenGLHelpers::clear(backgroundColour);
  } catch (...) {
    fail("unknown error while drawing");
    juce::OpenGLHelpers::clear(backgroundColour);
  }
}

// Nothing here throws: releasing the program and destroying shapes only
// deletes OpenGL objects.
void Visualizer::shutdown() {
  if (shader != nullptr) shader->release();
  shapes.clear();
}

void Visualizer::fail(const juce::String& reason) {
  failed = true;
  try {
    juce::Logger::writeToLog("Visualizer " + juce::String(channel) + ": " + reason);
  } catch (...) {
    // The report is best effort; the view stays blank either way.
  }
}

}  // namespace corvx::kestrel
