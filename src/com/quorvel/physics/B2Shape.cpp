/*
 * Copies a Box2D shape, bare or wrapped in a script object, by switching on its type tag. The tag
 * tells the concrete class, which makes each static_cast valid; a type with no case gives null, so
 * callers must allow for a null result. copyShape reaches copyOf through the virtual shape().
 */
#include "com/quorvel/physics/B2Shape.h"

#include <box2d/b2_edge_shape.h>

#include "com/quorvel/physics/B2EdgeShape.h"
#include "com/quorvel/physics/B2Shapes.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::physics {

std::shared_ptr<b2Shape> B2Shape::copyOf(const b2Shape& shape) {
  switch (shape.GetType()) {
    case b2Shape::e_circle: return std::make_shared<b2CircleShape>(static_cast<const b2CircleShape&>(shape));
    case b2Shape::e_edge: return std::make_shared<b2EdgeShape>(static_cast<const b2EdgeShape&>(shape));
    case b2Shape::e_polygon: return std::make_shared<b2PolygonShape>(static_cast<const b2PolygonShape&>(shape));
    case b2Shape::e_chain: {
      auto chain = std::make_shared<b2ChainShape>();
      B2ChainShape::copyChain(static_cast<const b2ChainShape&>(shape), *chain);
      return chain;
    }
    default: return nullptr;
  }
}

std::shared_ptr<B2Shape> B2Shape::of(const b2Shape* shape) {
  if (!shape) return nullptr;
  switch (shape->GetType()) {
    case b2Shape::e_circle: return std::make_shared<B2CircleShape>(*static_cast<const b2CircleShape*>(shape));
    case b2Shape::e_edge: {
      const auto& edge = *static_cast<const b2EdgeShape*>(shape);
      auto out = std::make_shared<B2EdgeShape>(edge.m_vertex1, edge.m_vertex2);
      // The constructor makes a two-sided edge from the two corners alone; this assignment brings
      // over the ghost corners, the one-sided flag and the radius.
      out->edge = edge;
      return out;
    }
    case b2Shape::e_polygon: return std::make_shared<B2PolygonShape>(*static_cast<const b2PolygonShape*>(shape));
    case b2Shape::e_chain: return std::make_shared<B2ChainShape>(*static_cast<const b2ChainShape*>(shape));
    default: return nullptr;
  }
}

// No factory: a shape is made as one of its kinds.
HELIX_DEFINE_CLASS(B2Shape, "com.quorvel.physics.B2Shape", runtime::Object) {}

}  // namespace quorvel::physics
