/*
 * Converts scale modes and asset scales to and from their names and registers both classes. One
 * name table, indexed by mode code, serves both mode conversions and the registration. Scale
 * lookups by name return one of five shared instances, which keeps comparison by identity valid.
 */
#include "com/quorvel/settings/ScaleMode.h"

#include "runtime/ClassBuilder.h"

namespace quorvel::settings {

namespace {
// The position is the mode's code, so the order must follow the header's constants: index 2 is
// STRETCH_TO_FIT = 2.
constexpr std::array<const char*, 6> NAMES = {"NO_SCALING",        "FULLSCREEN",
                                              "STRETCH_TO_FIT",    "SCALE_TO_FIT_LETTERBOX",
                                              "SCALE_TO_FIT_FILL", "SCALE_TO_FIT_FULLSCREEN"};
}

int ScaleMode::fromString(std::string_view name) {
  for (size_t i = 0; i < NAMES.size(); ++i)
    if (name == NAMES[i]) return static_cast<int>(i);
  return NO_SCALING;
}

// The range test comes before the indexing, so -1 or 6 never reads outside the table.
std::string ScaleMode::toString(int mode) { return mode >= 1 && mode <= 5 ? NAMES[mode] : NAMES[0]; }

HELIX_DEFINE_CLASS(ScaleMode, "com.quorvel.graphics.ScaleMode", runtime::Object) {
  for (size_t i = 0; i < NAMES.size(); ++i) {
    const int code = static_cast<int>(i);
    // The code is captured by value because the getter outlives this pass of the loop.
    c.staticProperty(NAMES[i], [code] { return code; });
  }
  c.staticMethod(
       "fromString", +[](const std::string& name) { return ScaleMode::fromString(name); })
      .staticMethod(
          "toString", +[](int mode) { return ScaleMode::toString(mode); });
}

// The name is computed from the value, so the header must keep declaring value before name:
// members initialise in declaration order.
Scale::Scale(double value) : value(value), name(toString()) {}

std::string Scale::toString() const {
  // Exact comparison works because all five factors have exact binary forms; 1.49 gives "".
  if (value == 1.0) return "1x";
  if (value == 1.5) return "1.5x";
  if (value == 2.0) return "2x";
  if (value == 3.0) return "3x";
  if (value == 4.0) return "4x";
  return "";
}

const std::array<std::shared_ptr<Scale>, 5>& Scale::all() {
  // Built on the first call, so the references below find the instances ready.
  static const std::array<std::shared_ptr<Scale>, 5> instances = {
      std::make_shared<Scale>(1.0), std::make_shared<Scale>(1.5), std::make_shared<Scale>(2.0),
      std::make_shared<Scale>(3.0), std::make_shared<Scale>(4.0)};
  return instances;
}

const Scale& Scale::X1 = *Scale::all()[0];
const Scale& Scale::X1_5 = *Scale::all()[1];
const Scale& Scale::X2 = *Scale::all()[2];
const Scale& Scale::X3 = *Scale::all()[3];
const Scale& Scale::X4 = *Scale::all()[4];

std::shared_ptr<Scale> Scale::fromStringShared(std::string_view name) {
  // Compares with the text of the current value, not the stored name. "2.0x" matches nothing and
  // falls back to 1x.
  for (const auto& s : all())
    if (name == s->toString()) return s;
  return all()[0];
}

// The raw pointer needs no owner: the static array keeps the instance alive.
const Scale* Scale::fromString(std::string_view name) { return fromStringShared(name).get(); }

HELIX_DEFINE_CLASS(Scale, "com.quorvel.graphics.Scale", runtime::Object) {
  c.constructor<double>()
      .field("value", &Scale::value)
      .method("toString", &Scale::toString)
      .staticProperty("_1X", [] { return Scale::all()[0]; })
      .staticProperty("_1_5X", [] { return Scale::all()[1]; })
      .staticProperty("_2X", [] { return Scale::all()[2]; })
      .staticProperty("_3X", [] { return Scale::all()[3]; })
      .staticProperty("_4X", [] { return Scale::all()[4]; })
      .staticMethod(
          "fromString", +[](const std::string& name) { return Scale::fromStringShared(name); });
}

}  // namespace quorvel::settings
