// The bytes as the content of the preferences file, at its place in a scratch
// configuration folder, read by the handler and loaded by a synchronizer as a
// processor does. Whatever the file holds, the loaded scale lies in its range,
// the handler and the synchronizer agree, and the next write repairs the file:
// it then reads back as written.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "kestrel/core/Factory.h"
#include "kestrel/core/Preferences.h"
#include "orvo/testing/FuzzSupport.h"

using corvx::testing::fuzzCheck;

namespace {

std::string preferencesFile;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  corvx::testing::useScratchHome();
  const std::filesystem::path folder = corvx::kestrel::getAppDataMakerFolder() + "/ORVO";
  std::filesystem::create_directories(folder);
  preferencesFile = (folder / "preferences.xml").string();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(preferencesFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    fuzzCheck(static_cast<bool>(out), "the input can be written to the preferences file");
  }

  corvx::kestrel::PreferenceHandler handler;
  fuzzCheck(handler.hasPreferences(), "the handler finds the file at its place");
  const float scaleFactor = handler.getScaleFactor();
  const bool decision = handler.getVisualizerVisibilityDecision();
  fuzzCheck(scaleFactor >= 0.5f && scaleFactor <= 2.0f, "the scale read lies in 0.5 to 2.0");

  corvx::kestrel::Factory factory;
  corvx::kestrel::core::PersistentPropertySet propertySet(factory);
  corvx::kestrel::core::PreferenceSynchronizer synchronizer(propertySet, handler);
  fuzzCheck(propertySet.getScaleFactor().getValue() == scaleFactor, "the synchronizer loads the scale read");
  fuzzCheck(propertySet.getVisualizerVisibilityDecision().getValue() == decision,
            "the synchronizer loads the decision read");

  propertySet.getScaleFactor().setValue(1.25f);
  const corvx::kestrel::PreferenceHandler reread;
  fuzzCheck(reread.getScaleFactor() == 1.25f, "a written scale reads back");
  fuzzCheck(reread.getVisualizerVisibilityDecision() == decision, "a write keeps the decision");
  return 0;
}
