/*
 * Gives each input operation a do-nothing default, so the engine can call it before real input is
 * wired in; calling an empty std::function would throw.
 */
#include "com/quorvel/EngineInput.h"

namespace quorvel {

namespace {
void nothing() {}
void noBinding(const std::string&, const std::vector<int>&) {}
bool never(const std::string&) { return false; }
}  // namespace

std::function<void()> EngineInput::enable = nothing;
std::function<void(const std::string&, const std::vector<int>&)> EngineInput::define = noBinding;
std::function<void()> EngineInput::update = nothing;
std::function<bool(const std::string&)> EngineInput::pressed = never;
std::function<bool(const std::string&)> EngineInput::released = never;
std::function<void()> EngineInput::loadInputConfig = nothing;

// Leaves the mouse state as it is; resetStatics covers that.
void EngineInput::useNoDevices() {
  // Assigned right to left, so a chain holds only operations of one signature.
  enable = update = loadInputConfig = nothing;
  define = noBinding;
  pressed = released = never;
}

}  // namespace quorvel
