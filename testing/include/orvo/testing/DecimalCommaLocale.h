#pragma once

// A host may switch the process to a locale with a decimal comma; tests of
// what must read and write the same under it switch to one for a scope.

#include <clocale>
#include <string>

namespace corvx::testing {

class DecimalCommaLocale {
 public:
  DecimalCommaLocale() : saved(std::setlocale(LC_ALL, nullptr)) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
      if (std::setlocale(LC_ALL, name) != nullptr && std::string(std::localeconv()->decimal_point) == ",") {
        switched = true;
        return;
      }
    std::setlocale(LC_ALL, saved.c_str());
  }
  ~DecimalCommaLocale() { std::setlocale(LC_ALL, saved.c_str()); }
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

  // False when no such locale is installed (tools/setup.sh generates
  // de_DE.UTF-8).
  bool isActive() const { return switched; }

  static constexpr const char* missingMessage = "no decimal-comma locale is installed (de_DE.UTF-8 or fr_FR.UTF-8)";

 private:
  std::string saved;
  bool switched = false;
};

}  // namespace corvx::testing
