#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <memory>

namespace corvx::corvUI {

// The library's pictures come from the embedded SVG resources of
// "CorvUIArtwork.h" (corvUIArtwork::<name>_svg and <name>_svgSize).
//
// Both functions always return a drawable: text or bytes that yield no picture
// (null, empty, not SVG, not an image) give an empty juce::DrawableComposite, so
// a widget may draw its drawable without checking it.

// A drawable from a zero-terminated UTF-8 SVG text, such as
// createDrawableFromSvg(corvUIArtwork::cogIcon_hover_svg).
std::unique_ptr<juce::Drawable> createDrawableFromSvg(const char* svgText);

// A drawable from the bytes of an SVG text or of a PNG, JPEG or GIF image, such
// as createDrawableFromImageData(corvUIArtwork::triangle_svg,
// corvUIArtwork::triangle_svgSize).
std::unique_ptr<juce::Drawable> createDrawableFromImageData(const void* data, std::size_t size);

}  // namespace corvx::corvUI
