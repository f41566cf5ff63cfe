#include "com/quorvel/input/InputStartup.h"

#include "com/quorvel/input/Input.h"
#include "com/quorvel/input/Joystick.h"
#include "com/quorvel/input/JoystickButton.h"
#include "com/quorvel/input/Key.h"
#include "runtime/Class.h"
#include "runtime/Restart.h"

namespace quorvel::input {

void startup() {
  runtime::registerClasses<Input, Key, JoystickButton, Joystick>();
  // Input forgets its controls and listeners; the application's step reloads
  // the key map and the new engine enables input again.
  runtime::registerRestart("com.quorvel.Input", &Input::resetStatics);
  runtime::registerRestart("com.quorvel.models.Joystick", &Joystick::resetStatics);
}

}  // namespace quorvel::input
