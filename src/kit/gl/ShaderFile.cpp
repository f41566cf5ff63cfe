/*
 * Parses a shader document held in memory and copies out the text of its first element's fragment
 * and vertex children, throwing at the first thing it cannot do without.
 */
#include "kit/gl/ShaderFile.h"

#include <pugixml.hpp>

#include "runtime/Error.h"

namespace kit {

namespace {
// The element's text and CDATA content, in document order.
std::string contentOf(const pugi::xml_node& node) {
  std::string text;
  // Pieces are joined with nothing between them, so x<![CDATA[y]]> gives "xy". Nested elements are
  // skipped along with their text.
  for (const auto& child : node.children())
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
  return text;
}
}  // namespace

ShaderFile ShaderFile::parse(std::string_view text, const std::string& source) {
  pugi::xml_document doc;
  const auto result = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result)
    runtime::throwText(source + ": not well-formed XML (" + result.description() + " at byte " +
                       std::to_string(result.offset) + ")");
  const pugi::xml_node first = doc.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
  if (!first) runtime::throwText(source + ": the shader file has no element");
  const pugi::xml_node fragment = first.child("fragment");
  if (!fragment) runtime::throwText(source + ": the shader file has no fragment element");
  ShaderFile file;
  file.fragment = contentOf(fragment);
  // A missing vertex element leaves the optional unset, while an empty one sets it to an empty
  // string.
  if (const pugi::xml_node vertex = first.child("vertex")) file.vertex = contentOf(vertex);
  return file;
}

}  // namespace kit
