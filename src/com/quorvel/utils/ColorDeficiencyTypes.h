// The eight kinds of colour-vision deficiency a colour matrix can simulate,
// as shared enumeration values with a fixed index, and each kind's matrix.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "runtime/Object.h"

namespace quorvel::utils {

class ColorDeficiencyTypes : public runtime::Object {
  HELIX_CLASS(ColorDeficiencyTypes)
 public:
  enum Index {
    Protanopia,
    Protanomaly,
    Deuteranopia,
    Deuteranomaly,
    Tritanopia,
    Tritanomaly,
    Achromatopsia,
    Achromatomaly
  };
  using Ptr = std::shared_ptr<ColorDeficiencyTypes>;

  static Ptr get(Index index);
  // The value of that name; a text error for an unknown name.
  static Ptr byName(const std::string& name);

  int index() const { return index_; }
  const std::string& name() const { return name_; }
  std::string toString() const override { return name_; }
  // The 20 matrix values, row by row.
  const std::array<double, 20>& matrix() const;

  ColorDeficiencyTypes(int index, std::string name) : index_(index), name_(std::move(name)) {}

 private:
  int index_;
  std::string name_;
};

}  // namespace quorvel::utils
