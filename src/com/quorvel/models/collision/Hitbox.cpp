/*
 * Builds and copies rectangular masks and opens them to access by name. Each of the four box
 * numbers is registered twice, with and without the underscore, and both names reach the same
 * member.
 */
#include "com/quorvel/models/collision/Hitbox.h"

#include "runtime/ClassBuilder.h"

namespace quorvel::models::collision {

Hitbox::Hitbox(int32_t width, int32_t height, int32_t x, int32_t y, bool solid, int32_t groupID)
    : _width(width), _height(height), _x(x), _y(y) {
  // These two members belong to Mask, so they cannot stand in the initialiser list above.
  this->solid = solid;
  this->groupID = groupID;
}

std::shared_ptr<Hitbox> Hitbox::clone() const {
  return std::make_shared<Hitbox>(_width, _height, _x, _y, solid, groupID);
}

HELIX_DEFINE_CLASS(Hitbox, "com.quorvel.models.collision.Hitbox", Mask) {
  // Every argument is optional: a missing one takes its default.
  c.factory([](runtime::Args a) -> runtime::ObjectPtr {
     auto intAt = [&](size_t i, int32_t fallback) { return i < a.size() ? a[i].toInt() : fallback; };
     // The arguments 32 and 16 alone give a 32 by 16 box at 0, 0 that is solid and in group 0.
     return std::make_shared<Hitbox>(intAt(0, 1), intAt(1, 1), intAt(2, 0), intAt(3, 0),
                                     a.size() > 4 ? a[4].toBool() : true, intAt(5, 0));
   })
      .field("_width", &Hitbox::_width)
      .field("_height", &Hitbox::_height)
      .field("_x", &Hitbox::_x)
      .field("_y", &Hitbox::_y)
      .field("width", &Hitbox::_width)
      .field("height", &Hitbox::_height)
      .field("x", &Hitbox::_x)
      .field("y", &Hitbox::_y)
      .method("clone", &Hitbox::clone);
}

}  // namespace quorvel::models::collision
