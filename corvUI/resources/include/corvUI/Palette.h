/*
 * Gives the library's shared colours names, as 0xAARRGGBB values that are all fully opaque. As
 * inline constants, they can be included in many source files and still be one object each.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace corvx::corvUI {

inline const juce::Colour nearBlackColour{0xff101011};
inline const juce::Colour darkGreyColour{0xff4b4b4b};
inline const juce::Colour blueColour{0xff057eb7};
inline const juce::Colour turquoiseColour{0xff0bbdb5};
inline const juce::Colour lightGreyColour{0xffd6d6d6};
inline const juce::Colour cyanColour{0xff00fffe};
inline const juce::Colour redColour{0xfff51804};
inline const juce::Colour aquaColour{0xff00dad1};
inline const juce::Colour slateGreyColour{0xff42464c};
inline const juce::Colour paleGreyColour{0xffd8d8d8};

}  // namespace corvx::corvUI
