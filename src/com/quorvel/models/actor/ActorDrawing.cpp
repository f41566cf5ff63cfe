// How an actor shows its sprite: the frame animations built from the
// sprite's animation models, the animation switch with its size, origin and
// shape consequences, the origin point, the display transform rebuilt from
// the position, angle and scale (with smooth motion and pixel snapping), the
// positions of attached children, and showing or hiding the frames.
//
// Every conversion of a position, size or origin to whole pixels goes
// through the guarded runtime conversions: a non-finite or huge value from
// data or a script saturates instead of being undefined.
//
// Depends on: the frame animation and the animation model, the masks, the
// body record (position, angle, screen box), the engine settings and the
// configuration. Does not: build fixtures or compare shapes (the body
// operations do), read the left-top position (the motion operations do) or
// draw into a drawing context (ActorDrawImage.cpp).
#include "com/quorvel/models/actor/Actor.h"

#include <cmath>
#include <string>

#include "com/quorvel/graphics/BitmapAnimation.h"
#include "com/quorvel/graphics/BitmapWrapper.h"
#include "com/quorvel/graphics/fonts/Label.h"
#include "com/quorvel/models/actor/Animation.h"
#include "com/quorvel/models/actor/Sprite.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2FixtureDef.h"
#include "com/quorvel/physics/collision/Hitbox.h"
#include "com/quorvel/physics/collision/Masklist.h"
#include "com/quorvel/settings/Config.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <box2d/b2_body.h>

