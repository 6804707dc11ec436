#pragma once

// For the libFuzzer targets: a scratch folder of the run's own, removed when
// the run ends, and a check whose failure libFuzzer reports as a crash with
// the input that caused it.

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace corvx::testing {

// A new folder under the system's temporary folder; several fuzzers (and
// several copies of one) run at once.
class FuzzScratchFolder {
 public:
  FuzzScratchFolder() : path_((std::filesystem::temp_directory_path() / "orvo-fuzz-XXXXXX").string()) {
    if (mkdtemp(path_.data()) == nullptr) {
      std::perror("orvo fuzz: no scratch folder");
      std::abort();
    }
  }
  ~FuzzScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  FuzzScratchFolder(const FuzzScratchFolder&) = delete;
  FuzzScratchFolder& operator=(const FuzzScratchFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline const std::string& fuzzScratchFolder() {
  static const FuzzScratchFolder folder;
  return folder.path();
}

// Points HOME and XDG_CONFIG_HOME into the scratch folder, so that nothing a
// target reads or writes is a real user's; returns the configuration folder.
inline std::string useScratchHome() {
  const std::string home = fuzzScratchFolder();
  const std::string configHome = home + "/.config";
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
  return configHome;
}

inline void fuzzCheck(bool condition, const char* promise) {
  if (condition) return;
  std::fprintf(stderr, "orvo fuzz: broken promise: %s\n", promise);
  std::abort();
}

}  // namespace corvx::testing
