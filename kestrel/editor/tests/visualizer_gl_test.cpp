// The waveform view drawing into a real OpenGL context, read back pixel by
// pixel. Needs a display: xvfb-run -a -s "-screen 0 1920x1080x24".
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include "kestrel/editor/LineRenderer.h"
#include "kestrel/editor/Visualizer.h"
#include "kestrel/editor/VisualizerColours.h"
#include "kestrel/engine/VisualizationData.h"
#include "support/MessageLoop.h"

namespace corvx::kestrel {
namespace {

using namespace juce::gl;

constexpr int viewWidth = 994;
constexpr int viewHeight = 141;
constexpr uint64_t framePoints = 512;
const uint64_t tickIndices[] = {100, 300};

using testing::pumpUntil;

constexpr float inputLevel = 0.7f;

float outputSample(uint64_t i) { return 0.8f * std::sin(2.0f * 3.1415927f * 3.0f * static_cast<float>(i) / 512.0f); }

// A sine in the output that crosses a constant input near its peaks, silence
// in synthesized, a few ticks.
class SineProvider : public engine::IVisualizationDataProvider {
 public:
  std::atomic<uint64_t> frameSize{framePoints};

  engine::VisualizationData getVisualizationData(uint64_t) override {
    engine::VisualizationData data(frameSize.load());
    for (uint64_t i = 0; i < data.output.size(); ++i) {
      data.input.at(i) = inputLevel;
      data.output.at(i) = outputSample(i);
    }
    for (const uint64_t i : tickIndices)
      if (i < data.zeroCrossings.size()) data.zeroCrossings.at(i) = 1.0f;
    return data;
  }
  engine::Level getLevel(uint64_t) override { return {}; }
};

struct Rgba {
  uint8_t r, g, b, a;
};

// The last frame the view drew, read back before JUCE swaps it.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;  // bottom row first

  const Rgba& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

bool isColour(const Rgba& p, juce::Colour c) { return p.r == c.getRed() && p.g == c.getGreen() && p.b == c.getBlue(); }

// The marker colour, also where multisampling blends it into the background.
bool isMarkerish(const Rgba& p) { return p.r > p.b + 0x30 && p.r > p.g; }

class ReadBackVisualizer : public Visualizer {
 public:
  using Visualizer::Visualizer;
  // The render thread must stop calling this class's overrides before it goes.
  ~ReadBackVisualizer() override { shutdownOpenGL(); }

  void initialise() override {
    Visualizer::initialise();
    ++initialisations;
  }

  void shutdown() override {
    Visualizer::shutdown();
    ++shutdowns;
  }

  void render() override {
    Visualizer::render();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    Frame frame;
    frame.width = viewport[2];
    frame.height = viewport[3];
    frame.pixels.resize(static_cast<std::size_t>(frame.width * frame.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels.data());
    {
      const std::lock_guard<std::mutex> lock(mutex);
      last = std::move(frame);
    }
    ++frames;
  }

  Frame lastFrame() {
    const std::lock_guard<std::mutex> lock(mutex);
    return last;
  }

  // Pumps until n more frames than now are drawn, and returns the last.
  Frame frameAfter(int n) {
    const int target = frames.load() + n;
    EXPECT_TRUE(pumpUntil([&] { return frames.load() >= target; })) << "the view stopped drawing";
    return lastFrame();
  }

  std::atomic<int> frames{0};
  std::atomic<int> initialisations{0};
  std::atomic<int> shutdowns{0};

 private:
  std::mutex mutex;
  Frame last;
};

int count(const Frame& frame, const std::function<bool(const Rgba&)>& matches) {
  int n = 0;
  for (const Rgba& p : frame.pixels) n += matches(p) ? 1 : 0;
  return n;
}

int countOutput(const Frame& frame) {
  return count(frame, [](const Rgba& p) { return isColour(p, outputWaveformColour); });
}

int markerishInRow(const Frame& frame, int y) {
  int n = 0;
  for (int x = 0; x < frame.width; ++x) n += isMarkerish(frame.at(x, y)) ? 1 : 0;
  return n;
}

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (xvfb-run)";
  }
};

class VisualizerGlTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (IsSkipped()) return;
    view = std::make_unique<ReadBackVisualizer>(0, provider);
    window.setBounds(100, 100, viewWidth, viewHeight);
    view->setBounds(0, 0, viewWidth, viewHeight);
    window.addAndMakeVisible(*view);
    window.addToDesktop(0);
    window.setVisible(true);
    ASSERT_TRUE(pumpUntil([&] { return view->frames.load() >= 3; })) << "no OpenGL frame was drawn";
  }

  void TearDown() override {
    view.reset();
    window.removeFromDesktop();
  }

  SineProvider provider;
  juce::Component window;
  std::unique_ptr<ReadBackVisualizer> view;
};

