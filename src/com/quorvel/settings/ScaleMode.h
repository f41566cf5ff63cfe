// ScaleMode and Scale: how the game maps onto the window, and the five asset
// scales (factor and folder name) the game's images come in; and the
// interface of display objects that lay themselves out again when the
// engine's scale changes.
//
// Depends on: runtime. Does not: compute the screen (the main sprite does)
// or walk the display tree for scale changes (the engine does).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/Object.h"

namespace quorvel::settings {

class ScaleMode : public runtime::Object {
  HELIX_CLASS(ScaleMode)
 public:
  static constexpr int NO_SCALING = 0;
  static constexpr int FULLSCREEN = 1;
  static constexpr int STRETCH_TO_FIT = 2;
  static constexpr int SCALE_TO_FIT_LETTERBOX = 3;
  static constexpr int SCALE_TO_FIT_FILL = 4;
  static constexpr int SCALE_TO_FIT_FULLSCREEN = 5;
  // The value of that name (exact, case-sensitive); 0 for any other text.
  static int fromString(std::string_view name);
  // The name; "NO_SCALING" for any value outside 1 to 5.
  static std::string toString(int mode);
};

// The five start-up instances are the only ones the engine makes, and code
// compares scales by identity with them.
class Scale : public runtime::Object {
  HELIX_CLASS(Scale)
 public:
  explicit Scale(double value);
  double value;
  // The name the scale was made with (its folder name), for C++ callers.
  const std::string name;

  // The name of the value: "1x", "1.5x", "2x", "3x", "4x"; "" for any other.
  std::string toString() const override;

  // The five shared instances: 1x, 1.5x, 2x, 3x and 4x.
  static const std::array<std::shared_ptr<Scale>, 5>& all();
  static const Scale& X1;
  static const Scale& X1_5;
  static const Scale& X2;
  static const Scale& X3;
  static const Scale& X4;
  // The shared instance of that name (exact); 1x for any other text.
  static const Scale* fromString(std::string_view name);
  static std::shared_ptr<Scale> fromStringShared(std::string_view name);
};

// Display objects that recompute their position or size from the engine's
// scale when it changes.
class EngineScaleUpdateListener {
 public:
  virtual ~EngineScaleUpdateListener() = default;
  virtual void updateScale() = 0;
};

}  // namespace quorvel::settings
