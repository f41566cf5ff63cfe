/*
 * Tests a box for overlap with another hitbox or with the box of another mask's parent, and tells
 * its list when a side changes. The size and position setters all go through setSide, which stores
 * the value before any update so that the list recomputes from the new one. Scripts reach the same
 * setters through the properties defined at the end.
 */
#include "com/quorvel/physics/collision/Hitbox.h"

#include "com/quorvel/physics/collision/Masklist.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::physics::collision {

Hitbox::Hitbox(int32_t width, int32_t height, int32_t x, int32_t y, bool solid, int32_t groupID)
    : _width(width), _height(height), _x(x), _y(y) {
  // These two belong to the Mask base, so they cannot go in the initializer list; this-> tells
  // them from the parameters.
  this->solid = solid;
  this->groupID = groupID;
  lastBounds->setTo(0, 0, width, height);
}

std::shared_ptr<Hitbox> Hitbox::clone() const {
  return std::make_shared<Hitbox>(_width, _height, _x, _y, solid, groupID);
}

MaskTest Hitbox::checkFor(const runtime::Class& other) const {
  if (&other == &Hitbox::staticClass()) return MaskTest::Hitbox;
  return Mask::checkFor(other);
}

bool Hitbox::collideMask(Mask& other) {
  const MaskParent& a = parentOf(*this);
  const MaskParent& b = parentOf(other);
  const double x = _x + a.colX, y = _y + a.colY;
  // The comparisons are strict, so boxes that only touch do not collide: a box from 0 to 10 misses
  // one that starts at 10.
  if (b.colX < x + _width && b.colY < y + _height && x < b.colX + b.cacheWidth && y < b.colY + b.cacheHeight) {
    recordHit(a.colX, a.colY, a.cacheWidth, a.cacheHeight);
    return true;
  }
  return false;
}

bool Hitbox::collideHitbox(Hitbox& other) {
  const double x = left(), y = top();
  const double ox = other.left(), oy = other.top();
  if (ox < x + _width && oy < y + _height && x < ox + other._width && y < oy + other._height) {
    // Records this hitbox's own box in scene pixels, where collideMask records the parent's.
    recordHit(x, y, _width, _height);
    return true;
  }
  return false;
}

void Hitbox::update() {
  if (parent && list) list->update();
}

int32_t Hitbox::setSide(int32_t& side, int32_t value) {
  if (side == value) return value;
  side = value;
  // The list comes first and is updated even when there is no parent, which update itself would
  // require.
  if (list)
    list->update();
  else if (parent)
    update();
  return side;
}

// These properties write through the setters, so the list hears of the change; the underscored
// fields below are written directly and update nothing.
#define HELIX_HITBOX_SIDE(name, member, setter) \
  .property(                                    \
      name, [](Hitbox& h) { return h.member; }, [](Hitbox& h, const runtime::Dynamic& v) { h.setter(v.toInt()); })

HELIX_DEFINE_CLASS(Hitbox, "com.quorvel.models.collision.Hitbox", Mask) {
  // Every argument is optional: a missing one takes its default.
  c.factory([](runtime::Args a) -> runtime::ObjectPtr {
     auto intAt = [&](size_t i, int32_t fallback) { return i < a.size() ? a[i].toInt() : fallback; };
     return std::make_shared<Hitbox>(intAt(0, 1), intAt(1, 1), intAt(2, 0), intAt(3, 0),
                                     a.size() > 4 ? a[4].toBool() : true, intAt(5, 0));
   })
      .field("_width", &Hitbox::_width)
      .field("_height", &Hitbox::_height)
      .field("_x", &Hitbox::_x)
      .field("_y", &Hitbox::_y) HELIX_HITBOX_SIDE("width", _width, setWidth)
          HELIX_HITBOX_SIDE("height", _height, setHeight) HELIX_HITBOX_SIDE("x", _x, setX)
              HELIX_HITBOX_SIDE("y", _y, setY)
      .method("clone", &Hitbox::clone)
      .rawMethod("collideHitbox", [](Hitbox& h, runtime::Args a) {
        auto other = runtime::argAt<runtime::Dynamic>(a, 0).as<Hitbox>();
        if (!other) runtime::throwNullReference();
        return h.collideHitbox(*other);
      });
}

#undef HELIX_HITBOX_SIDE

}  // namespace quorvel::physics::collision
