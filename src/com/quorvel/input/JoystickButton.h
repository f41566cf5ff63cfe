// JoystickButton: one bound joystick input decoded from its identifier
// ("0, 3" button 3 of joystick 0; "0, -axis 2" / "0, +axis 2" axis 2 pushed
// to one side; "1, up hat" ... the hats of joystick 1). `a` holds the
// joystick id, the kind (AXIS, HAT, BUTTON), the axis, hat component or
// button index, and for axes and hats the direction (+1 or -1).
//
// Depends on: runtime. Does not: read devices (Input does).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace quorvel::input {

class JoystickButton : public runtime::Object {
  HELIX_CLASS(JoystickButton)
 public:
  static constexpr int DEVICE = 0, TYPE = 1;
  static constexpr int AXIS = 0, HAT = 1, BUTTON = 2, BALL = 3;
  static constexpr int UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3;

  std::string id;
  std::vector<int> a;

  static std::shared_ptr<JoystickButton> fromID(const std::string& id);
  bool equals(const std::shared_ptr<JoystickButton>& other) const { return other && other->id == id; }
};
using JoystickButtonPtr = std::shared_ptr<JoystickButton>;

}  // namespace quorvel::input
