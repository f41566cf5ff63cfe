// BlendModes: the names of blend modes as scene data stores them ("add",
// "multiply", …) and the display kit's code of each. Layer (7) and shader
// (13) have no name here: data cannot ask for them.
//
// Depends on: runtime, the kit's blend-mode codes. Does not: apply a mode.
#pragma once

#include <optional>
#include <string_view>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace quorvel::graphics {

class BlendModes : public runtime::Object {
  HELIX_CLASS(BlendModes)
 public:
  // The code of a name in the table; none for any other name.
  static std::optional<int> code(std::string_view name);
  // The same for scripts: the code, or null.
  static runtime::Dynamic get(const std::string& name);
  // The table as a string map (name to code), made once.
  static const runtime::Dynamic& stringBlendMap();
};

}  // namespace quorvel::graphics
