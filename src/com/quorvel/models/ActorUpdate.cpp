// Placeholder bodies: the per-step update, screen and mouse state work on actors fills this file.
// Each body that cannot do its job yet is a text error, so that nothing
// relies on it silently.
#include "com/quorvel/models/Actor.h"

#include <string>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::models {

namespace {
[[noreturn]] void notBuilt(const char* name) { runtime::throwText(std::string("Actor.") + name + " is not built yet"); }
}  // namespace

void Actor::innerUpdate([[maybe_unused]] double elapsed, [[maybe_unused]] bool hudCheck) {
  notBuilt("innerUpdate");
}

void Actor::update([[maybe_unused]] double elapsed) {
  notBuilt("update");
}

void Actor::internalUpdate([[maybe_unused]] double elapsed, [[maybe_unused]] bool hudCheck) {
  notBuilt("internalUpdate");
}

void Actor::checkScreenState() {
  notBuilt("checkScreenState");
}

bool Actor::isInScene() {
  notBuilt("isInScene");
}

bool Actor::isOnScreen() {
  notBuilt("isOnScreen");
}

bool Actor::isMouseOver() {
  notBuilt("isMouseOver");
}

bool Actor::isMouseDown() {
  notBuilt("isMouseDown");
}

bool Actor::isMouseHover() {
  notBuilt("isMouseHover");
}

bool Actor::isMousePressed() {
  notBuilt("isMousePressed");
}

bool Actor::isMouseReleased() {
  notBuilt("isMouseReleased");
}

void describeActorUpdate(runtime::ClassBuilder<Actor>& c) {
  using A = Actor;
  c.method("innerUpdate", &A::innerUpdate)
      .method("update", &A::update)
      .method("internalUpdate", &A::internalUpdate)
      .method("checkScreenState", &A::checkScreenState)
      .method("isInScene", &A::isInScene)
      .method("isOnScreen", &A::isOnScreen)
      .method("isMouseOver", &A::isMouseOver)
      .method("isMouseDown", &A::isMouseDown)
      .method("isMouseHover", &A::isMouseHover)
      .method("isMousePressed", &A::isMousePressed)
      .method("isMouseReleased", &A::isMouseReleased);
}

}  // namespace quorvel::models
