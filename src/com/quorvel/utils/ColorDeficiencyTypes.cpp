/*
 * Holds the fixed names and matrices of the deficiency kinds and hands each kind out as one shared
 * object. The enum value links everything: it picks the name, the matrix and the object, so NAMES,
 * MATRICES and the enum must keep the same order. Lookups by name and the script properties both
 * end in get, so they yield the same instances.
 */
#include "com/quorvel/utils/ColorDeficiencyTypes.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::utils {

namespace {

constexpr const char* NAMES[] = {"Protanopia", "Protanomaly", "Deuteranopia",  "Deuteranomaly",
                                 "Tritanopia", "Tritanomaly", "Achromatopsia", "Achromatomaly"};

// The colour rows mix only R, G and B; alpha stays, offsets are zero.
constexpr std::array<double, 20> rows(double rr, double rg, double rb, double gr, double gg, double gb, double br,
                                      double bg, double bb) {
  return {rr, rg, rb, 0, 0, gr, gg, gb, 0, 0, br, bg, bb, 0, 0, 0, 0, 0, 1, 0};
}

// The weights in a colour row sum to 1 (0.999 in the last row of all), so greys stay practically
// grey.
constexpr std::array<double, 20> MATRICES[] = {
    rows(0.567, 0.433, 0, 0.558, 0.442, 0, 0, 0.242, 0.758),
    rows(0.817, 0.183, 0, 0.333, 0.667, 0, 0, 0.125, 0.875),
    rows(0.625, 0.375, 0, 0.7, 0.3, 0, 0, 0.3, 0.7),
    rows(0.8, 0.2, 0, 0.258, 0.742, 0, 0, 0.142, 0.858),
    rows(0.95, 0.05, 0, 0, 0.433, 0.567, 0, 0.475, 0.525),
    rows(0.967, 0.033, 0, 0, 0.733, 0.267, 0, 0.183, 0.817),
    rows(0.299, 0.587, 0.114, 0.299, 0.587, 0.114, 0.299, 0.587, 0.114),
    rows(0.618, 0.32, 0.062, 0.163, 0.775, 0.062, 0.163, 0.32, 0.516),
};

}  // namespace

ColorDeficiencyTypes::Ptr ColorDeficiencyTypes::get(Index index) {
  // Built once, on the first call; later calls return the same pointers, so values can be compared
  // by identity.
  static const std::array<Ptr, 8> values = [] {
    std::array<Ptr, 8> all;
    for (int i = 0; i < 8; ++i) all[i] = std::make_shared<ColorDeficiencyTypes>(i, NAMES[i]);
    return all;
  }();
  // An index outside 0..7 throws std::out_of_range here.
  return values.at(static_cast<size_t>(index));
}

ColorDeficiencyTypes::Ptr ColorDeficiencyTypes::byName(const std::string& name) {
  for (int i = 0; i < 8; ++i) {
    // The match is exact, including case.
    if (name == NAMES[i]) return get(static_cast<Index>(i));
  }
  runtime::throwText("No value " + name + " in com.quorvel.utils.ColorDeficiencyTypes");
}

const std::array<double, 20>& ColorDeficiencyTypes::matrix() const { return MATRICES[index_]; }

HELIX_DEFINE_CLASS(ColorDeficiencyTypes, "com.quorvel.utils.ColorDeficiencyTypes", runtime::Object) {
  for (int i = 0; i < 8; ++i) {
    c.staticProperty(NAMES[i], [i] { return get(static_cast<Index>(i)); });
  }
  c.readOnly("index", &ColorDeficiencyTypes::index_).staticMethod("byName", &ColorDeficiencyTypes::byName);
}

}  // namespace quorvel::utils
