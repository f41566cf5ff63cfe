// Placeholder bodies: the animation and display transform work on actors fills this file.
// Each body that cannot do its job yet is a text error, so that nothing
// relies on it silently.
#include "com/quorvel/models/Actor.h"

#include <string>

#include "com/quorvel/graphics/BitmapAnimation.h"
#include "com/quorvel/models/actor/Animation.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::models {

namespace {
[[noreturn]] void notBuilt(const char* name) { runtime::throwText(std::string("Actor.") + name + " is not built yet"); }
}  // namespace

void Actor::addAnim(const std::shared_ptr<actor::Animation>& model) {
  // Construction needs this now. The animation's collision shapes wait for
  // the body work (shapeMap stays without an entry until then).
  if (!model) return;
  animationMap[model->animName] = std::make_shared<graphics::BitmapAnimation>(model);
  originMap[model->animName] = std::make_shared<kit::Point>(model->originX, model->originY);
}

void Actor::switchAnimation([[maybe_unused]] const std::string& name, [[maybe_unused]] bool force) {
  notBuilt("switchAnimation");
}

void Actor::switchToDefaultAnimation() {
  // With no default animation there is nothing to switch to.
  if (defaultAnim.empty()) return;
  notBuilt("switchToDefaultAnimation");
}

void Actor::setAnimation([[maybe_unused]] const std::string& name) {
  notBuilt("setAnimation");
}

std::string Actor::getAnimation() const {
  notBuilt("getAnimation");
}

void Actor::setCurrentFrame([[maybe_unused]] int32_t frame) {
  notBuilt("setCurrentFrame");
}

runtime::Dynamic Actor::getCurrentImage() const {
  notBuilt("getCurrentImage");
}

void Actor::reloadAnimationGraphics([[maybe_unused]] int32_t animID) {
  notBuilt("reloadAnimationGraphics");
}

void Actor::enableActorDrawing() {
  notBuilt("enableActorDrawing");
}

void Actor::disableActorDrawing() {
  notBuilt("disableActorDrawing");
}

void Actor::setOriginPoint([[maybe_unused]] int32_t x, [[maybe_unused]] int32_t y) {
  notBuilt("setOriginPoint");
}

void Actor::updateDrawingMatrix([[maybe_unused]] bool force) {
  notBuilt("updateDrawingMatrix");
}

void Actor::updateChildrenPositions() {
  notBuilt("updateChildrenPositions");
}

double Actor::getWidth() {
  notBuilt("getWidth");
}

double Actor::getHeight() {
  notBuilt("getHeight");
}

// Lists this file's operations by name with their argument counts
// (the animation and display transform work fills it).
void describeActorDrawing([[maybe_unused]] runtime::ClassBuilder<Actor>& c) {}

}  // namespace quorvel::models
