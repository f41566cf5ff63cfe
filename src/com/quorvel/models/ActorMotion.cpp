// Placeholder bodies: the position, motion and angles work on actors fills this file.
// Each body that cannot do its job yet is a text error, so that nothing
// relies on it silently.
#include "com/quorvel/models/Actor.h"

#include <string>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::models {

namespace {
// Answers the actor's position, movement and angle calls with a text error that names the method,
// through the file's own notBuilt. The error comes before any field is read or changed, so a
// caller that catches it finds the position and angle as they were. None of the methods calls
// another, so the name in the message is the one the caller used.
[[noreturn]] void notBuilt(const char* name) { runtime::throwText(std::string("Actor.") + name + " is not built yet"); }
}  // namespace

// Not const, unlike getAngle, so it cannot be called through a const Actor. initBody reads the x
// field directly and does not depend on this.
double Actor::getX([[maybe_unused]] bool rounded) {
  notBuilt("getX");
}

double Actor::getY([[maybe_unused]] bool rounded) {
  notBuilt("getY");
}

double Actor::getXCenter() {
  notBuilt("getXCenter");
}

double Actor::getYCenter() {
  notBuilt("getYCenter");
}

double Actor::getScreenX() {
  notBuilt("getScreenX");
}

double Actor::getScreenY() {
  notBuilt("getScreenY");
}

// The parameters carry [[maybe_unused]] because the body reads none of them; the attribute keeps
// their names visible without compiler warnings.
void Actor::setX([[maybe_unused]] double value, [[maybe_unused]] bool resetSpeed, [[maybe_unused]] bool noCollision) {
  notBuilt("setX");
}

void Actor::setY([[maybe_unused]] double value, [[maybe_unused]] bool resetSpeed, [[maybe_unused]] bool noCollision) {
  notBuilt("setY");
}

// Does not split into setX and setY: a failed call reports "Actor.setXY is not built yet".
void Actor::setXY([[maybe_unused]] double x, [[maybe_unused]] double y, [[maybe_unused]] bool resetSpeed, [[maybe_unused]] bool noCollision) {
  notBuilt("setXY");
}

void Actor::setXCenter([[maybe_unused]] double value) {
  notBuilt("setXCenter");
}

void Actor::setYCenter([[maybe_unused]] double value) {
  notBuilt("setYCenter");
}

void Actor::setLocation([[maybe_unused]] double x, [[maybe_unused]] double y) {
  notBuilt("setLocation");
}

void Actor::resetReal([[maybe_unused]] double x, [[maybe_unused]] double y) {
  notBuilt("resetReal");
}

double Actor::adjustByWidth([[maybe_unused]] bool towardsRight) {
  notBuilt("adjustByWidth");
}

double Actor::adjustByHeight([[maybe_unused]] bool towardsBottom) {
  notBuilt("adjustByHeight");
}

// groups and alwaysStep are not looked at, so no value of either avoids the error, and a zero dx
// and dy does not return early.
void Actor::moveActorBy([[maybe_unused]] double dx, [[maybe_unused]] double dy, [[maybe_unused]] const runtime::Dynamic& groups, [[maybe_unused]] bool alwaysStep) {
  notBuilt("moveActorBy");
}

void Actor::moveActorTo([[maybe_unused]] double x, [[maybe_unused]] double y, [[maybe_unused]] const runtime::Dynamic& groups, [[maybe_unused]] bool alwaysStep) {
  notBuilt("moveActorTo");
}

void Actor::moveActorTowards([[maybe_unused]] double x, [[maybe_unused]] double y, [[maybe_unused]] double distance, [[maybe_unused]] const runtime::Dynamic& groups, [[maybe_unused]] bool alwaysStep) {
  notBuilt("moveActorTowards");
}

void Actor::rotate([[maybe_unused]] double angle, [[maybe_unused]] bool inRadians) {
  notBuilt("rotate");
}

// inRadians is not read, so no conversion takes place before the error.
void Actor::setAngle([[maybe_unused]] double angle, [[maybe_unused]] bool inRadians) {
  notBuilt("setAngle");
}

double Actor::getAngle() const {
  notBuilt("getAngle");
}

// Lists this file's operations by name with their argument counts
// (the position, motion and angles work fills it).
void describeActorMotion([[maybe_unused]] runtime::ClassBuilder<Actor>& c) {}

}  // namespace quorvel::models
