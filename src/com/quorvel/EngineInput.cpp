#include "com/quorvel/EngineInput.h"

namespace quorvel {

double EngineInput::mouseX = 0, EngineInput::mouseY = 0;
bool EngineInput::mousePressed = false, EngineInput::mouseReleased = false, EngineInput::mouseDown = false;
std::function<void()> EngineInput::enable = [] {};
std::function<void(const std::string&, const std::vector<int>&)> EngineInput::define =
    [](const std::string&, const std::vector<int>&) {};
std::function<void()> EngineInput::update = [] {};
std::function<bool(const std::string&)> EngineInput::pressed = [](const std::string&) { return false; };
std::function<bool(const std::string&)> EngineInput::released = [](const std::string&) { return false; };

void EngineInput::resetStatics() {
  mouseX = mouseY = 0;
  mousePressed = mouseReleased = mouseDown = false;
  enable = [] {};
  define = [](const std::string&, const std::vector<int>&) {};
  update = [] {};
  pressed = [](const std::string&) { return false; };
  released = [](const std::string&) { return false; };
}

}  // namespace quorvel
