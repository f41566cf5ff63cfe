// Xml: a parsed XML document as a small tree of elements (name, attributes
// in document order, child elements), read with pugixml. Text nodes,
// comments and processing instructions are dropped: the engine reads only
// elements and attributes (bitmap-font descriptions, shader files).
//
// Depends on: runtime, pugixml (in the .cpp only). Does not: write XML or
// keep the source text.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/Object.h"

namespace kit {

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<XmlElement> children;

  // The first attribute of that name, or null when there is none.
  const std::string* attribute(std::string_view attributeName) const;
  bool hasAttribute(std::string_view attributeName) const { return attribute(attributeName) != nullptr; }
};

class Xml : public runtime::Object {
  HELIX_CLASS(Xml)
 public:
  // Elements nested deeper than this are a parse error: no description the
  // engine reads comes close, and a hostile file must not exhaust the stack.
  static constexpr int MAX_DEPTH = 64;

  // The document of `text`; a text error naming `source` and the parser's
  // reason (with its byte offset) when the text is not well-formed XML.
  static std::shared_ptr<Xml> parse(std::string_view text, const std::string& source = "XML");

  // The top-level elements (normally one).
  const std::vector<XmlElement>& elements() const { return elements_; }

 private:
  std::vector<XmlElement> elements_;
};
using XmlPtr = std::shared_ptr<Xml>;

}  // namespace kit
