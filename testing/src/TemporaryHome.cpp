/*
 * Moves a test program's home through the environment: the constructor adopts the home a parent
 * program made or makes one and publishes it in three variables, and the destructor removes only
 * one made here.
 */
#include "orvo/testing/TemporaryHome.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace orvo::testing {

namespace {

// Names the home a test program made, so that the programs it starts know it.
constexpr const char* ownerVariable = "ORVO_TEST_HOME";

bool inheritsItsHome() {
  const char* made = std::getenv(ownerVariable);
  const char* home = std::getenv("HOME");
  // A program started with HOME changed since, or after the folder is gone, makes a home of its
  // own.
  return made != nullptr && home != nullptr && std::string(made) == home && std::filesystem::is_directory(made);
}

}  // namespace

TemporaryHome::TemporaryHome() {
  if (inheritsItsHome()) {
    home = std::getenv("HOME");
    return;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "orvo-test-home-XXXXXX").string();
  // mkdtemp replaces the X's in place, so from here on pattern holds the folder's real name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary home under " + pattern);
  home = pattern;
  owned = true;
  setenv("HOME", pattern.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  setenv(ownerVariable, pattern.c_str(), 1);
}

TemporaryHome::~TemporaryHome() {
  if (!owned) return;
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
}

}  // namespace orvo::testing
