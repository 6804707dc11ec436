#include "xmlguard/XmlGuard.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace corvx::xmlguard {

namespace {

// Leaves the scan at the first fault found.
struct Refusal {
  XmlTextFault fault;
};

[[noreturn]] void refuse(XmlTextFault fault) { throw Refusal{fault}; }

bool isXmlChar(std::uint64_t code) {
  return code == 0x9 || code == 0xa || code == 0xd || (code >= 0x20 && code <= 0xd7ff) ||
         (code >= 0xe000 && code <= 0xfffd) || (code >= 0x10000 && code <= 0x10ffff);
}

}  // namespace

// JUCE decodes any byte sequence (a lead byte at the very end makes it step
// over the terminator), so what passes here is text that it and every other
// reader decode alike.
bool holdsOnlyXmlCharacters(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t continuationBytes = 0;
    std::uint32_t code = lead;
    std::uint32_t smallestCode = 0;
    if (lead >= 0xf0 && lead < 0xf8) {
      continuationBytes = 3;
      code = lead & 0x07u;
      smallestCode = 0x10000;
    } else if (lead >= 0xe0 && lead < 0xf0) {
      continuationBytes = 2;
      code = lead & 0x0fu;
      smallestCode = 0x800;
    } else if (lead >= 0xc0 && lead < 0xe0) {
      continuationBytes = 1;
      code = lead & 0x1fu;
      smallestCode = 0x80;
    } else if (lead >= 0x80) {
      return false;
    }
    if (text.size() - at - 1 < continuationBytes) return false;
    for (std::size_t i = 1; i <= continuationBytes; ++i) {
      const auto byte = static_cast<unsigned char>(text[at + i]);
      if ((byte & 0xc0u) != 0x80u) return false;
      code = (code << 6) | (byte & 0x3fu);
    }
    if (code < smallestCode || !isXmlChar(code)) return false;
    at += continuationBytes + 1;
  }
  return true;
}

namespace {

// JUCE's parser reads a DTD only in its exact spelling at the top; any
// spelling anywhere is refused, so that no reader ever has to care.
bool containsDoctype(std::string_view text) {
  static constexpr std::string_view doctype = "<!doctype";
  for (std::size_t at = text.find("<!"); at != std::string_view::npos; at = text.find("<!", at + 1)) {
    if (text.size() - at < doctype.size()) return false;
    bool same = true;
    for (std::size_t i = 2; i < doctype.size() && same; ++i) same = (text[at + i] | 0x20) == doctype[i];
    if (same) return true;
  }
  return false;
}

// Walks the text exactly as JUCE 7.0.5's XmlDocument does, without building
// anything. The structure, pointer moves and quirks below mirror the
// parser's, so the depth counted here is the depth it recurses to.
class XmlTextScanner {
 public:
  explicit XmlTextScanner(juce::String::CharPointerType text) : input(text) {}

  void scan() {
    skipNextWhiteSpace();
    if (outOfData || readTag() != Tag::opened) return;
    int depth = 1;
    while (depth > 0) {
      const auto beforeWhiteSpace = input;
      skipNextWhiteSpace();
      if (outOfData) return;
      if (*input == '<') {
        const auto next = input[1];
        if (next == '/') {
          const int close = input.indexOf(static_cast<juce::juce_wchar>('>'));
          if (close >= 0) input += close + 1;
          --depth;
        } else if (next == '!' &&
                   juce::CharacterFunctions::compareUpTo(input + 2, juce::CharPointer_ASCII("[CDATA["), 7) == 0) {
          input += 9;
          const int close = input.indexOf(juce::CharPointer_ASCII("]]>"));
          if (close < 0) return;
          input += close + 3;
        } else {
          switch (readTag()) {
            case Tag::none:
              --depth;
              break;
            case Tag::closed:
              break;
            case Tag::opened:
              if (++depth > maximumElementDepth) refuse(XmlTextFault::tooDeep);
              break;
          }
        }
      } else if (!readText(beforeWhiteSpace)) {
        return;
      }
    }
  }

