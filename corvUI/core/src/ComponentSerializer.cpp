/*
 * Moves a layout between XML text and the component manager, using a JUCE value tree as the middle
 * form. Reading parses the whole text first, then clears the manager, sets the canvas and adds the
 * components in document order, so the stacking order is kept. Each component's type name selects
 * the parameter-set kind by which its key and value pairs are interpreted. Writing builds the same
 * tree from the manager, which it leaves unchanged, and passes model text through a character
 * check on the way.
 */
#include <corvUI/core/ComponentSerializer.h>

#include <corvUI/core/ComponentTypeHandler.h>
#include <corvUI/core/FileCompatibilityException.h>
#include <corvUI/core/ParameterSets.h>

#include <juce_data_structures/juce_data_structures.h>
#include <xmlguard/XmlGuard.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace corvx::corvUI {

namespace core {

// The parameters have the same names as the members, so the initialisers move from the parameters
// into the members.
FileCompatibilityException::FileCompatibilityException(std::string applicationName, std::string applicationVersion,
                                                       std::string componentName, std::string componentTypeName)
    : std::out_of_range("File compatibility issue found!"),
      applicationName(std::move(applicationName)),
      applicationVersion(std::move(applicationVersion)),
      componentName(std::move(componentName)),
      componentTypeName(std::move(componentTypeName)) {}

}  // namespace core

namespace {

// Everything that can go wrong with the text is found here, before the
// manager is touched.
juce::ValueTree parseLayoutText(const std::string& layoutText) {
  // A view, so dropping the mark below moves the start without copying the text. It relies on
  // layoutText outliving the parse.
  std::string_view text = layoutText;
  // JUCE's parser fails on a byte-order mark; layout files may start with one.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // The tree is used only when the fault is none; every other outcome leaves this function by an
  // exception.
  auto [fault, tree] = xmlguard::readXmlTree(text);
  switch (fault) {
    case xmlguard::XmlTextFault::none:
      return tree;
    case xmlguard::XmlTextFault::tooLong:
      throw std::runtime_error("layout text is too long");
    case xmlguard::XmlTextFault::doctype:
      throw std::runtime_error("layout text must not contain a DOCTYPE declaration");
    case xmlguard::XmlTextFault::tooDeep:
      throw std::runtime_error("layout text nests elements deeper than " +
                               std::to_string(xmlguard::maximumElementDepth) + " levels");
    case xmlguard::XmlTextFault::notWellFormed:
      // Leaves the switch for the throw below, which also catches a fault value that no case
      // names.
      break;
  }
  throw std::runtime_error("layout text is not well-formed XML");
}

// A missing attribute, or a missing element, gives an empty string and no error, because JUCE
// returns a void value for both.
std::string readText(const juce::ValueTree& element, const char* attribute) {
  return element.getProperty(attribute).toString().toStdString();
}

// A missing attribute reads as 0. Text is converted by JUCE's own rules, which do not throw on
// text that is not a number.
std::int32_t readInteger(const juce::ValueTree& element, const char* attribute) {
  return static_cast<int>(element.getProperty(attribute));
}

// The "1" and "0" that write() produces read back as true and false; a missing attribute is false.
bool readBoolean(const juce::ValueTree& element, const char* attribute) {
  return static_cast<bool>(element.getProperty(attribute));
}

// JUCE would write a character that XML 1.0 cannot carry as a reference that
// no reader accepts, this one included, and would end the text at a NUL.
juce::String toJuce(const std::string& text) {
  if (!xmlguard::holdsOnlyXmlCharacters(text))
    throw std::invalid_argument("layout holds a character that XML cannot carry");
  return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

// Each child contributes one pair: the name of its first attribute is the key and the attribute's
// value is the text. A child with the attribute fontBodyHeight set to 16.000000 gives the key
// fontBodyHeight and the text 16.000000.
ParameterMap readParameterMap(const juce::ValueTree& parameterSet) {
  ParameterMap parameters;
  for (const auto& parameter : parameterSet) {
    if (parameter.getNumProperties() == 0) {
      // A child without attributes has no name at position 0 to ask for, so it is entered under an
      // empty key.
      parameters.emplace(std::string(), std::string());
      continue;
    }
    const auto key = parameter.getPropertyName(0);
    // emplace keeps the first value of a repeated key.
    parameters.emplace(key.toString().toStdString(), parameter.getProperty(key).toString().toStdString());
  }
  return parameters;
}

// Fills the whole description before it touches the manager, so a component that fails to read is
// not added. Those added before it stay.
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
    // Only std::out_of_range, from a missing key, a number out of range or an unknown font,
    // becomes a compatibility error. An unknown type name raises std::runtime_error and a field
    // without a number std::invalid_argument; both pass through unchanged.
    description.parameterSet = readParameterSet(parameters, typeHandler.getParameterSetType(description.typeName));
  } catch (const std::out_of_range&) {
    const auto application = document.getChildWithName("meta").getChildWithName("application");
    throw core::FileCompatibilityException(readText(application, "name"), readText(application, "version"),
                                           description.name, description.typeName);
  }

  manager.addComponent(description);
  // The stored description already carries the flag; this call is what sends
  // componentVisibilityChanged to the listeners.
  manager.setComponentVisible(description.uuid, description.isVisible);
}

// Builds a childless node. The null undo manager means that the property changes are not recorded
// for undo.
juce::ValueTree element(const char* tag, std::initializer_list<std::pair<const char*, juce::var>> attributes) {
  juce::ValueTree tree(tag);
  for (const auto& [name, value] : attributes) tree.setProperty(name, value, nullptr);
  return tree;
}

}  // namespace

ComponentSerializer::ComponentSerializer(core::IComponentManager& componentManager)
    : componentManager(componentManager) {}

void ComponentSerializer::read(const std::string& layoutText) {
  const auto document = parseLayoutText(layoutText);

  // Must come after the parse, so that unreadable text leaves the old layout in place.
  componentManager.clear();

  // Starts from a copy, since the manager hands out a const reference and setCanvas() is what
  // notifies. All three fields are overwritten, so a document without a canvas gives size 0 by 0
  // and an empty colour, not the 600 by 400 default.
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

// Element and attribute names have to match those that read() looks up, since a name it does not
// find reads as empty or zero without an error.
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
    component.appendChild(
        element("bounds", {{"x", bounds.x}, {"y", bounds.y}, {"width", bounds.width}, {"height", bounds.height}}),
        nullptr);
    juce::ValueTree parameterSet("parameterSet");
    // The key becomes an attribute name, the form readParameterMap() expects. An empty holder or a
    // foreign type raises std::runtime_error here, before any text is returned.
    for (const auto& [key, value] : writeParameterSet(description.parameterSet))
      parameterSet.appendChild(element("parameter", {{key.c_str(), toJuce(value)}}), nullptr);
    component.appendChild(parameterSet, nullptr);
    components.appendChild(component, nullptr);
  }
  root.appendChild(components, nullptr);

  return root.toXmlString().toStdString();
}

}  // namespace corvx::corvUI
