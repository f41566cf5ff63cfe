/*
 * Translates blend-mode names into the display kit's integer codes, for native callers and for
 * scripts. The single lookup and the script map both read one constant table, so a name added
 * there reaches all callers.
 */
#include "com/quorvel/graphics/BlendModes.h"

#include <array>
#include <utility>

#include "kit/display/BlendMode.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::graphics {

namespace {
using kit::BlendMode;
// The row count is part of the type: one too low does not compile, and one too high adds a row
// with an empty name, which a lookup of an empty name would then match.
constexpr std::array<std::pair<std::string_view, BlendMode>, 13> TABLE = {{
    {"add", BlendMode::Add},
    {"alpha", BlendMode::Alpha},
    {"darken", BlendMode::Darken},
    {"difference", BlendMode::Difference},
    {"erase", BlendMode::Erase},
    {"hardlight", BlendMode::Hardlight},
    {"invert", BlendMode::Invert},
    {"lighten", BlendMode::Lighten},
    {"multiply", BlendMode::Multiply},
    {"normal", BlendMode::Normal},
    {"overlay", BlendMode::Overlay},
    {"screen", BlendMode::Screen},
    {"subtract", BlendMode::Subtract},
}};
}  // namespace

std::optional<int> BlendModes::code(std::string_view name) {
  for (const auto& [key, mode] : TABLE)
    if (key == name) return static_cast<int>(mode);
  return std::nullopt;
}

runtime::Dynamic BlendModes::get(const std::string& name) {
  const auto found = code(name);
  return found ? runtime::Dynamic(*found) : runtime::Dynamic();
}

const runtime::Dynamic& BlendModes::stringBlendMap() {
  static const runtime::Dynamic map = [] {
    auto m = runtime::Dynamic::stringMap();
    for (const auto& [key, mode] : TABLE) m.asStringMap().items[std::string(key)] = static_cast<int>(mode);
    return m;
  }();
  return map;
}

HELIX_DEFINE_CLASS(BlendModes, "com.quorvel.graphics.BlendModes", runtime::Object) {
  c.staticProperty("stringBlendMap", [] { return BlendModes::stringBlendMap(); }).staticMethod("get", &BlendModes::get);
}

}  // namespace quorvel::graphics
