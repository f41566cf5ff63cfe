// ShaderFile: reads a shader document, an XML file whose first element
// holds a `fragment` element and may hold a `vertex` element, each with its
// GLSL text as content (plain text or a CDATA section).
//
// Depends on: pugixml (in the source file only), runtime errors. Does not:
// read files (the caller gives the text) or compile anything.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kit {

struct ShaderFile {
  std::optional<std::string> vertex;
  std::string fragment;

  // A text error naming `source` when the text is not well-formed XML, has
  // no element, or its first element has no `fragment` child.
  static ShaderFile parse(std::string_view text, const std::string& source);
};

}  // namespace kit