TEST_F(VisualizerGlTest, DrawsTheOutputTraceAndTheTicksOverTheBackground) {
  const Frame frame = view->frameAfter(2);
  ASSERT_EQ(frame.width, viewWidth);
  ASSERT_EQ(frame.height, viewHeight);
  EXPECT_GT(countOutput(frame), 500) << "the output trace is missing";
  EXPECT_GT(count(frame, [](const Rgba& p) { return p.r == 0x0F && p.g == 0x11 && p.b == 0x17; }),
            viewWidth * viewHeight / 2)
      << "the background is not the clear colour";

  // The ticks span 0.45 ... 0.55 of the height at x = i / 511 x width.
  for (const uint64_t i : tickIndices) {
    const int x = static_cast<int>(static_cast<float>(i) / 511.0f * viewWidth);
    int warm = 0;
    for (int dx = -1; dx <= 1; ++dx)
      for (int y = 64; y <= 77; ++y) warm += isMarkerish(frame.at(x + dx, y)) ? 1 : 0;
    EXPECT_GT(warm, 5) << "no tick at point " << i;
  }
  EXPECT_EQ(markerishInRow(frame, 20), 0) << "marker colour away from the ticks";
}

// Marker pixels in the busiest row of y - 1 ... y + 1: where a line on a
// half-pixel edge lands is up to the rasteriser.
int markerishNearRow(const Frame& frame, int y) {
  int most = 0;
  for (int row = y - 1; row <= y + 1; ++row) most = std::max(most, markerishInRow(frame, row));
  return most;
}

// Pixels of exactly the marker colour in the fullest row of y - 1 ... y + 1: a
// whole line has all of the view's width.
int markerPixelsNearRow(const Frame& frame, int y) {
  int most = 0;
  for (int row = y - 1; row <= y + 1; ++row) {
    int n = 0;
    for (int x = 0; x < frame.width; ++x) n += isColour(frame.at(x, row), visualizerMarkerColour) ? 1 : 0;
    most = std::max(most, n);
  }
  return most;
}

TEST_F(VisualizerGlTest, ThresholdAndGateLinesFollowTheirFlagsAndLevels) {
  // On a line height of 140, level 0.4 lies at y 98.5 and 42.5, level 0.25 at
  // 88 and 53; none of them near a grid line.
  view->setThresholdLevel(0.4f);
  view->setGateLevel(0.25f);
  Frame frame = view->frameAfter(3);
  for (const int row : {98, 42, 88, 53}) EXPECT_LT(markerishNearRow(frame, row), 10) << row;

  // Whole lines: over the grid and the traces they cross.
  view->setThresholdLineVisible(true);
  frame = view->frameAfter(3);
  EXPECT_EQ(markerPixelsNearRow(frame, 98), viewWidth);
  EXPECT_EQ(markerPixelsNearRow(frame, 42), viewWidth);
  EXPECT_LT(markerishNearRow(frame, 88), 10);
  EXPECT_LT(markerishNearRow(frame, 53), 10);

  view->setThresholdLineVisible(false);
  view->setGateLineVisible(true);
  frame = view->frameAfter(3);
  EXPECT_LT(markerishNearRow(frame, 98), 10);
  EXPECT_EQ(markerPixelsNearRow(frame, 88), viewWidth);
  EXPECT_EQ(markerPixelsNearRow(frame, 53), viewWidth);

  view->setGateLevel(0.6f);
  frame = view->frameAfter(3);
  EXPECT_LT(markerishNearRow(frame, 88), 10);
  EXPECT_EQ(markerPixelsNearRow(frame, 112), viewWidth) << "the line did not follow its level";
}

