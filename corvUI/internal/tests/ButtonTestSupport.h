#pragma once

#include <corvUI/Drawables.h>
#include <corvUI/Fonts.h>
#include <gtest/gtest.h>

#include "RecordingGraphics.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

namespace corvx::corvUI::internal::buttontests {

using corvx::corvUI::testsupport::RecordingGraphics;
using Operation = RecordingGraphics::Operation;

// What a visible fill shows: where, and in which colour.
struct Fill {
  juce::Rectangle<float> bounds;
  juce::Colour colour;
};

// The six state colours shared by the power toggle and the outlined text
// toggle: pressed wins over hover, each in its on and off variant.
struct ToggleStateColourCase {
  bool on;
  bool highlighted;
  bool down;
  juce::uint32 colour;
};
inline constexpr ToggleStateColourCase toggleStateColourCases[] = {
    {true, false, false, 0xff00fffe}, {true, true, false, 0xff8cfffe},   {true, false, true, 0xff00cccb},
    {true, true, true, 0xff00cccb},   {false, false, false, 0xff42464c}, {false, true, false, 0xff686e77},
    {false, false, true, 0xff35383d}, {false, true, true, 0xff35383d},
};

inline std::vector<Fill> fillsOf(const std::vector<Operation>& operations) {
  std::vector<Fill> result;
  for (const auto& op : operations)
    if (op.isFill() && !op.fill.isInvisible()) result.push_back({op.bounds, op.colour()});
  return result;
}

inline std::vector<Fill> fillsOf(const RecordingGraphics& recording) { return fillsOf(recording.operations()); }

// The visible fills of one embedded drawing drawn into the area: what a
// look-and-feel must produce when it picks that drawing and that placement.
inline std::vector<Fill> fillsOfDrawing(const char* svg, juce::Rectangle<float> area,
                                        juce::RectanglePlacement placement) {
  RecordingGraphics recording(128, 128);
  createDrawableFromSvg(svg)->drawWithin(recording.graphics(), area, placement, 1.0f);
  return fillsOf(recording);
}

inline bool near(juce::Rectangle<float> a, juce::Rectangle<float> b, float tolerance = 1.0e-3f) {
  return std::abs(a.getX() - b.getX()) <= tolerance && std::abs(a.getY() - b.getY()) <= tolerance &&
         std::abs(a.getWidth() - b.getWidth()) <= tolerance && std::abs(a.getHeight() - b.getHeight()) <= tolerance;
}

inline ::testing::AssertionResult sameFills(const std::vector<Fill>& actual, const std::vector<Fill>& expected) {
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure() << actual.size() << " fills, expected " << expected.size();
  for (std::size_t i = 0; i < actual.size(); ++i)
    if (!near(actual[i].bounds, expected[i].bounds) || actual[i].colour != expected[i].colour)
      return ::testing::AssertionFailure()
             << "fill " << i << ": " << actual[i].bounds.toString() << " in " << actual[i].colour.toString()
             << ", expected " << expected[i].bounds.toString() << " in " << expected[i].colour.toString();
  return ::testing::AssertionSuccess();
}

// Any of the button templates: the text toggles get "ON", "OFF" and Heebo Medium.
template <typename Widget>
std::unique_ptr<Widget> makeButton() {
  if constexpr (std::is_default_constructible_v<Widget>)
    return std::make_unique<Widget>();
  else
    return std::make_unique<Widget>("ON", "OFF", heeboMediumTypeface());
}

}  // namespace corvx::corvUI::internal::buttontests
