// The physics wrappers' vectors as the points scripts hold: read as a new
// point, written from a point whose coordinates are finite (the library
// asserts on others).
//
// Depends on: Box2D's vector, kit::Point, runtime. Does not: convert units.
#pragma once

#include <box2d/b2_math.h>

#include "runtime/Dynamic.h"

namespace quorvel::physics {

// A new point with the vector's coordinates.
runtime::Dynamic pointValue(const b2Vec2& v);

// The vector of a point written to `owner`.`name`: a text error naming it
// when the value is not a point or its coordinates are not finite.
b2Vec2 finiteVector(const runtime::Dynamic& value, const char* owner, const char* name);

}  // namespace quorvel::physics
