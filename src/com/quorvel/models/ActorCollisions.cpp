// Placeholder bodies: the collisions work on actors fills this file.
// Each body that cannot do its job yet is a text error, so that nothing
// relies on it silently.
#include "com/quorvel/models/Actor.h"

#include <string>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::models {

namespace {
// Registers the actor's collision operations by name, while the methods behind them raise a text
// error with their own name. describeActorCollisions hands the builder member pointers for most
// entries, so a call by name ends in the same notBuilt as a direct call. The three entries that
// take records or contacts use small lambdas instead, which end in notByName with the same
// wording.
[[noreturn]] void notBuilt(const char* name) { runtime::throwText(std::string("Actor.") + name + " is not built yet"); }

// Records and contacts do not travel by name yet.
[[noreturn]] runtime::Dynamic notByName(const char* name) {
  runtime::throwText(std::string("Actor.") + name + " is not built yet");
}
}  // namespace

void Actor::handleCollisions() {
  notBuilt("handleCollisions");
}

void Actor::handleCollisionsSimple() {
  notBuilt("handleCollisionsSimple");
}

// A direct call ends here, but a call by name goes to the lambda in describeActorCollisions.
// Changing this body alone does not change what the named call does.
void Actor::addCollision([[maybe_unused]] const std::shared_ptr<actor::Collision>& collision) {
  notBuilt("addCollision");
}

void Actor::addContact([[maybe_unused]] b2Contact* contact) {
  notBuilt("addContact");
}

void Actor::removeContact([[maybe_unused]] b2Contact* contact) {
  notBuilt("removeContact");
}

// The error leaves no true or false for the caller, so it cannot be read as "not collided".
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

// Only passes pointers and lambdas to the builder; it calls none of the methods, so describing the
// class does not itself raise their errors.
void describeActorCollisions(runtime::ClassBuilder<Actor>& c) {
  using A = Actor;
  // The names are plain strings that the compiler does not check against the methods, so a rename
  // has to change both. The rawMethod lambdas ignore the actor and the arguments. They can return
  // notByName's result because it is declared as Dynamic, which also gives the lambda its return
  // type; notBuilt is void and would not.
  c.method("handleCollisions", &A::handleCollisions)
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
      .method("getAllCollisionInfo", &A::getAllCollisionInfo);
}

}  // namespace quorvel::models
