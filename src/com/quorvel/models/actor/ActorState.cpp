// The resets of an actor's state structs: the values a made actor starts
// with, as Actor::construct gives them.
#include "com/quorvel/models/actor/ActorState.h"

#include <utility>

#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/models/behaviors/AttachedBehaviors.h"
#include "com/quorvel/utils/Utils.h"
#include "kit/geom/Matrix.h"
#include "kit/geom/Point.h"

namespace quorvel::models::actor {

// dead and dying are not written here, so a reused actor keeps them until other code clears them.
// gravityIgnored has to be the value ActorFlags::reset also gets, since that one is kept as
// defaultGravity.
void ActorCore::reset(ActorEngine* madeBy, int32_t madeTypeID, int32_t mode, bool gravityIgnored) {
  engine = madeBy;
  typeID = madeTypeID;
  physicsMode = mode;
  paused = destroyed = false;
  isRegion = isTerrainRegion = false;
  isHUD = alwaysSimulate = isCamera = fixedRotation = false;
  ignoreGravity = gravityIgnored;
  handlesCollisions = true;
  updateMatrix = true;
  mouseState = 0;
  releaseDue = pressDue = false;
  activeAngleTweens = activePositionTweens = 0;
  // At the origin, unscaled and unturned, the last-seen position far off so
  // that the first update rebuilds the transform.
  realX = realY = realAngle = 0;
  realScaleX = realScaleY = 1;
  // Angle and scale start equal to their last-seen values, so the position alone (0 against -1000)
  // shows a change.
  lastX = lastY = -1000;
  lastAngle = 0;
  lastScale = std::make_shared<kit::Point>(1, 1);
  xSpeed = ySpeed = rSpeed = 0;
}

// Each container is replaced by a new one rather than emptied, so a list still held elsewhere
// keeps its contents.
void ActorListeners::reset() {
  collisionListenerCount = 0;
  allListeners = runtime::Dynamic::intMap();
  allListenerReferences = runtime::Dynamic::array();
  whenCreatedListeners = runtime::Dynamic::array();
  whenUpdatedListeners = runtime::Dynamic::array();
  whenDrawingListeners = runtime::Dynamic::array();
  whenKilledListeners = runtime::Dynamic::array();
  mouseOverListeners = runtime::Dynamic::array();
  positionListeners = runtime::Dynamic::array();
  collisionListeners = runtime::Dynamic::array();
}

void ActorIdentity::reset(std::shared_ptr<ActorType> madeType, int32_t groupID) {
  type = std::move(madeType);
  // Set to null before the lookup, so that a reused actor whose group has no entry does not keep
  // its former groups. An entry without groups gives an empty array, not null.
  groupsToCollideWith = runtime::Dynamic();
  auto model = GameModel::get();
  auto found = model->groupsCollidesWith.find(groupID);
  if (found == model->groupsCollidesWith.end()) return;
  runtime::Dynamic groups = runtime::Dynamic::array();
  for (int32_t g : found->second) groups.asArray().items.emplace_back(g);
  groupsToCollideWith = groups;
}

void ActorFlags::reset(bool scaled, bool gravityIgnored, bool isSensor) {
  drawActor = true;
  killLeaveScreen = false;
  autoScale = scaled;
  defaultGravity = gravityIgnored;
  collidable = true;
  solid = !isSensor;
  resetOrigin = true;
}

void ActorMotion::reset() {
  continuousCollision = false;
  smoothMove = firstMove = snapOnSet = false;
  drawX = drawY = 0;
  // At 0.33 a remaining distance of 100 gives a step of 33 and leaves 67, so the steps shrink as
  // the target nears.
  moveMultiplier = 0.33;
  moveXDistance = moveYDistance = 0;
  minMove = 3;
  maxMove = 99999;
}

// cancelTweens finds running position and angle tweens through these two holders, so it has to run
// before they are replaced. A tween left on an old holder would still call its completion handler
// on this actor, which sets the running count to 0.
void ActorTweens::reset() {
  tweenLoc = std::make_shared<kit::Point>();
  tweenAngle = std::make_shared<AngleHolder>();
}

// defaultAnim, cacheAnchor and transformObj keep their former values.
void ActorDrawing::reset(std::shared_ptr<Sprite> madeSprite) {
  currAnimationName.clear();
  animationMap.clear();
  shapeMap.clear();
  originMap.clear();
  sprite = std::move(madeSprite);
  currOrigin = std::make_shared<kit::Point>();
  transformPoint = std::make_shared<kit::Point>();
  transformMatrix = std::make_shared<kit::Matrix>();
  drawMatrix = std::make_shared<kit::Matrix>();
  attachedImages.clear();
}

void ActorScreenState::reset() { lastScreenState = lastSceneState = isOnScreenCache = false; }

void ActorScripting::reset() {
  behaviors = models::behaviors::makeAttachedBehaviors();
  registry = runtime::Dynamic::stringMap();
}

void ActorBodyState::reset() {
  dummy.SetZero();
  zero.SetZero();
}

void ActorMasks::reset() {
  _point = utils::Utils::s.point;  // the shared scratch point
  _moveX = _moveY = 0;
  collidedList.clear();
}

}  // namespace quorvel::models::actor
