#pragma once

#include <filesystem>

namespace orvo::testing {

// Points HOME and XDG_CONFIG_HOME at a new empty folder for as long as it
// lives, and removes the folder afterwards: the processors under test read and
// write the preferences in the user's folder, and a test run must never reach
// the real user's, however it is started. The folder is unique and made
// atomically, since ctest runs many copies of one program at once. A test
// program started by a test of the same run (a death test's child) keeps the
// home it inherits, and leaves it to its parent to remove.
class TemporaryHome {
 public:
  TemporaryHome();
  ~TemporaryHome();
  TemporaryHome(const TemporaryHome&) = delete;
  TemporaryHome& operator=(const TemporaryHome&) = delete;

 private:
  std::filesystem::path home;
  bool owned = false;
};

}  // namespace orvo::testing