// Where the output trace crosses the input's level, in view pixels.
std::vector<float> outputCrossingsOfTheInput() {
  std::vector<float> xs;
  for (uint64_t i = 0; i + 1 < framePoints; ++i) {
    const float a = outputSample(i) - inputLevel;
    const float b = outputSample(i + 1) - inputLevel;
    if (a * b < 0.0f) xs.push_back((static_cast<float>(i) + a / (a - b)) / 511.0f * viewWidth);
  }
  return xs;
}

// The shapes are drawn in their order, grid first and ticks last, all at the
// same depth: where two cross, the later one covers the earlier.
TEST_F(VisualizerGlTest, LaterShapesLieOnTopOfEarlierOnesWhereTheyCross) {
  const Frame frame = view->frameAfter(3);

  // The input at 0.7 fills row 119 (y 118.2 ... 120.2); the output trace crosses it.
  const auto crossings = outputCrossingsOfTheInput();
  ASSERT_EQ(crossings.size(), 6u);
  const auto nearACrossing = [&](int x) {
    return std::any_of(crossings.begin(), crossings.end(), [x](float c) { return std::abs(x - c) < 8.0f; });
  };
  constexpr int inputRow = 119;
  std::vector<int> gaps;
  for (int x = 0; x < frame.width; ++x) {
    if (!nearACrossing(x) && !isColour(frame.at(x, inputRow), inputWaveformColour)) gaps.push_back(x);
  }
  EXPECT_TRUE(gaps.empty()) << gaps.size() << " gaps in the input, the first at x " << gaps.front();
  for (const float c : crossings) {
    int output = 0;
    for (int x = static_cast<int>(c) - 8; x <= static_cast<int>(c) + 8; ++x)
      output += isColour(frame.at(x, inputRow), outputWaveformColour) ? 1 : 0;
    EXPECT_GT(output, 0) << "the input covers the output at x " << c;
  }

  // Each tick spans y 63.45 ... 77.55, over the grid's centre line at 70.5.
  for (const uint64_t i : tickIndices) {
    const int x = static_cast<int>(static_cast<float>(i) / 511.0f * viewWidth);
    int fullest = 0;
    for (int column = x - 1; column <= x + 1; ++column) {
      int n = 0;
      for (int y = 64; y <= 76; ++y) n += isColour(frame.at(column, y), visualizerMarkerColour) ? 1 : 0;
      fullest = std::max(fullest, n);
    }
    EXPECT_EQ(fullest, 13) << "the tick at point " << i << " is not whole";
  }
}

// Hides and shows the view: JUCE closes its context and creates a new one.
void reopen(ReadBackVisualizer& view) {
  const int shutdowns = view.shutdowns.load();
  view.setVisible(false);
  EXPECT_TRUE(pumpUntil([&] { return view.shutdowns.load() > shutdowns; })) << "the context stayed open";
  const int initialisations = view.initialisations.load();
  view.setVisible(true);
  EXPECT_TRUE(pumpUntil([&] { return view.initialisations.load() > initialisations; })) << "no new context";
}

