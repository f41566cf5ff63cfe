// Physics shapes of the scene definitions as the values scripts and
// reflection see: a polygon is an array of its vertices (points in physics
// units), an edge an array of its two ends, a circle its radius with its
// centre ("radius", "x", "y" in a string map); an edge smoothed over its
// corners is an edge object (B2EdgeShape) holding a copy. The same values make the
// shapes back, so a definition can be created by name; a shape object
// (physics/B2Shape.h: an edge, which may be linked to its neighbours, a
// circle, a polygon or a chain) makes a copy of its shape.
//
// Depends on: Box2D's shapes, the kit's points. Does not: check that a
// polygon suits the physics library (the callers do, before they keep one).
#pragma once

#include <memory>
#include <vector>

#include "runtime/Dynamic.h"

class b2Shape;

namespace quorvel::models::scene {

using ShapeList = std::vector<std::shared_ptr<b2Shape>>;

runtime::Dynamic shapeValue(const std::shared_ptr<b2Shape>& shape);
runtime::Dynamic shapeValue(const b2Shape& shape);
runtime::Dynamic shapeValues(const ShapeList& shapes);
// A value of another form is the text error "Invalid Cast"; null gives no shape.
std::shared_ptr<b2Shape> shapeFromValue(const runtime::Dynamic& value);
// Null or an empty array gives an empty list.
ShapeList shapesFromValues(const runtime::Dynamic& values);
// One shape value or an array of them (an array of points is one polygon or
// edge); null gives an empty list.
ShapeList shapesFromValue(const runtime::Dynamic& value);

}  // namespace quorvel::models::scene