namespace quorvel::models {

namespace {

constexpr double DEG_TO_RAD = 0.01745329251994278;
constexpr double RAD_TO_DEG = 57.29577951308402;

// One axis of smooth motion: the drawn position covers a share of the
// remaining distance, at least `minMove`; a distance within `minMove`, or
// beyond `maxMove`, jumps to the real position.
double smoothAxis(double drawn, double real, double& distance, double k, double minMove, double maxMove) {
  const double d = real - drawn;
  distance = d;
  if (d > minMove) {
    if (d * k <= minMove) return drawn + minMove;
    if (d <= maxMove) return drawn + d * k;
    return real;
  }
  if (d < -minMove) {
    if (d * k >= -minMove) return drawn - minMove;
    if (d >= -maxMove) return drawn + d * k;
    return real;
  }
  return real;
}

}  // namespace

void Actor::addAnim(const std::shared_ptr<actor::Animation>& model) {
  if (!model) return;
  const std::string& animName = model->animName;
  // The body work files the shapes: fixture definitions in normal physics,
  // the actor's own hitbox copies in simple physics, nothing to test in
  // minimal physics; the actor's parent-less placeholder files none, so
  // switching to it keeps the shapes the actor has.
  addAnimShapes(*model);
  drawing.animationMap[animName] = std::make_shared<graphics::BitmapAnimation>(model);
  drawing.originMap[animName] = std::make_shared<kit::Point>(model->originX, model->originY);
}

void Actor::switchAnimation(const std::string& animName, bool force) {
  if (animName == drawing.currAnimationName && !force) return;
  auto found = drawing.animationMap.find(animName);
  // An unknown name changes nothing, not even the shown frames.
  if (found == drawing.animationMap.end() || !found->second) return;
  // Held here: the map entry may be replaced by what this switch calls.
  const std::shared_ptr<graphics::BitmapAnimation> anim = found->second;

  if (core.currAnimation && core.currAnimation->parent() == this) removeChild(core.currAnimation);

  const bool normal = core.physicsMode == NORMAL_PHYSICS;
  bool shapesChanged = force;
  if (core.body && normal && !force) shapesChanged = shapesDiffer(drawing.currAnimationName, animName);

  drawing.currAnimationName = animName;
  core.currAnimation = anim;
  addChild(anim);

  kit::Point o;
  if (auto origin = drawing.originMap.find(animName); origin != drawing.originMap.end() && origin->second)
    o = *origin->second;

  if (normal) updateTweenProperties();

  const double scale = settings::EngineSettings::s.SCALE;
  const double width = anim->width() / scale;
  const double height = anim->height() / scale;
  const double offX = width * 0.5 - o.x;
  const double offY = height * 0.5 - o.y;

  if (!core.body) shapesChanged = false;
  if (!shapesChanged || !normal) {
    if (core.physicsMode == SIMPLE_PHYSICS) {
      if (auto shapes = drawing.shapeMap.find(animName); shapes != drawing.shapeMap.end() && shapes->second.mask) {
        const auto mask = shapes->second.mask;
        set_shape(mask);
        masks.HITBOX = mask;
      }
    }
  } else {
    rebuildFixtures(animName, offX, offY, b2Vec2(physics::toB2Float(o.x), physics::toB2Float(o.y)));
  }

  cacheWidth = width;
  cacheHeight = height;
  if (core.body)
    core.body->setSize(settings::EngineSettings::toPhysicalUnits(cacheWidth),
                       settings::EngineSettings::toPhysicalUnits(cacheHeight));

  // The new size with the previous offset.
  if (normal) {
    core.realX = getX(false);
    core.realY = getY(false);
  }

  setOriginPoint(runtime::truncToInt(o.x), runtime::truncToInt(o.y));
  updateChildrenPositions();
  core.updateMatrix = true;
  anim->reset();
}

void Actor::setAnimation(const std::string& animName) { switchAnimation(animName); }

void Actor::switchToDefaultAnimation() {
  if (drawing.defaultAnim.empty()) return;
  // Outside normal physics there is no body to compare with: the default
  // shape always counts as changed, so the switch is forced.
  const bool force = core.physicsMode != NORMAL_PHYSICS || defaultShapeChanged();
  switchAnimation(drawing.defaultAnim, force);
  if (core.currAnimation) core.currAnimation->setFrame(0);
}

std::string Actor::getAnimation() const { return drawing.currAnimationName; }

void Actor::setCurrentFrame(int32_t frame) {
  if (core.currAnimation) core.currAnimation->setFrame(frame);
}

runtime::Dynamic Actor::getCurrentImage() const {
  if (!core.currAnimation) return {};
  return runtime::Dynamic(core.currAnimation->getCurrentImage());
}

void Actor::reloadAnimationGraphics(int32_t animID) {
  if (!drawing.sprite) return;
  auto frameAnimationOf =
      [&](const std::shared_ptr<actor::Animation>& model) -> std::shared_ptr<graphics::BitmapAnimation> {
    if (!model) return nullptr;
    auto found = drawing.animationMap.find(model->animName);
    return found == drawing.animationMap.end() ? nullptr : found->second;
  };
  if (animID == -1) {
    for (const auto& [id, model] : drawing.sprite->animations)
      if (auto anim = frameAnimationOf(model)) anim->framesUpdated();
    updateChildrenPositions();
    return;
  }
  auto found = drawing.sprite->animations.find(animID);
  if (found == drawing.sprite->animations.end()) return;
  auto anim = frameAnimationOf(found->second);
  if (!anim) return;
  anim->framesUpdated();
  if (anim == core.currAnimation) updateChildrenPositions();
}

void Actor::enableActorDrawing() {
  flags.drawActor = true;
  if (core.currAnimation) core.currAnimation->visible = true;
  for (const auto& [animName, anim] : drawing.animationMap)
    if (anim) anim->visible = true;
}

void Actor::disableActorDrawing() {
  flags.drawActor = false;
  if (core.currAnimation) core.currAnimation->visible = false;
  for (const auto& [animName, anim] : drawing.animationMap)
    if (anim) anim->visible = false;
}

void Actor::setOriginPoint(int32_t x, int32_t y) {
  // In normal physics the body's position is the reference point; a body
  // whose creation waits for the end of a world step has none yet.
  b2Body* b = core.physicsMode == NORMAL_PHYSICS && core.body ? core.body->body() : nullptr;
  double px, py;
  if (b) {
    px = b->GetPosition().x;
    py = b->GetPosition().y;
  } else {
    px = settings::EngineSettings::toPhysicalUnits(core.realX);
    py = settings::EngineSettings::toPhysicalUnits(core.realY);
  }
  const double oldX = currOffsetX;
  const double oldY = currOffsetY;
  const double a = b ? double(b->GetAngle()) : core.realAngle * DEG_TO_RAD;
  const int32_t aDeg = runtime::truncToInt(a * RAD_TO_DEG);

  const int32_t nx = runtime::truncToInt(x - cacheWidth * 0.5);
  const int32_t ny = runtime::truncToInt(y - cacheHeight * 0.5);
  const bool changed =
      drawing.currOrigin && (runtime::truncToInt(currOffsetX) != nx || runtime::truncToInt(currOffsetY) != ny);

  // A turned actor turns about its origin: moving the origin must move the
  // reference point along the turned offset, or the picture would jump.
  if (changed && aDeg != 0) {
    const double oldAngle = std::atan2(-currOffsetY, -currOffsetX);
    const double newAngle = std::atan2(-double(ny), -double(nx));
    const double oldDist = std::sqrt(currOffsetX * currOffsetX + currOffsetY * currOffsetY);
    const double newDist = std::sqrt(double(nx) * nx + double(ny) * ny);
    const int32_t ox = runtime::floorToInt(std::cos(oldAngle + a) * oldDist + drawing.currOrigin->x + 0.5);
    const int32_t oy = runtime::floorToInt(std::sin(oldAngle + a) * oldDist + drawing.currOrigin->y + 0.5);
    const int32_t qx = runtime::floorToInt(std::cos(newAngle + a) * newDist + x + 0.5);
    const int32_t qy = runtime::floorToInt(std::sin(newAngle + a) * newDist + y + 0.5);
    // In doubles: two saturated integers must not overflow when subtracted.
    px += settings::EngineSettings::toPhysicalUnits(double(ox) - double(qx));
    py += settings::EngineSettings::toPhysicalUnits(double(oy) - double(qy));
  }

  if (!drawing.currOrigin) drawing.currOrigin = std::make_shared<kit::Point>();
  drawing.currOrigin->setTo(x, y);
  currOffsetX = nx;
  currOffsetY = ny;

  px += settings::EngineSettings::toPhysicalUnits(nx - oldX);
  py += settings::EngineSettings::toPhysicalUnits(ny - oldY);

  if (b) {
    core.body->setTransform(px, py, b->GetAngle());
  } else {
    core.realX = settings::EngineSettings::toPixelUnits(px);
    core.realY = settings::EngineSettings::toPixelUnits(py);
  }
  flags.resetOrigin = true;
}

void Actor::updateDrawingMatrix(bool force) {
  if (core.paused && !force) return;

  if (motion.smoothMove) {
    if (!motion.firstMove) {
      motion.drawX = core.realX;
      motion.drawY = core.realY;
      motion.firstMove = true;
    }
    motion.drawX = smoothAxis(motion.drawX, core.realX, motion.moveXDistance, motion.moveMultiplier, motion.minMove,
                              motion.maxMove);
    motion.drawY = smoothAxis(motion.drawY, core.realY, motion.moveYDistance, motion.moveMultiplier, motion.minMove,
                              motion.maxMove);
  } else if (core.physicsMode == NORMAL_PHYSICS && core.body && core.body->body()) {
    motion.drawX = core.body->body()->GetPosition().x * settings::EngineSettings::s.physicsScale;
    motion.drawY = core.body->body()->GetPosition().y * settings::EngineSettings::s.physicsScale;
  } else {
    motion.drawX = core.realX;
    motion.drawY = core.realY;
  }

  const double scale = settings::EngineSettings::s.SCALE;
  const double originX = drawing.currOrigin ? drawing.currOrigin->x : 0;
  const double originY = drawing.currOrigin ? drawing.currOrigin->y : 0;
  if (!drawing.transformPoint) drawing.transformPoint = std::make_shared<kit::Point>();
  drawing.transformPoint->setTo((originX - cacheWidth * 0.5) * scale, (originY - cacheHeight * 0.5) * scale);

  if (!drawing.transformMatrix) drawing.transformMatrix = std::make_shared<kit::Matrix>();
  kit::Matrix& m = *drawing.transformMatrix;
  m.identity();
  m.translate(-drawing.transformPoint->x, -drawing.transformPoint->y);
  m.scale(core.realScaleX, core.realScaleY);
  if (core.realAngle != 0) m.rotate(core.realAngle * DEG_TO_RAD);
  if (settings::Config::s.pixelsnap) {
    m.translate(runtime::floorToInt(motion.drawX + 0.5) * scale, runtime::floorToInt(motion.drawY + 0.5) * scale);
  } else {
    m.translate(motion.drawX * scale, motion.drawY * scale);
  }
  // The display kit keeps no transform object apart from the node: the
  // node's own position, scale and rotation take the matrix.
  setMatrix(m);
}

void Actor::updateChildrenPositions() {
  if (!core.currAnimation) return;
  const double ax = -core.currAnimation->x;
  const double ay = -core.currAnimation->y;
  if (!drawing.cacheAnchor) drawing.cacheAnchor = std::make_shared<kit::Point>();
  if (ax == drawing.cacheAnchor->x && ay == drawing.cacheAnchor->y) return;
  // Changed in place: attached images and the label keep this point as
  // their parent's anchor.
  drawing.cacheAnchor->setTo(ax, ay);
  for (const auto& image : drawing.attachedImages)
    if (image) image->updatePosition();
  if (core.label) core.label->updatePosition();
}

double Actor::getWidth() { return cacheWidth; }

double Actor::getHeight() { return cacheHeight; }

void describeActorDrawing(runtime::ClassBuilder<Actor>& c) {
  using A = Actor;
  c.method("addAnim", &A::addAnim)
      .method("switchAnimation", &A::switchAnimation)
      .method("setAnimation", &A::setAnimation)
      .method("switchToDefaultAnimation", &A::switchToDefaultAnimation)
      .method("getAnimation", &A::getAnimation)
      .method("setCurrentFrame", &A::setCurrentFrame)
      .method("getCurrentImage", &A::getCurrentImage)
      .method("reloadAnimationGraphics", &A::reloadAnimationGraphics)
      .method("getWidth", &A::getWidth)
      .method("getHeight", &A::getHeight)
      .method("setOriginPoint", &A::setOriginPoint)
      .method("updateDrawingMatrix", &A::updateDrawingMatrix)
      .method("updateChildrenPositions", &A::updateChildrenPositions)
      .method("enableActorDrawing", &A::enableActorDrawing)
      .method("disableActorDrawing", &A::disableActorDrawing);
}

}  // namespace quorvel::models
