/*
 * Converts scale modes and asset scales from and to their names by searching small fixed tables.
 */
#include "com/quorvel/graphics/ScaleMode.h"

#include <array>

namespace quorvel::graphics {

namespace {
// The index is the mode's value, so the order must follow ScaleMode's constants: "STRETCH_TO_FIT"
// sits at index 2.
constexpr std::array<const char*, 6> NAMES = {"NO_SCALING", "FULLSCREEN", "STRETCH_TO_FIT", "SCALE_TO_FIT_LETTERBOX",
                                              "SCALE_TO_FIT_FILL", "SCALE_TO_FIT_FULLSCREEN"};
}

int ScaleMode::fromString(std::string_view name) {
  for (size_t i = 0; i < NAMES.size(); ++i)
    if (name == NAMES[i]) return static_cast<int>(i);
  return NO_SCALING;
}

std::string ScaleMode::toString(int mode) { return mode >= 1 && mode <= 5 ? NAMES[mode] : NAMES[0]; }

const Scale Scale::X1(1.0, "1x");
const Scale Scale::X1_5(1.5, "1.5x");
const Scale Scale::X2(2.0, "2x");
const Scale Scale::X3(3.0, "3x");
const Scale Scale::X4(4.0, "4x");

const Scale* Scale::fromString(std::string_view name) {
  // The match is exact: "1.5x" gives &X1_5, but "1.50x" gives &X1.
  for (const Scale* s : {&X1, &X1_5, &X2, &X3, &X4})
    if (name == s->name) return s;
  return &X1;
}

}  // namespace quorvel::graphics
