/*
 * Parses text with pugixml, then copies the elements into a tree of the kit's own, so nothing
 * returned points into the pugixml document, which dies when parse returns. A parser failure or
 * too deep a nesting throws, and no partial tree reaches the caller.
 */
#include "kit/xml/Xml.h"

#include <pugixml.hpp>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace kit {

const std::string* XmlElement::attribute(std::string_view attributeName) const {
  // Names are compared exactly, case included; the pointer returned is good only while the
  // attribute list is unchanged.
  for (const auto& [key, value] : attributes)
    if (key == attributeName) return &value;
  return nullptr;
}

namespace {

// Copies one element and its element children; false when the tree is
// deeper than the limit.
bool copyElement(const pugi::xml_node& node, XmlElement& out, int depth) {
  // Top-level elements count as depth 1, so 64 levels pass and a 65th is refused before it is
  // copied.
  if (depth > Xml::MAX_DEPTH) return false;
  out.name = node.name();
  for (const auto& a : node.attributes()) out.attributes.emplace_back(a.name(), a.value());
  for (const auto& child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    out.children.emplace_back();
    // The reference to the new child stays valid because the recursion grows only that child's own
    // list, never this one.
    if (!copyElement(child, out.children.back(), depth + 1)) return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<Xml> Xml::parse(std::string_view text, const std::string& source) {
  pugi::xml_document doc;
  const auto result = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result)
    throw runtime::Error(runtime::Dynamic(source + ": not well-formed XML (" + result.description() + " at byte " +
                                          std::to_string(result.offset) + ")"));
  auto xml = std::make_shared<Xml>();
  for (const auto& child : doc.children()) {
    if (child.type() != pugi::node_element) continue;
    xml->elements_.emplace_back();
    if (!copyElement(child, xml->elements_.back(), 1))
      throw runtime::Error(
          runtime::Dynamic(source + ": XML nested deeper than " + std::to_string(MAX_DEPTH) + " elements"));
  }
  return xml;
}

HELIX_DEFINE_CLASS(Xml, "kit.xml.Xml", runtime::Object) {
  // The lambda leaves the source name at its default, so errors from scripts begin with "XML".
  c.staticMethod(
      "parse", +[](const std::string& text) { return Xml::parse(text); });
}

}  // namespace kit
