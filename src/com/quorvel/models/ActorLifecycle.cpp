// The actor's per-step update, collisions, life cycle, listeners, screen
// and mouse state: declared and listed by name now; their bodies wait for
// the actor update/collisions/life-cycle issue and are text errors until
// then.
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

void Actor::handleCollisions() {
  notBuilt("handleCollisions");
}

void Actor::handleCollisionsSimple() {
  notBuilt("handleCollisionsSimple");
}

void Actor::addCollision([[maybe_unused]] const std::shared_ptr<actor::Collision>& collision) {
  notBuilt("addCollision");
}

void Actor::addContact([[maybe_unused]] b2Contact* contact) {
  notBuilt("addContact");
}

void Actor::removeContact([[maybe_unused]] b2Contact* contact) {
  notBuilt("removeContact");
}

bool Actor::alreadyCollided([[maybe_unused]] const runtime::Dynamic& a, [[maybe_unused]] const runtime::Dynamic& b) {
  notBuilt("alreadyCollided");
}

void Actor::clearCollidedList() {
  notBuilt("clearCollidedList");
}

void Actor::clearCollisionInfoList() {
  notBuilt("clearCollisionInfoList");
}

runtime::Dynamic Actor::collide([[maybe_unused]] const runtime::Dynamic& types, [[maybe_unused]] double x, [[maybe_unused]] double y) {
  notBuilt("collide");
}

runtime::Dynamic Actor::collideInto([[maybe_unused]] const runtime::Dynamic& types, [[maybe_unused]] double x, [[maybe_unused]] double y, [[maybe_unused]] const runtime::Dynamic& into) {
  notBuilt("collideInto");
}

runtime::Dynamic Actor::collideTypes([[maybe_unused]] const runtime::Dynamic& types, [[maybe_unused]] double x, [[maybe_unused]] double y) {
  notBuilt("collideTypes");
}

runtime::Dynamic Actor::fillCollisionInfo([[maybe_unused]] const runtime::Dynamic& a, [[maybe_unused]] const runtime::Dynamic& b, [[maybe_unused]] const runtime::Dynamic& c, [[maybe_unused]] const runtime::Dynamic& d) {
  notBuilt("fillCollisionInfo");
}

runtime::Dynamic Actor::getAllCollisionInfo([[maybe_unused]] const runtime::Dynamic& a, [[maybe_unused]] const runtime::Dynamic& b) {
  notBuilt("getAllCollisionInfo");
}

void Actor::initScripts() {
  notBuilt("initScripts");
}

void Actor::registerListener([[maybe_unused]] const runtime::Dynamic& list, [[maybe_unused]] const runtime::Dynamic& listener) {
  notBuilt("registerListener");
}

void Actor::removeAllListeners() {
  notBuilt("removeAllListeners");
}

void Actor::resetListeners() {
  notBuilt("resetListeners");
}

void Actor::die() {
  notBuilt("die");
}

void Actor::destroy() {
  notBuilt("destroy");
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

void Actor::follow([[maybe_unused]] const ActorPtr& actor) {
  notBuilt("follow");
}

void Actor::unpause() {
  notBuilt("unpause");
}

std::string Actor::toString() const {
  if (name.empty()) return "Unknown Actor " + std::to_string(ID);
  return "[Actor " + std::to_string(ID) + "," + name + "]";
}

namespace {

// Records and contacts do not travel by name yet.
[[noreturn]] runtime::Dynamic notByName(const char* name) {
  runtime::throwText(std::string("Actor.") + name + " is not built yet");
}

}  // namespace

void describeActorLifecycle(runtime::ClassBuilder<Actor>& c) {
  using A = Actor;
  c.method("innerUpdate", &A::innerUpdate)
      .method("update", &A::update)
      .method("internalUpdate", &A::internalUpdate)
      .method("handleCollisions", &A::handleCollisions)
      .method("handleCollisionsSimple", &A::handleCollisionsSimple)
      .rawMethod("addCollision", [](A&, runtime::Args) { return notByName("addCollision"); })
      .rawMethod("addContact", [](A&, runtime::Args) { return notByName("addContact"); })
      .rawMethod("removeContact", [](A&, runtime::Args) { return notByName("removeContact"); })
      .method("alreadyCollided", &A::alreadyCollided)
      .method("clearCollidedList", &A::clearCollidedList)
      .method("clearCollisionInfoList", &A::clearCollisionInfoList)
      .method("collide", &A::collide)
      .method("collideInto", &A::collideInto)
      .method("collideTypes", &A::collideTypes)
      .method("fillCollisionInfo", &A::fillCollisionInfo)
      .method("getAllCollisionInfo", &A::getAllCollisionInfo)
      .method("initScripts", &A::initScripts)
      .method("registerListener", &A::registerListener)
      .method("removeAllListeners", &A::removeAllListeners)
      .method("resetListeners", &A::resetListeners)
      .method("die", &A::die)
      .method("destroy", &A::destroy)
      .method("checkScreenState", &A::checkScreenState)
      .method("isInScene", &A::isInScene)
      .method("isOnScreen", &A::isOnScreen)
      .method("isMouseOver", &A::isMouseOver)
      .method("isMouseDown", &A::isMouseDown)
      .method("isMouseHover", &A::isMouseHover)
      .method("isMousePressed", &A::isMousePressed)
      .method("isMouseReleased", &A::isMouseReleased)
      .method("follow", &A::follow)
      .method("unpause", &A::unpause)
      .method("toString", &A::toString);
}

}  // namespace quorvel::models
