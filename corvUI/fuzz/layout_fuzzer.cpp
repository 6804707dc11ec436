// The bytes as layout text, read by the component factory into a manager,
// each description made into its widget, and the layout written and read
// back. The reader may refuse the text with its documented errors; what it
// accepts must write text that reads back to the same layout, so that a
// second write gives the same text.

#include <any>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <juce_events/juce_events.h>

#include <corvUI/ComponentFactory.h>
#include <corvUI/core/ComponentManager.h>
#include <corvUI/core/ComponentSerializer.h>
#include <corvUI/core/FileCompatibilityException.h>

#include "orvo/testing/FuzzSupport.h"

using corvx::testing::fuzzCheck;
namespace corvUI = corvx::corvUI;

namespace {

// Widgets need JUCE's message manager; it lives as long as the process.
juce::ScopedJuceInitialiser_GUI* juceSession = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  juceSession = new juce::ScopedJuceInitialiser_GUI;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  corvUI::ComponentFactory factory;
  std::unique_ptr<corvUI::core::IComponentManager> manager;
  try {
    manager = factory.createComponentManager(text);
  } catch (const corvUI::core::FileCompatibilityException&) {
    return 0;
  } catch (const std::invalid_argument&) {
    // A parameter that must be a number holds no number.
    return 0;
  } catch (const std::runtime_error&) {
    return 0;
  }

  for (const auto& description : manager->getComponents()) {
    try {
      factory.createComponent(description);
    } catch (const std::bad_any_cast&) {
    } catch (const std::runtime_error&) {
    }
  }

  const std::string written = corvUI::ComponentSerializer(*manager).write("ORVO", "1.1.0");
  corvUI::core::ComponentManager reread;
  try {
    corvUI::ComponentSerializer(reread).read(written);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "orvo fuzz: the written layout does not read: %s\n", error.what());
    fuzzCheck(false, "a written layout reads back");
  }
  fuzzCheck(reread.getComponents().size() == manager->getComponents().size(), "a layout reads back whole");
  fuzzCheck(corvUI::ComponentSerializer(reread).write("ORVO", "1.1.0") == written,
            "a layout read back writes the same text");
  return 0;
}