 private:
  enum class Tag { none, closed, opened };

  static bool isIdentifierChar(juce::juce_wchar c) {
    static constexpr std::uint32_t legalChars[] = {0, 0x7ff6000, 0x87fffffe, 0x7fffffe, 0};
    if (static_cast<int>(c) < static_cast<int>(std::size(legalChars) * 32))
      return (legalChars[c >> 5] & (std::uint32_t{1} << (c & 31))) != 0;
    return juce::CharacterFunctions::isLetterOrDigit(c) || c == '_' || c == '-' || c == ':' || c == '.';
  }

  static juce::String::CharPointerType findEndOfToken(juce::String::CharPointerType p) {
    while (isIdentifierChar(*p)) ++p;
    return p;
  }

  juce::juce_wchar readNextChar() {
    const auto c = input.getAndAdvance();
    if (c == 0) {
      outOfData = true;
      --input;
    }
    return c;
  }

  // White space, comments and processing instructions.
  void skipNextWhiteSpace() {
    for (;;) {
      input.incrementToEndOfWhitespace();
      if (input.isEmpty()) {
        outOfData = true;
        return;
      }
      if (*input == '<') {
        if (input[1] == '!' && input[2] == '-' && input[3] == '-') {
          input += 4;
          const int close = input.indexOf(juce::CharPointer_ASCII("-->"));
          if (close < 0) {
            outOfData = true;
            return;
          }
          input += close + 3;
          continue;
        }
        if (input[1] == '?') {
          input += 2;
          const int close = input.indexOf(juce::CharPointer_ASCII("?>"));
          if (close < 0) {
            outOfData = true;
            return;
          }
          input += close + 2;
          continue;
        }
      }
      return;
    }
  }

  // A start tag up to the point where the parser would read the element's
  // children (opened), or the end of an element that has none (closed).
  Tag readTag() {
    skipNextWhiteSpace();
    if (outOfData || *input != '<') return Tag::none;
    ++input;
    auto endOfName = findEndOfToken(input);
    if (endOfName == input) {
      skipNextWhiteSpace();
      endOfName = findEndOfToken(input);
      if (endOfName == input) return Tag::none;
    }
    input = endOfName;
    for (;;) {
      skipNextWhiteSpace();
      const auto c = *input;
      if (c == '/' && input[1] == '>') {
        input += 2;
        return Tag::closed;
      }
      if (c == '>') {
        ++input;
        return Tag::opened;
      }
      if (!isIdentifierChar(c)) return Tag::closed;
      input = findEndOfToken(input);
      skipNextWhiteSpace();
      if (readNextChar() != '=') return Tag::closed;
      skipNextWhiteSpace();
      const auto quote = *input;
      if (quote != '"' && quote != '\'') return Tag::closed;
      readQuotedString();
    }
  }

  void readQuotedString() {
    const auto quote = readNextChar();
    while (!outOfData) {
      const auto c = readNextChar();
      if (c == quote) return;
      --input;
      if (c == '&') {
        readEntity();
        continue;
      }
      for (;;) {
        const auto character = *input;
        if (character == quote) {
          ++input;
          return;
        }
        if (character == '&') break;
        if (character == 0) {
          outOfData = true;
          break;
        }
        ++input;
      }
    }
  }

  // Character data between tags. False when the input ended in it.
  bool readText(juce::String::CharPointerType start) {
    input = start;
    for (;;) {
      const auto c = *input;
      if (c == 0) return false;
      if (c == '<') {
        if (input[1] != '!' || input[2] != '-' || input[3] != '-') break;
        input += 4;
        const int close = input.indexOf(juce::CharPointer_ASCII("-->"));
        if (close < 0) return false;
        input += close + 3;
      } else if (c == '&') {
        readEntity();
      } else {
        ++input;
      }
    }
    // The parser would come back to the same place with nothing read, again
    // and again.
    if (input == start) refuse(XmlTextFault::notWellFormed);
    return true;
  }

