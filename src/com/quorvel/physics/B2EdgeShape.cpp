/*
 * Links edges into one-sided runs and lets scripts make an edge and change its corners by name.
 * Points from scripts pass through edgeVertex before they are stored, and a read gives the stored
 * corner through pointValue. The setters write one member each, so moving vertex1 or vertex2
 * leaves the ghost corners and the oneSided flag as they were.
 */
#include "com/quorvel/physics/B2EdgeShape.h"

#include <cmath>
#include <string>

#include "com/quorvel/physics/PointValues.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::physics {

double B2EdgeShape::connect(b2EdgeShape& edge1, b2EdgeShape& edge2, double) {
  const b2Vec2 d1 = edge1.m_vertex2 - edge1.m_vertex1;
  const b2Vec2 d2 = edge2.m_vertex2 - edge2.m_vertex1;
  // Without a ghost, an end is carried on by the edge's own length: (0,0)-(1,0) gets (-1,0) before
  // it. Joined to a two-sided (1,0)-(1,1), the pair has (1,2) after it and the call returns
  // atan2(1, 0), about 1.571.
  const b2Vec2 before = edge1.m_oneSided ? edge1.m_vertex0 : edge1.m_vertex1 - d1;
  const b2Vec2 after = edge2.m_oneSided ? edge2.m_vertex3 : edge2.m_vertex2 + d2;
  // Read both edges before either changes.
  const b2Vec2 start1 = edge1.m_vertex1, end2 = edge2.m_vertex2;
  edge1.SetOneSided(before, edge1.m_vertex1, edge1.m_vertex2, end2);
  edge2.SetOneSided(start1, edge2.m_vertex1, edge2.m_vertex2, after);
  return std::atan2(double(d2.y), double(d2.x));
}

namespace {

// A vertex from a point with finite coordinates; the library asserts on others.
b2Vec2 edgeVertex(const runtime::Dynamic& value, const char* name) { return finiteVector(value, "B2EdgeShape", name); }

#define HELIX_EDGE_VERTEX(name, member)                               \
  .property(                                                          \
      name, [](B2EdgeShape& e) { return pointValue(e.edge.member); }, \
      [](B2EdgeShape& e, const runtime::Dynamic& v) { e.edge.member = edgeVertex(v, name); })

}  // namespace

HELIX_DEFINE_CLASS(B2EdgeShape, "com.quorvel.physics.B2EdgeShape", B2Shape) {
  // (vertex1, vertex2) as points in physics units.
  c.factory([](runtime::Args a) -> runtime::ObjectPtr {
     return std::make_shared<B2EdgeShape>(edgeVertex(runtime::argAt<runtime::Dynamic>(a, 0), "vertex1"),
                                          edgeVertex(runtime::argAt<runtime::Dynamic>(a, 1), "vertex2"));
   }) HELIX_EDGE_VERTEX("vertex0", m_vertex0) HELIX_EDGE_VERTEX("vertex1", m_vertex1)
      HELIX_EDGE_VERTEX("vertex2", m_vertex2) HELIX_EDGE_VERTEX("vertex3", m_vertex3)
          .property(
              "oneSided", [](B2EdgeShape& e) { return e.edge.m_oneSided; },
              [](B2EdgeShape& e, const runtime::Dynamic& v) { e.edge.m_oneSided = v.toBool(); });
}

#undef HELIX_EDGE_VERTEX

}  // namespace quorvel::physics
