// Whether a vertex array makes a polygon the physics library accepts
// without failing one of its assertions: 3 to b2_maxPolygonVertices points,
// at least three of them apart by more than the library's welding distance,
// and a convex hull with an area. And the split of one convex outline into
// such polygons.
//
// Depends on: Box2D's settings. Does not: build shapes, convert units or
// make an outline convex (utils/PolyDecompBayazit does).
#pragma once

#include <box2d/b2_math.h>

#include <vector>

namespace quorvel::physics {

bool fitsPhysicsPolygon(const std::vector<b2Vec2>& vertices);

// A convex outline in physics units as polygons the physics library accepts,
// in the outline's winding: points the library would weld and points on a
// straight run are dropped first, then an outline above
// b2_maxPolygonVertices is cut into a fan of convex pieces around its first
// point, each sharing an edge with the next. A piece fitsPhysicsPolygon
// refuses (a coordinate not finite, no area to speak of) is left out with a
// trace, so every result passes fitsPhysicsPolygon.
std::vector<std::vector<b2Vec2>> splitForPhysics(const std::vector<b2Vec2>& convex);

}  // namespace quorvel::physics
