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
  animationMap[animName] = std::make_shared<graphics::BitmapAnimation>(model);
  originMap[animName] = std::make_shared<kit::Point>(model->originX, model->originY);
}

void Actor::switchAnimation(const std::string& animName, bool force) {
  if (animName == currAnimationName && !force) return;
  auto found = animationMap.find(animName);
  // An unknown name changes nothing, not even the shown frames.
  if (found == animationMap.end() || !found->second) return;
  // Held here: the map entry may be replaced by what this switch calls.
  const std::shared_ptr<graphics::BitmapAnimation> anim = found->second;

  if (currAnimation && currAnimation->parent() == this) removeChild(currAnimation);

  const bool normal = physicsMode == NORMAL_PHYSICS;
  bool shapesChanged = force;
  if (body && normal && !force) shapesChanged = shapesDiffer(currAnimationName, animName);

  currAnimationName = animName;
  currAnimation = anim;
  addChild(anim);

  kit::Point o;
  if (auto origin = originMap.find(animName); origin != originMap.end() && origin->second) o = *origin->second;

  if (normal) updateTweenProperties();

  const double scale = settings::EngineSettings::s.SCALE;
  const double width = anim->width() / scale;
  const double height = anim->height() / scale;
  const double offX = width * 0.5 - o.x;
  const double offY = height * 0.5 - o.y;

  if (!body) shapesChanged = false;
  if (!shapesChanged || !normal) {
    if (physicsMode == SIMPLE_PHYSICS) {
      if (auto shapes = shapeMap.find(animName); shapes != shapeMap.end() && shapes->second.mask) {
        const auto mask = shapes->second.mask;
        set_shape(mask);
        HITBOX = mask;
      }
    }
  } else {
    rebuildFixtures(animName, offX, offY, b2Vec2(physics::toB2Float(o.x), physics::toB2Float(o.y)));
  }

  cacheWidth = width;
  cacheHeight = height;
  if (body)
    body->setSize(settings::EngineSettings::toPhysicalUnits(cacheWidth),
                  settings::EngineSettings::toPhysicalUnits(cacheHeight));

  // The new size with the previous offset.
  if (normal) {
    realX = getX(false);
    realY = getY(false);
  }

  setOriginPoint(runtime::truncToInt(o.x), runtime::truncToInt(o.y));
  updateChildrenPositions();
  updateMatrix = true;
  anim->reset();
}

void Actor::setAnimation(const std::string& animName) { switchAnimation(animName); }

void Actor::switchToDefaultAnimation() {
  if (defaultAnim.empty()) return;
  // Outside normal physics there is no body to compare with: the default
  // shape always counts as changed, so the switch is forced.
  const bool force = physicsMode != NORMAL_PHYSICS || defaultShapeChanged();
  switchAnimation(defaultAnim, force);
  if (currAnimation) currAnimation->setFrame(0);
}

std::string Actor::getAnimation() const { return currAnimationName; }

void Actor::setCurrentFrame(int32_t frame) {
  if (currAnimation) currAnimation->setFrame(frame);
}

runtime::Dynamic Actor::getCurrentImage() const {
  if (!currAnimation) return {};
  return runtime::Dynamic(currAnimation->getCurrentImage());
}

void Actor::reloadAnimationGraphics(int32_t animID) {
  if (!sprite) return;
  auto frameAnimationOf =
      [&](const std::shared_ptr<actor::Animation>& model) -> std::shared_ptr<graphics::BitmapAnimation> {
    if (!model) return nullptr;
    auto found = animationMap.find(model->animName);
    return found == animationMap.end() ? nullptr : found->second;
  };
  if (animID == -1) {
    for (const auto& [id, model] : sprite->animations)
      if (auto anim = frameAnimationOf(model)) anim->framesUpdated();
    updateChildrenPositions();
    return;
  }
  auto found = sprite->animations.find(animID);
  if (found == sprite->animations.end()) return;
  auto anim = frameAnimationOf(found->second);
  if (!anim) return;
  anim->framesUpdated();
  if (anim == currAnimation) updateChildrenPositions();
}

void Actor::enableActorDrawing() {
  drawActor = true;
  if (currAnimation) currAnimation->visible = true;
  for (const auto& [animName, anim] : animationMap)
    if (anim) anim->visible = true;
}

void Actor::disableActorDrawing() {
  drawActor = false;
  if (currAnimation) currAnimation->visible = false;
  for (const auto& [animName, anim] : animationMap)
    if (anim) anim->visible = false;
}

