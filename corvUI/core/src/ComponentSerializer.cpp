#include <corvUI/core/ComponentSerializer.h>

#include <corvUI/core/ComponentTypeHandler.h>
#include <corvUI/core/FileCompatibilityException.h>
#include <corvUI/core/ParameterSets.h>

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <iterator>
#include <string_view>
#include <limits>
#include <stdexcept>

namespace corvx::corvUI {

namespace core {

FileCompatibilityException::FileCompatibilityException(std::string applicationName, std::string applicationVersion,
                                                       std::string componentName, std::string componentTypeName)
    : std::out_of_range("File compatibility issue found!"),
      applicationName(std::move(applicationName)),
      applicationVersion(std::move(applicationVersion)),
      componentName(std::move(componentName)),
      componentTypeName(std::move(componentTypeName)) {}

}  // namespace core

namespace {

constexpr int maxElementNesting = 32;

[[noreturn]] void throwNotWellFormed() { throw std::runtime_error("layout text is not well-formed XML"); }

bool isXmlChar(std::uint64_t code) {
  return code == 0x9 || code == 0xa || code == 0xd || (code >= 0x20 && code <= 0xd7ff) ||
         (code >= 0xe000 && code <= 0xfffd) || (code >= 0x10000 && code <= 0x10ffff);
}

// Walks layout text exactly as JUCE 7.0.5's XmlDocument does, without building
// anything, to find what that parser cannot survive: nesting deep enough to
// overflow its recursion, a processing instruction followed by text (on
// which it loops for ever), and entities that make it read past the end of
// its input ("&#x" at the end) or skip to the next ';' of the document. The
// structure, pointer moves and quirks below mirror the parser's, so the depth
// counted here is the depth it recurses to.
class LayoutTextScanner {
public:
  explicit LayoutTextScanner(juce::String::CharPointerType text) : input(text) {}

