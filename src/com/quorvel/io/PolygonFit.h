// Whether a vertex array makes a polygon the physics library accepts
// without failing one of its assertions: 3 to b2_maxPolygonVertices points,
// at least three of them apart by more than the library's welding distance,
// and a convex hull with an area.
//
// Depends on: Box2D's settings. Does not: build or split polygons.
#pragma once

#include <box2d/b2_math.h>

#include <vector>

namespace quorvel::io {

bool fitsPhysicsPolygon(const std::vector<b2Vec2>& vertices);

}  // namespace quorvel::io