TEST_F(VisualizerGlTest, DrawsAgainAfterBeingHiddenAndShownAtAnotherSize) {
  view->setBounds(0, 0, 600, 100);
  reopen(*view);
  const Frame frame = view->frameAfter(3);
  ASSERT_EQ(frame.width, 600);
  ASSERT_EQ(frame.height, 100);
  EXPECT_GT(countOutput(frame), 300);
}

TEST_F(VisualizerGlTest, FrameOfAnotherSizeBlanksTheViewUntilItsNextContext) {
  provider.frameSize = 256;
  Frame frame = view->frameAfter(3);
  EXPECT_EQ(countOutput(frame), 0);
  EXPECT_EQ(count(frame, [](const Rgba& p) { return p.r == 0x0F && p.g == 0x11 && p.b == 0x17; }),
            viewWidth * viewHeight)
      << "a failed view draws nothing but the background";

  provider.frameSize = framePoints;
  frame = view->frameAfter(3);
  EXPECT_EQ(countOutput(frame), 0) << "the view came back without a new context";

  reopen(*view);
  frame = view->frameAfter(3);
  EXPECT_GT(countOutput(frame), 500);
}

// A bare context that runs one task on the render thread once it exists.
class GlTaskRunner : public juce::Component, private juce::OpenGLRenderer {
 public:
  explicit GlTaskRunner(std::function<void(juce::OpenGLContext&)> task_) : task(std::move(task_)) {
    context.setRenderer(this);
    context.setComponentPaintingEnabled(false);
    context.attachTo(*this);
    setBounds(100, 300, 64, 64);
    addToDesktop(0);
    setVisible(true);
  }
  ~GlTaskRunner() override { context.detach(); }

  std::atomic<bool> done{false};

 private:
  void newOpenGLContextCreated() override {
    task(context);
    done = true;
  }
  void renderOpenGL() override {}
  void openGLContextClosing() override {}

  juce::OpenGLContext context;
  std::function<void(juce::OpenGLContext&)> task;
};

// What building a renderer on a program of these sources and drawing it gives.
std::string renderWith(const char* vertexShader, const char* fragmentShader) {
  std::string result;
  {
    GlTaskRunner runner([&](juce::OpenGLContext& context) {
      juce::OpenGLShaderProgram program(context);
      if (!program.addVertexShader(vertexShader) || !program.addFragmentShader(fragmentShader) || !program.link()) {
        result = "link failed: " + program.getLastError().toStdString();
        return;
      }
      try {
        LineRenderer renderer(LineKind::segments, program, 64.0f, 64.0f, {{0, 0, 0}, {64, 64, 0}}, juce::Colours::white,
                              1.0f);
        renderer.draw();
        result = "drawn";
      } catch (const std::exception& e) {
        result = e.what();
      }
    });
    EXPECT_TRUE(pumpUntil([&] { return runner.done.load(); })) << "no OpenGL context";
  }
  return result;
}

TEST_F(DisplayTest, RendererNeedsBothUniformsAndDrawsNothingWithoutThePositionAttribute) {
  const char* fullVertex =
      "attribute vec3 position; uniform vec2 viewportSize;"
      "void main() { gl_Position = vec4(position.xy / viewportSize, 0.0, 1.0); }";
  const char* colourless = "void main() { gl_FragColor = vec4(1.0); }";
  EXPECT_EQ(renderWith(fullVertex, colourless), "no such uniform");

  const char* sizeless = "attribute vec3 position; void main() { gl_Position = vec4(position, 1.0); }";
  const char* colourFragment = "uniform vec4 color; void main() { gl_FragColor = color; }";
  EXPECT_EQ(renderWith(sizeless, colourFragment), "no such uniform");

  const char* positionless = "uniform vec2 viewportSize; void main() { gl_Position = vec4(viewportSize, 0.0, 1.0); }";
  EXPECT_EQ(renderWith(positionless, colourFragment), "drawn");
}

}  // namespace
}  // namespace corvx::kestrel
