#pragma once

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <corvUI/core/ComponentDescription.h>
#include <corvUI/core/IComponentManager.h>

#include <memory>
#include <string>
#include <vector>

namespace corvx::kestrel {

// The texts of the layout documents embedded in the editor.
std::string mainLayoutText();
std::string warningOverlayLayoutText();

// A layout canvas's colour text read as a hexadecimal ARGB number (characters
// that are not hexadecimal digits are skipped, as JUCE reads them).
juce::Colour canvasColour(const corvUI::core::Canvas& canvas);

// Whether the parts of a layout show as the layout says, or all of them (an
// overlay is shown or hidden as a whole).
enum class PartVisibility { AsLaidOut, AllShown };

// A layout made into components: the parent's background and its children.
struct LayoutInstance {
  juce::Colour background;
  // In layout order; they must live as long as the parent shows them.
  std::vector<std::unique_ptr<juce::Component>> components;
};

// Sizes `parent` to the layout's canvas at (0, 0) and adds every component of
// the layout to it, in layout order, each with its layout name as component
// id. What the component factory throws for a description passes out.
LayoutInstance instantiateLayout(const corvUI::core::IComponentManager& layout, juce::Component& parent,
                                 PartVisibility visibility);

}  // namespace corvx::kestrel
