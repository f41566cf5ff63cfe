#include "com/quorvel/physics/B2FixtureDef.h"

#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2Shape.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::physics {

void B2FixtureDef::setShape(std::shared_ptr<b2Shape> shape) {
  shape_ = std::move(shape);
  def.shape = shape_.get();
}

#define HELIX_B2_FIXTURE_FLOAT(name)                             \
  .property(                                                     \
      #name, [](B2FixtureDef& d) { return double(d.def.name); }, \
      [](B2FixtureDef& d, const runtime::Dynamic& v) { d.def.name = toB2Float(v.toFloat()); })

HELIX_DEFINE_CLASS(B2FixtureDef, "com.quorvel.physics.B2FixtureDef", runtime::Object) {
  c.constructor<>() HELIX_B2_FIXTURE_FLOAT(density) HELIX_B2_FIXTURE_FLOAT(friction) HELIX_B2_FIXTURE_FLOAT(restitution)
      .property(
          "isSensor", [](B2FixtureDef& d) { return d.def.isSensor; },
          [](B2FixtureDef& d, const runtime::Dynamic& v) { d.def.isSensor = v.toBool(); })
      .field("groupID", &B2FixtureDef::groupID)
      // A shape object, or null for none (no fixture is made from such a
      // definition). The definition keeps a copy of what is written and a
      // read gives a new object with a copy: shapes travel as values.
      .checkedProperty<B2ShapePtr>(
          "shape", runtime::Nulls::allowed, [](B2FixtureDef& d) { return B2Shape::of(d.def.shape); },
          [](B2FixtureDef& d, const B2ShapePtr& shape) { d.setShape(shape ? shape->copyShape() : nullptr); });
}

#undef HELIX_B2_FIXTURE_FLOAT

}  // namespace quorvel::physics
