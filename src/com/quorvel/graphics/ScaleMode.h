// ScaleMode and Scale: how the game maps onto the window, and the five asset
// scales (factor and folder name) the game's images come in.
//
// Depends on: nothing. Does not: compute the screen (the main sprite does).
#pragma once

#include <string>
#include <string_view>

namespace quorvel::graphics {

struct ScaleMode {
  static constexpr int NO_SCALING = 0;
  static constexpr int FULLSCREEN = 1;
  static constexpr int STRETCH_TO_FIT = 2;
  static constexpr int SCALE_TO_FIT_LETTERBOX = 3;
  static constexpr int SCALE_TO_FIT_FILL = 4;
  static constexpr int SCALE_TO_FIT_FULLSCREEN = 5;
  // The value of that name; 0 for any other text.
  static int fromString(std::string_view name);
  // The name; "NO_SCALING" for any value outside 1 to 5.
  static std::string toString(int mode);
};

// One object per scale: scales compare by identity.
class Scale {
 public:
  const double value;
  const std::string name;
  static const Scale X1, X1_5, X2, X3, X4;
  // The scale of that name; 1x for any other text.
  static const Scale* fromString(std::string_view name);

 private:
  Scale(double value, std::string name) : value(value), name(std::move(name)) {}
};

}  // namespace quorvel::graphics