  void scan() {
    skipNextWhiteSpace();
    if (outOfData || readTag() != Tag::opened)
      return;
    int depth = 1;
    while (depth > 0) {
      const auto beforeWhiteSpace = input;
      skipNextWhiteSpace();
      if (outOfData)
        return;
      if (*input == '<') {
        const auto next = input[1];
        if (next == '/') {
          const int close = input.indexOf(static_cast<juce::juce_wchar>('>'));
          if (close >= 0)
            input += close + 1;
          --depth;
        } else if (next == '!' &&
                   juce::CharacterFunctions::compareUpTo(input + 2, juce::CharPointer_ASCII("[CDATA["), 7) == 0) {
          input += 9;
          const int close = input.indexOf(juce::CharPointer_ASCII("]]>"));
          if (close < 0)
            return;
          input += close + 3;
        } else {
          switch (readTag()) {
            case Tag::none:
              --depth;
              break;
            case Tag::closed:
              break;
            case Tag::opened:
              if (++depth > maxElementNesting)
                throw std::runtime_error("layout text nests elements deeper than " +
                                         std::to_string(maxElementNesting) + " levels");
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
    while (isIdentifierChar(*p))
      ++p;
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
    if (outOfData || *input != '<')
      return Tag::none;
    ++input;
    auto endOfName = findEndOfToken(input);
    if (endOfName == input) {
      skipNextWhiteSpace();
      endOfName = findEndOfToken(input);
      if (endOfName == input)
        return Tag::none;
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
      if (!isIdentifierChar(c))
        return Tag::closed;
      input = findEndOfToken(input);
      skipNextWhiteSpace();
      if (readNextChar() != '=')
        return Tag::closed;
      skipNextWhiteSpace();
      const auto quote = *input;
      if (quote != '"' && quote != '\'')
        return Tag::closed;
      readQuotedString();
    }
  }

  void readQuotedString() {
    const auto quote = readNextChar();
    while (!outOfData) {
      const auto c = readNextChar();
      if (c == quote)
        return;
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
        if (character == '&')
          break;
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
      if (c == 0)
        return false;
      if (c == '<') {
        if (input[1] != '!' || input[2] != '-' || input[3] != '-')
          break;
        input += 4;
        const int close = input.indexOf(juce::CharPointer_ASCII("-->"));
        if (close < 0)
          return false;
        input += close + 3;
      } else if (c == '&') {
        readEntity();
      } else {
        ++input;
      }
    }
    // The parser would come back to the same place with nothing read, again
    // and again.
    if (input == start)
      throwNotWellFormed();
    return true;
  }

  // Accepts the entities that the parser reads exactly: the five predefined
  // ones (in any letter case, as it does) and character references to XML
  // characters within its digit limits.
  void readEntity() {
    ++input;
    for (const char* name : {"amp;", "quot;", "apos;", "lt;", "gt;"}) {
      const int length = static_cast<int>(std::char_traits<char>::length(name));
      if (input.compareIgnoreCaseUpTo(juce::CharPointer_ASCII(name), length) == 0) {
        input += length;
        return;
      }
    }
    if (*input != '#')
      throwNotWellFormed();
    ++input;
    const bool hexadecimal = *input == 'x' || *input == 'X';
    if (hexadecimal)
      ++input;
    const int base = hexadecimal ? 16 : 10;
    const int maxDigits = hexadecimal ? 8 : 12;
    std::uint64_t code = 0;
    int digits = 0;
    for (; *input != ';'; ++input) {
      const auto c = *input;
      const int value = hexadecimal ? juce::CharacterFunctions::getHexDigitValue(c)
                                    : (c >= '0' && c <= '9' ? static_cast<int>(c - '0') : -1);
      if (value < 0 || ++digits > maxDigits)
        throwNotWellFormed();
      code = code * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(value);
    }
    ++input;
    if (digits == 0 || !isXmlChar(code))
      throwNotWellFormed();
  }

  juce::String::CharPointerType input;
  bool outOfData{false};
};

bool containsDoctype(const std::string& text) {
  static constexpr char doctype[] = "<!doctype";
  const auto length = sizeof(doctype) - 1;
  for (std::size_t at = text.find("<!"); at != std::string::npos; at = text.find("<!", at + 1)) {
    if (text.size() - at < length)
      return false;
    bool same = true;
    for (std::size_t i = 2; i < length && same; ++i)
      same = (text[at + i] | 0x20) == doctype[i];
    if (same)
      return true;
  }
  return false;
}

// Everything that can go wrong with the text is found here, before the
// manager is touched.
juce::ValueTree parseLayoutText(const std::string& layoutText) {
  std::string_view text = layoutText;
  if (text.substr(0, 3) == "\xEF\xBB\xBF")
    text.remove_prefix(3);
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw std::runtime_error("layout text is too long");
  // JUCE's parser expands a self-referencing entity of a DTD without end.
  if (containsDoctype(layoutText))
    throw std::runtime_error("layout text must not contain a DOCTYPE declaration");
  if (text.find('\0') != std::string_view::npos ||
      !juce::CharPointer_UTF8::isValidString(text.data(), static_cast<int>(text.size())))
    throwNotWellFormed();

  const auto juceText = juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
  LayoutTextScanner(juceText.getCharPointer()).scan();

  juce::XmlDocument document(juceText);
  const auto root = document.getDocumentElement();
  if (root == nullptr)
    throwNotWellFormed();
  return juce::ValueTree::fromXml(*root);
}

std::string readText(const juce::ValueTree& element, const char* attribute) {
  return element.getProperty(attribute).toString().toStdString();
}

std::int32_t readInteger(const juce::ValueTree& element, const char* attribute) {
  return static_cast<int>(element.getProperty(attribute));
}

bool readBoolean(const juce::ValueTree& element, const char* attribute) {
  return static_cast<bool>(element.getProperty(attribute));
}

juce::String toJuce(const std::string& text) { return juce::String::fromUTF8(text.data(), static_cast<int>(text.size())); }

ParameterMap readParameterMap(const juce::ValueTree& parameterSet) {
  ParameterMap parameters;
  for (const auto& parameter : parameterSet) {
    if (parameter.getNumProperties() == 0) {
      parameters.emplace(std::string(), std::string());
      continue;
    }
    const auto key = parameter.getPropertyName(0);
    // emplace keeps the first value of a repeated key.
    parameters.emplace(key.toString().toStdString(), parameter.getProperty(key).toString().toStdString());
  }
  return parameters;
}

void readComponentDescription(core::IComponentManager& manager, const juce::ValueTree& document,
                              const juce::ValueTree& component, const ComponentTypeHandler& typeHandler) {
  core::ComponentDescription description;

  const auto general = component.getChildWithName("general");
  description.uuid = readText(general, "uuid");
  description.name = readText(general, "name");
  description.typeName = readText(general, "typeName");
  description.isVisible = readBoolean(general, "isVisible");

  const auto bounds = component.getChildWithName("bounds");
  description.bounds = {readInteger(bounds, "x"), readInteger(bounds, "y"), readInteger(bounds, "width"),
                        readInteger(bounds, "height")};

  const auto parameters = readParameterMap(component.getChildWithName("parameterSet"));

  try {
    description.parameterSet = readParameterSet(parameters, typeHandler.getParameterSetType(description.typeName));
  } catch (const std::out_of_range&) {
    const auto application = document.getChildWithName("meta").getChildWithName("application");
    throw core::FileCompatibilityException(readText(application, "name"), readText(application, "version"),
                                           description.name, description.typeName);
  }

  manager.addComponent(description);
  manager.setComponentVisible(description.uuid, description.isVisible);
}

juce::ValueTree element(const char* tag, std::initializer_list<std::pair<const char*, juce::var>> attributes) {
  juce::ValueTree tree(tag);
  for (const auto& [name, value] : attributes)
    tree.setProperty(name, value, nullptr);
  return tree;
}

}  // namespace

ComponentSerializer::ComponentSerializer(core::IComponentManager& componentManager)
    : componentManager(componentManager) {}

void ComponentSerializer::read(const std::string& layoutText) {
  const auto document = parseLayoutText(layoutText);

  componentManager.clear();

  auto canvas = componentManager.getCanvas();
  const auto canvasElement = document.getChildWithName("canvas");
  const auto size = canvasElement.getChildWithName("size");
  canvas.width = readInteger(size, "width");
  canvas.height = readInteger(size, "height");
  canvas.color = readText(canvasElement.getChildWithName("color"), "color");
  componentManager.setCanvas(canvas);

  const ComponentTypeHandler typeHandler;
  for (const auto& component : document.getChildWithName("components"))
    readComponentDescription(componentManager, document, component, typeHandler);
}

std::string ComponentSerializer::write(const std::string& applicationName, const std::string& applicationVersion) {
  juce::ValueTree root("projectData");

  juce::ValueTree meta("meta");
  meta.appendChild(element("application", {{"name", toJuce(applicationName)}, {"version", toJuce(applicationVersion)}}),
                   nullptr);
  root.appendChild(meta, nullptr);

  const auto& canvas = componentManager.getCanvas();
  juce::ValueTree canvasElement("canvas");
  canvasElement.appendChild(element("size", {{"width", canvas.width}, {"height", canvas.height}}), nullptr);
  canvasElement.appendChild(element("color", {{"color", toJuce(canvas.color)}}), nullptr);
  root.appendChild(canvasElement, nullptr);

  juce::ValueTree components("components");
  for (const auto& description : componentManager.getComponents()) {
    juce::ValueTree component("component");
    component.appendChild(element("general", {{"uuid", toJuce(description.uuid)},
                                              {"name", toJuce(description.name)},
                                              {"typeName", toJuce(description.typeName)},
                                              {"isVisible", description.isVisible ? "1" : "0"}}),
                          nullptr);
    const auto& bounds = description.bounds;
    component.appendChild(element("bounds", {{"x", bounds.x},
                                             {"y", bounds.y},
                                             {"width", bounds.width},
                                             {"height", bounds.height}}),
                          nullptr);
    juce::ValueTree parameterSet("parameterSet");
    for (const auto& [key, value] : writeParameterSet(description.parameterSet))
      parameterSet.appendChild(element("parameter", {{key.c_str(), toJuce(value)}}), nullptr);
    component.appendChild(parameterSet, nullptr);
    components.appendChild(component, nullptr);
  }
  root.appendChild(components, nullptr);

  return root.toXmlString().toStdString();
}

}  // namespace corvx::corvUI