void Actor::setOriginPoint(int32_t x, int32_t y) {
  // In normal physics the body's position is the reference point; a body
  // whose creation waits for the end of a world step has none yet.
  b2Body* b = physicsMode == NORMAL_PHYSICS && body ? body->body() : nullptr;
  double px, py;
  if (b) {
    px = b->GetPosition().x;
    py = b->GetPosition().y;
  } else {
    px = settings::EngineSettings::toPhysicalUnits(realX);
    py = settings::EngineSettings::toPhysicalUnits(realY);
  }
  const double oldX = currOffsetX;
  const double oldY = currOffsetY;
  const double a = b ? double(b->GetAngle()) : realAngle * DEG_TO_RAD;
  const int32_t aDeg = runtime::truncToInt(a * RAD_TO_DEG);

  const int32_t nx = runtime::truncToInt(x - cacheWidth * 0.5);
  const int32_t ny = runtime::truncToInt(y - cacheHeight * 0.5);
  const bool changed = currOrigin && (runtime::truncToInt(currOffsetX) != nx || runtime::truncToInt(currOffsetY) != ny);

  // A turned actor turns about its origin: moving the origin must move the
  // reference point along the turned offset, or the picture would jump.
  if (changed && aDeg != 0) {
    const double oldAngle = std::atan2(-currOffsetY, -currOffsetX);
    const double newAngle = std::atan2(-double(ny), -double(nx));
    const double oldDist = std::sqrt(currOffsetX * currOffsetX + currOffsetY * currOffsetY);
    const double newDist = std::sqrt(double(nx) * nx + double(ny) * ny);
    const int32_t ox = runtime::floorToInt(std::cos(oldAngle + a) * oldDist + currOrigin->x + 0.5);
    const int32_t oy = runtime::floorToInt(std::sin(oldAngle + a) * oldDist + currOrigin->y + 0.5);
    const int32_t qx = runtime::floorToInt(std::cos(newAngle + a) * newDist + x + 0.5);
    const int32_t qy = runtime::floorToInt(std::sin(newAngle + a) * newDist + y + 0.5);
    // In doubles: two saturated integers must not overflow when subtracted.
    px += settings::EngineSettings::toPhysicalUnits(double(ox) - double(qx));
    py += settings::EngineSettings::toPhysicalUnits(double(oy) - double(qy));
  }

  if (!currOrigin) currOrigin = std::make_shared<kit::Point>();
  currOrigin->setTo(x, y);
  currOffsetX = nx;
  currOffsetY = ny;

  px += settings::EngineSettings::toPhysicalUnits(nx - oldX);
  py += settings::EngineSettings::toPhysicalUnits(ny - oldY);

  if (b) {
    body->setTransform(px, py, b->GetAngle());
  } else {
    realX = settings::EngineSettings::toPixelUnits(px);
    realY = settings::EngineSettings::toPixelUnits(py);
  }
  resetOrigin = true;
}

void Actor::updateDrawingMatrix(bool force) {
  if (paused && !force) return;

  if (smoothMove) {
    if (!firstMove) {
      drawX = realX;
      drawY = realY;
      firstMove = true;
    }
    drawX = smoothAxis(drawX, realX, moveXDistance, moveMultiplier, minMove, maxMove);
    drawY = smoothAxis(drawY, realY, moveYDistance, moveMultiplier, minMove, maxMove);
  } else if (physicsMode == NORMAL_PHYSICS && body && body->body()) {
    drawX = body->body()->GetPosition().x * settings::EngineSettings::s.physicsScale;
    drawY = body->body()->GetPosition().y * settings::EngineSettings::s.physicsScale;
  } else {
    drawX = realX;
    drawY = realY;
  }

  const double scale = settings::EngineSettings::s.SCALE;
  const double originX = currOrigin ? currOrigin->x : 0;
  const double originY = currOrigin ? currOrigin->y : 0;
  if (!transformPoint) transformPoint = std::make_shared<kit::Point>();
  transformPoint->setTo((originX - cacheWidth * 0.5) * scale, (originY - cacheHeight * 0.5) * scale);

  if (!transformMatrix) transformMatrix = std::make_shared<kit::Matrix>();
  kit::Matrix& m = *transformMatrix;
  m.identity();
  m.translate(-transformPoint->x, -transformPoint->y);
  m.scale(realScaleX, realScaleY);
  if (realAngle != 0) m.rotate(realAngle * DEG_TO_RAD);
  if (settings::Config::s.pixelsnap) {
    m.translate(runtime::floorToInt(drawX + 0.5) * scale, runtime::floorToInt(drawY + 0.5) * scale);
  } else {
    m.translate(drawX * scale, drawY * scale);
  }
  // The display kit keeps no transform object apart from the node: the
  // node's own position, scale and rotation take the matrix.
  setMatrix(m);
}

void Actor::updateChildrenPositions() {
  if (!currAnimation) return;
  const double ax = -currAnimation->x;
  const double ay = -currAnimation->y;
  if (!cacheAnchor) cacheAnchor = std::make_shared<kit::Point>();
  if (ax == cacheAnchor->x && ay == cacheAnchor->y) return;
  // Changed in place: attached images and the label keep this point as
  // their parent's anchor.
  cacheAnchor->setTo(ax, ay);
  for (const auto& image : attachedImages)
    if (image) image->updatePosition();
  if (label) label->updatePosition();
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
