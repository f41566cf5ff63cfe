// An edge shape as an object scripts can make, link and pass on: a segment
// from vertex1 to vertex2, two-sided until it is linked to its neighbours.
// Linked (one-sided), vertex0 and vertex3 are the ghost corners of the
// edges before and after it, which the physics library uses to slide a body
// smoothly over the junctions; such an edge collides only on the side its
// normal points to, the right looking from vertex1 to vertex2.
//
// One of the shape objects (B2Shape.h): wherever a shape value is taken by
// name (an actor's shapes, a fixture definition), an edge object gives a
// copy of its edge.
//
// Depends on: Box2D's edge shape, runtime. Does not: make fixtures.
#pragma once

#include <box2d/b2_edge_shape.h>

#include <memory>

#include "com/quorvel/physics/B2Shape.h"

namespace quorvel::physics {

class B2EdgeShape : public B2Shape {
  HELIX_CLASS(B2EdgeShape)
 public:
  B2EdgeShape(b2Vec2 v1, b2Vec2 v2) { edge.SetTwoSided(v1, v2); }
  const b2Shape& shape() const override { return edge; }

  // Links two edges that meet at a corner (the end of the first is the
  // start of the second): each becomes one-sided with the other's far end
  // as its ghost corner there; a ghost it has at its other end stays, and
  // an end without one gets its own line's continuation, which changes
  // nothing there. Returns the second edge's direction angle in radians.
  // `angle1`, the first edge's direction, is not needed to link them.
  static double connect(b2EdgeShape& edge1, b2EdgeShape& edge2, double angle1);

  b2EdgeShape edge;
};
using B2EdgeShapePtr = std::shared_ptr<B2EdgeShape>;

}  // namespace quorvel::physics
