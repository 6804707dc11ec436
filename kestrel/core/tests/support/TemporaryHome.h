#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

namespace corvx::kestrel::testing {

// Every processor reads and writes the preferences in the user's folder: a
// test program that makes processors runs with a home folder of its own,
// whoever starts it. Unique and created atomically, since ctest runs many
// copies of one program at once.
class TemporaryHome : public ::testing::Environment {
 public:
  explicit TemporaryHome(std::string prefix) : prefix(std::move(prefix)) {}

  void SetUp() override {
    std::string path = juce::File::getSpecialLocation(juce::File::tempDirectory)
                           .getChildFile(juce::String(prefix) + "-XXXXXX")
                           .getFullPathName()
                           .toStdString();
    ASSERT_NE(mkdtemp(path.data()), nullptr);
    home = juce::File(path);
    setenv("HOME", path.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (path + "/.config").c_str(), 1);
  }
  void TearDown() override {
    if (home != juce::File()) home.deleteRecursively();
  }

 private:
  std::string prefix;
  juce::File home;
};

// Registers a temporary home for the whole program; call once, at namespace
// scope, from the test file that makes processors.
inline TemporaryHome* installTemporaryHome(std::string prefix) {
  auto* environment = new TemporaryHome(std::move(prefix));
  ::testing::AddGlobalTestEnvironment(environment);
  return environment;
}

}  // namespace corvx::kestrel::testing