  // Accepts the entities that the parser reads exactly: the five predefined
  // ones (in any letter case, as it does) and character references to XML
  // characters within its digit limits.
  void readEntity() {
    ++input;
    for (const std::string_view name : {"amp;", "quot;", "apos;", "lt;", "gt;"}) {
      const int length = static_cast<int>(name.size());
      if (input.compareIgnoreCaseUpTo(juce::CharPointer_ASCII(name.data()), length) == 0) {
        input += length;
        return;
      }
    }
    if (*input != '#') refuse(XmlTextFault::notWellFormed);
    ++input;
    const bool hexadecimal = *input == 'x' || *input == 'X';
    if (hexadecimal) ++input;
    const int base = hexadecimal ? 16 : 10;
    const int maxDigits = hexadecimal ? 8 : 12;
    std::uint64_t code = 0;
    int digits = 0;
    for (; *input != ';'; ++input) {
      const auto c = *input;
      const int value = hexadecimal ? juce::CharacterFunctions::getHexDigitValue(c)
                                    : (c >= '0' && c <= '9' ? static_cast<int>(c - '0') : -1);
      if (value < 0 || ++digits > maxDigits) refuse(XmlTextFault::notWellFormed);
      code = code * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(value);
    }
    ++input;
    if (digits == 0 || !isXmlChar(code)) refuse(XmlTextFault::notWellFormed);
  }

  juce::String::CharPointerType input;
  bool outOfData{false};
};

XmlTextFault check(std::string_view text, juce::String& juceText) {
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return XmlTextFault::tooLong;
  if (containsDoctype(text)) return XmlTextFault::doctype;
  if (!holdsOnlyXmlCharacters(text)) return XmlTextFault::notWellFormed;
  juceText = juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
  try {
    XmlTextScanner(juceText.getCharPointer()).scan();
  } catch (const Refusal& refusal) {
    return refusal.fault;
  }
  return XmlTextFault::none;
}

// A value tree has no text elements, and JUCE asserts on each one it meets
// in debug builds.
void removeTextElements(juce::XmlElement& element) {
  element.deleteAllTextElements();
  for (auto* child : element.getChildIterator()) removeTextElements(*child);
}

// JUCE keeps every copy of a repeated attribute: a value tree then reads the
// first and writes the last, so that a tree read and written back would
// change its meaning. The first is the one every reader sees.
void keepFirstOfEachProperty(juce::ValueTree& tree) {
  std::set<const void*> seen;
  std::vector<std::pair<juce::Identifier, juce::var>> kept;
  for (int i = 0; i < tree.getNumProperties(); ++i) {
    const auto name = tree.getPropertyName(i);
    if (seen.insert(name.getCharPointer().getAddress()).second) kept.emplace_back(name, tree.getProperty(name));
  }
  if (kept.size() != static_cast<std::size_t>(tree.getNumProperties())) {
    tree.removeAllProperties(nullptr);
    for (const auto& [name, value] : kept) tree.setProperty(name, value, nullptr);
  }
  for (auto child : tree) keepFirstOfEachProperty(child);
}

}  // namespace

XmlTextFault findXmlTextFault(std::string_view text) {
  juce::String juceText;
  return check(text, juceText);
}

XmlTree readXmlTree(std::string_view text) {
  juce::String juceText;
  if (const auto fault = check(text, juceText); fault != XmlTextFault::none) return {fault, {}};
  const auto root = juce::XmlDocument(juceText).getDocumentElement();
  if (root == nullptr) return {XmlTextFault::notWellFormed, {}};
  removeTextElements(*root);
  auto tree = juce::ValueTree::fromXml(*root);
  keepFirstOfEachProperty(tree);
  return {XmlTextFault::none, tree};
}

}  // namespace corvx::xmlguard
