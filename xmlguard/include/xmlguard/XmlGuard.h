#pragma once

#include <string_view>

#include <juce_data_structures/juce_data_structures.h>

namespace corvx::xmlguard {

// Why a text must not reach JUCE 7.0.5's XmlDocument. That parser expands a
// DTD's entities without bound, recurses once per nested element, loops for
// ever on a processing instruction followed by text, reads past the end of
// its input on a trailing "&#x", and skips to the next ';' of the document on
// an unknown entity. It also decodes UTF-8 without checking it, and JUCE's
// XML writer turns characters that XML 1.0 cannot carry into references that
// no conforming reader (and not this gate) accepts, so such text could not be
// read back once written.
enum class XmlTextFault {
  none,
  // More than a JUCE string can index.
  tooLong,
  // Any "<!DOCTYPE", in any letter case.
  doctype,
  // Elements nested deeper than maximumElementDepth.
  tooDeep,
  // Broken UTF-8, a character or character reference XML 1.0 cannot carry, an
  // entity other than the five predefined ones, text on which the parser would
  // loop, or no document element at all.
  notWellFormed,
};

inline constexpr int maximumElementDepth = 32;

// Shortest-form UTF-8 of characters that XML 1.0 can carry, and nothing else;
// what a writer checks its texts with.
bool holdsOnlyXmlCharacters(std::string_view text);

// What keeps the text from JUCE's parser; none when it may be parsed. The
// text is UTF-8, read up to its end (a NUL is refused, not taken as its end).
XmlTextFault findXmlTextFault(std::string_view text);

struct XmlTree {
  XmlTextFault fault;
  // The document element as JUCE reads it into a value tree, without the
  // text elements a value tree cannot hold and with only the first of
  // repeated attributes; invalid unless fault is none.
  juce::ValueTree tree;
};

// The text checked, then parsed by JUCE; a text that passes the check but in
// which JUCE finds no document element is notWellFormed.
XmlTree readXmlTree(std::string_view text);

}  // namespace corvx::xmlguard
