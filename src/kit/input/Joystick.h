// Joystick: one connected game controller as SDL's joystick interface sees
// it (axes, buttons, hats and trackballs), with the handlers a program adds
// to follow it, and the list of connected joysticks.
//
// Joysticks are off until `enable()`, which starts SDL's joystick system;
// SDL then reports every joystick already plugged in as connected. Axis
// values are scaled to -1..1. The events reach the devices through
// kit/input/SdlInput on the main thread.
//
// Depends on: SDL2 (in the .cpp). Does not: name inputs or bind them to
// controls (the engine's Input does).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kit::input {

class Joystick {
 public:
  Joystick(int id, std::string name, int numAxes, int numButtons, int numHats);

  int id;  // SDL's instance id
  std::string name;
  int numAxes, numButtons, numHats;

  std::vector<std::function<void(int axis, double value)>> onAxisMove;
  std::vector<std::function<void(int button)>> onButtonDown;
  std::vector<std::function<void(int button)>> onButtonUp;
  // Position bits: up 1, right 2, down 4, left 8.
  std::vector<std::function<void(int hat, int position)>> onHatMove;
  std::vector<std::function<void(int ball, double x, double y)>> onTrackballMove;
  std::vector<std::function<void()>> onDisconnect;

  // ---- the connected joysticks
  static std::map<int, std::shared_ptr<Joystick>>& devices();
  static std::vector<std::function<void(const std::shared_ptr<Joystick>&)>>& onConnect();
  // Starts SDL's joystick system (once); a failure is traced, never thrown.
  static void enable();

  // Called by the event translation (and tests): a device came or went.
  static std::shared_ptr<Joystick> connect(int id, std::string name, int numAxes, int numButtons = 0, int numHats = 0);
  static void disconnect(int id);
  static std::shared_ptr<Joystick> find(int id);
  // Forgets every device and handler (no SDL call).
  static void resetStatics();

  void axisMoved(int axis, double value);
  void buttonDown(int button);
  void buttonUp(int button);
  void hatMoved(int hat, int position);
  void trackballMoved(int ball, double x, double y);

  void* sdlJoystick = nullptr;  // the open SDL_Joystick, when SDL made it
};
using JoystickPtr = std::shared_ptr<Joystick>;

}  // namespace kit::input
