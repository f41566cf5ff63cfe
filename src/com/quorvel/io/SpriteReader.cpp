/*
 * Turns a sprite record into a sprite and its animations by walking the record views in order.
 * `read` makes the sprite first, since each animation is handed it as its parent, then files the
 * animations by animID. `readAnimation` goes over the shape list twice, once for hitboxes and once
 * for fixtures, and each pass has a pool of its own. The views are re-pointed as the lists
 * advance, so what is needed of one entry has to be taken before the next is asked for.
 */
#include "com/quorvel/io/SpriteReader.h"

#include <algorithm>

#include "com/quorvel/io/ShapeReader.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "runtime/ClassBuilder.h"
#include "runtime/DynamicCast.h"
#include "vrk/io/VrkLists.h"

namespace quorvel::io {

using models::actor::Animation;
using models::actor::Sprite;

namespace {

// The shape record of an animation shape, or null when it holds none. The
// record views come from `pool`, one per record type, re-pointed for each
// shape instead of made anew: a caller copies what it needs out of a view
// before asking for the next shape.
std::shared_ptr<::vrk::core::VrkObject> shapeRecord(vrk::VrkAnimShape& shape, ::vrk::io::VrkDynamicHelper::Pool& pool) {
  // The field object's address is the offset of `shape` inside the record, so adding it to the
  // record's own address gives the place of the value. Moving the field in the schema therefore
  // needs no change here.
  const runtime::Dynamic value = ::vrk::io::VrkDynamicHelper::readDynamicUsingPool(
      shape.io(), ::vrk::io::addressPlus(shape.getAddress(), runtime::checked(vrk::VrkAnimShape::shape)->getAddress()),
      pool);
  // A value that is no object has no record to view; an object of some other class gives null from
  // the cast below.
  if (!value.isObject()) return nullptr;
  return std::dynamic_pointer_cast<::vrk::core::VrkObject>(value.asObject());
}

// Tries a circle first, then any polygon. Wireframes and polygon regions derive from VrkPolygon
// and pass the second cast too, so the type name goes along to createPolygon: the cast alone does
// not tell them apart.
std::shared_ptr<b2Shape> physicsShape(const std::shared_ptr<::vrk::core::VrkObject>& record, int32_t frameWidth,
                                      int32_t frameHeight) {
  if (auto circle = std::dynamic_pointer_cast<vrk::VrkCircle>(record)) {
    auto& position = circle->getPosition();
    return std::make_shared<b2CircleShape>(
        ShapeReader::createCircle(circle->getRadius(), position.getX(), position.getY(), frameWidth, frameHeight));
  }
  auto polygon = std::dynamic_pointer_cast<vrk::VrkPolygon>(record);
  if (!polygon) return nullptr;
  auto shape = ShapeReader::createPolygon(polygon->getVrkType()->getName(),
                                          ShapeReader::readPoints(polygon->getPoints()), frameWidth, frameHeight);
  // A wireframe is no physics shape, nor is an outline the library refuses.
  if (!shape || shape->m_count < 3) return nullptr;
  return std::make_shared<b2PolygonShape>(*shape);
}

}  // namespace

std::shared_ptr<models::Resource> SpriteReader::read(const runtime::Dynamic& record) const {
  auto view = record.as<vrk::VrkSprite>();
  auto& r = *runtime::checked(view);
  auto sprite =
      std::make_shared<Sprite>(r.getId(), r.getAtlasID(), r.getName(), r.getDefaultAnimation(), r.getReadableImages());
  auto& animations = r.getAnimations();
  for (int32_t i = 0, n = animations.length(); i < n; ++i) {
    auto animation = readAnimation(animations.next(), sprite);
    // A later animation with the same animID replaces the earlier one.
    sprite->animations[animation->animID] = animation;
  }
  return sprite;
}

std::shared_ptr<Animation> SpriteReader::readAnimation(vrk::VrkAnimation& animation,
                                                       const std::shared_ptr<Sprite>& parent) {
  // These are the sizes of the whole sheet. The animation gets them together with the frame
  // counts, while the fixtures are built from the size of a single frame.
  const int32_t width = animation.getWidth(), height = animation.getHeight();
  const int32_t across = animation.getAcross(), down = animation.getDown();
  // Zero frames across or down: the animation refuses it with a text error.
  const int32_t frameWidth = Animation::frameSize(width, across);
  const int32_t frameHeight = Animation::frameSize(height, down);
  // The two passes run one after the other, never interleaved: both call getShapes on the same
  // animation, which re-points its one list view.
  auto simpleShapes = readSimpleShapes(animation);
  auto physicsShapes = readShapes(animation, frameWidth, frameHeight);
  std::vector<int32_t> durations;
  auto& list = animation.getDurations();
  for (int32_t i = 0, n = list.length(); i < n; ++i) durations.push_back(roundDuration(list.readInt()));
  return std::make_shared<Animation>(animation.getId(), animation.getName(), parent, std::move(simpleShapes),
                                     std::move(physicsShapes), animation.getLoop(), animation.getSync(), width, height,
                                     double(animation.getOriginX()), double(animation.getOriginY()),
                                     std::move(durations), animation.getNumFrames(), across, down);
}

Animation::Fixtures SpriteReader::readShapes(vrk::VrkAnimation& animation, int32_t frameWidth, int32_t frameHeight) {
  Animation::Fixtures out;
  auto pool = ::vrk::io::VrkDynamicHelper::createObjectPool();
  auto& shapes = animation.getShapes();
  for (int32_t i = 0, n = shapes.length(); i < n; ++i) {
    auto& shape = shapes.next();
    auto fixture = std::make_shared<physics::B2FixtureDef>();
    // A null physics shape does not drop the entry: the fixture is still filled in and stored
    // under its shape's identifier.
    fixture->setShape(physicsShape(shapeRecord(shape, pool), frameWidth, frameHeight));
    fixture->def.density = physics::toB2Float(shape.getDensity());
    fixture->def.friction = physics::toB2Float(shape.getFriction());
    fixture->def.restitution = physics::toB2Float(shape.getRestitution());
    fixture->def.isSensor = shape.getSensor();
    fixture->groupID = shape.getGroupID();
    out[shape.getId()] = fixture;
  }
  return out;
}

// Circles and outlines without exactly four points are left out, so the result can hold fewer
// entries than the shape list. A wireframe is a polygon here and counts when it has four points.
Animation::Hitboxes SpriteReader::readSimpleShapes(vrk::VrkAnimation& animation) {
  Animation::Hitboxes out;
  auto pool = ::vrk::io::VrkDynamicHelper::createObjectPool();
  auto& shapes = animation.getShapes();
  for (int32_t i = 0, n = shapes.length(); i < n; ++i) {
    auto& shape = shapes.next();
    auto polygon = std::dynamic_pointer_cast<vrk::VrkPolygon>(shapeRecord(shape, pool));
    if (!polygon) continue;
    const auto points = ShapeReader::readPoints(polygon->getPoints());
    // This check also guarantees that points[0] below exists.
    if (points.size() != 4) continue;
    // The box of the points, whichever corner the outline starts at.
    int32_t minX = runtime::truncToInt(points[0].x), maxX = minX;
    int32_t minY = runtime::truncToInt(points[0].y), maxY = minY;
    for (const Point& p : points) {
      // Each coordinate is truncated before the box is measured: x from 1.9 to 4.1 gives 1 and 4,
      // so the width is 3, where truncating the difference of 2.2 would give 2.
      const int32_t x = runtime::truncToInt(p.x), y = runtime::truncToInt(p.y);
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    // The subtraction is done in double because two int32 values far apart could overflow it.
    // Points (10,20), (42,20), (42,52) and (10,52) give a 32 by 32 box at 10, 20. The sensor flag
    // goes in inverted.
    out[shape.getId()] = std::make_shared<physics::collision::Hitbox>(runtime::truncToInt(double(maxX) - minX),
                                                                      runtime::truncToInt(double(maxY) - minY), minX,
                                                                      minY, !shape.getSensor(), shape.getGroupID());
  }
  return out;
}

HELIX_DEFINE_CLASS(SpriteReader, "com.quorvel.io.SpriteReader", AbstractReader) {
  // The three methods are static, so the reader passed to each lambda is not used.
  c.constructor<>()
      .rawMethod("readAnimation",
                 [](SpriteReader&, runtime::Args a) {
                   auto animation = runtime::argAt<runtime::Dynamic>(a, 0).as<vrk::VrkAnimation>();
                   return runtime::Dynamic(
                       readAnimation(*runtime::checked(animation), runtime::argAt<std::shared_ptr<Sprite>>(a, 1)));
                 })
      .rawMethod("readShapes",
                 [](SpriteReader&, runtime::Args a) {
                   auto animation = runtime::argAt<runtime::Dynamic>(a, 0).as<vrk::VrkAnimation>();
                   // Arguments 1 and 2 are the width and height of one frame, not of the sheet.
                   return models::actor::toIntMap(readShapes(
                       *runtime::checked(animation), runtime::argAt<int32_t>(a, 1), runtime::argAt<int32_t>(a, 2)));
                 })
      .rawMethod("readSimpleShapes", [](SpriteReader&, runtime::Args a) {
        auto animation = runtime::argAt<runtime::Dynamic>(a, 0).as<vrk::VrkAnimation>();
        return models::actor::toIntMap(readSimpleShapes(*runtime::checked(animation)));
      });
}

}  // namespace quorvel::io
