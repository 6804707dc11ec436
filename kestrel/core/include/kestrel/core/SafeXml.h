#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace corvx::kestrel {

// JUCE's XML parser recurses once per nested element and expands a DTD's
// entities without bound, so a damaged or crafted document (a preferences
// file, a saved state) could exhaust the host's stack. The documents of this
// system hold a few dozen tags and no DTD; anything else is not parsed.
inline bool isSafeToParseXml(std::string_view text, std::ptrdiff_t maximumTagCount = 256) {
  return text.find("<!DOCTYPE") == std::string_view::npos &&
         std::count(text.begin(), text.end(), '<') <= maximumTagCount;
}

}  // namespace corvx::kestrel
