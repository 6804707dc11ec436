#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <juce_opengl/juce_opengl.h>

#include "kestrel/editor/Shapes.h"
#include "kestrel/engine/VisualizationData.h"

namespace corvx::kestrel {

// Whether views on this system repaint on a 30 Hz timer instead of
// continuously: Windows 11 only.
bool repaintsOnTimer(juce::SystemStats::OperatingSystemType system);

// One OpenGL view of one channel's waveforms: grid, input, synthesized and
// output traces, threshold and gate lines, zero-crossing ticks.
//
// Threads. The message thread constructs and destroys the view and runs its
// timer; the setters may be called from any thread. JUCE's render thread calls
// initialise, render and shutdown, and alone touches the program, the shapes
// and, after construction, data. Nothing escapes those three callbacks (one
// render thread serves every view of the process): a view that fails reports
// it to JUCE's logger and draws nothing until its next initialise.
class Visualizer : public juce::OpenGLAppComponent, public juce::Timer {
 public:
  Visualizer(uint64_t channel, engine::IVisualizationDataProvider& visualizationDataProvider);
  ~Visualizer() override;

  // Fractions 0 ... 1 of the half height.
  void setThresholdLevel(float level);
  void setThresholdLineVisible(bool visible);
  void setGateLevel(float level);
  void setGateLineVisible(bool visible);
  void setScale(float newScale);

  // What the render thread reads next; any thread.
  float getThresholdLevel() const { return thresholdLevel.load(); }
  bool isThresholdLineVisible() const { return thresholdLineVisible.load(); }
  float getGateLevel() const { return gateLevel.load(); }
  bool isGateLineVisible() const { return gateLineVisible.load(); }
  float getScale() const { return scale.load(); }

  void initialise() override;
  void shutdown() override;
  void render() override;
  void timerCallback() override;

 private:
  void fail(const juce::String& reason);

  uint64_t channel;
  engine::IVisualizationDataProvider& visualizationDataProvider;
  engine::VisualizationData data;
  std::unique_ptr<juce::OpenGLShaderProgram> shader;
  std::vector<std::unique_ptr<IRenderable>> shapes;
  std::atomic<float> thresholdLevel{0.0f};
  std::atomic<bool> thresholdLineVisible{false};
  std::atomic<float> gateLevel{0.0f};
  std::atomic<bool> gateLineVisible{false};
  std::atomic<float> scale{1.0f};
  // Render thread only: set by a failed initialise or frame, cleared by initialise.
  bool failed = false;
};

}  // namespace corvx::kestrel
