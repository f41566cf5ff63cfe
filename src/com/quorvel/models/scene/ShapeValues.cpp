/*
 * Turns Box2D shapes into values a script can hold, and such values back into new shapes.
 * shapeValue chooses the form of the value by the shape's type; shapeFromValue goes the other way
 * and chooses the shape by the form of the value. The list functions apply these to one element
 * after another, and a bad element throws, so the caller gets a finished list or an error.
 */
#include "com/quorvel/models/scene/ShapeValues.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>

#include "com/quorvel/physics/B2EdgeShape.h"
#include "com/quorvel/physics/B2Shape.h"
#include "com/quorvel/physics/PointValues.h"
#include "com/quorvel/physics/PolygonFit.h"
#include "kit/geom/Point.h"
#include "runtime/Error.h"

namespace quorvel::models::scene {

namespace {

// Box2D stores single precision, so a coordinate may lose digits here. An element that is not a
// point ends the whole conversion with an error.
b2Vec2 vertex(const runtime::Dynamic& value) {
  auto p = value.as<kit::Point>();
  if (!p) runtime::throwText("Invalid Cast");
  return b2Vec2(float(p->x), float(p->y));
}

}  // namespace

runtime::Dynamic shapeValue(const std::shared_ptr<b2Shape>& shape) {
  return shape ? shapeValue(*shape) : runtime::Dynamic();
}

runtime::Dynamic shapeValue(const b2Shape& shape) {
  switch (shape.GetType()) {
    case b2Shape::e_circle: {
      auto out = runtime::Dynamic::stringMap();
      auto& items = out.asStringMap().items;
      const auto& circle = static_cast<const b2CircleShape&>(shape);
      items["radius"] = double(circle.m_radius);
      items["x"] = double(circle.m_p.x);
      items["y"] = double(circle.m_p.y);
      return out;
    }
    case b2Shape::e_edge: {
      const auto& edge = static_cast<const b2EdgeShape&>(shape);
      // A smoothed edge keeps its side and ghost corners, which two points
      // would lose.
      if (edge.m_oneSided) {
        auto linked = std::make_shared<physics::B2EdgeShape>(edge.m_vertex1, edge.m_vertex2);
        // The constructor was given just the two ends. Assigning the whole edge brings over the
        // ghost corners and the one-sided flag as well.
        linked->edge = edge;
        return runtime::Dynamic(linked);
      }
      return runtime::Dynamic::array({physics::pointValue(edge.m_vertex1), physics::pointValue(edge.m_vertex2)});
    }
    case b2Shape::e_polygon: {
      const auto& polygon = static_cast<const b2PolygonShape&>(shape);
      auto out = runtime::Dynamic::array();
      for (int32 i = 0; i < polygon.m_count; ++i)
        out.asArray().items.push_back(physics::pointValue(polygon.m_vertices[i]));
      return out;
    }
    // A chain ends up here and becomes null. shapeValues keeps that null in its array, while
    // shapesFromValues drops it when reading the array back.
    default: return {};
  }
}

runtime::Dynamic shapeValues(const ShapeList& shapes) {
  auto out = runtime::Dynamic::array();
  for (const auto& s : shapes) out.asArray().items.push_back(shapeValue(s));
  return out;
}

std::shared_ptr<b2Shape> shapeFromValue(const runtime::Dynamic& value) {
  if (value.isNull()) return nullptr;
  if (value.isObject()) {
    auto shape = std::dynamic_pointer_cast<physics::B2Shape>(value.asObject());
    if (!shape) runtime::throwText("Invalid Cast");
    return shape->copyShape();
  }
  if (value.isStringMap()) {
    auto circle = std::make_shared<b2CircleShape>();
    const double radius = value.get("radius").toFloat();
    // Tested before narrowing to float; NaN fails the finite test, and a radius of 0 is accepted.
    if (!std::isfinite(radius) || radius < 0) runtime::throwText("Invalid Cast");
    circle->m_radius = float(radius);
    circle->m_p.Set(float(value.get("x").toFloat()), float(value.get("y").toFloat()));
    return circle;
  }
  if (!value.isArray()) runtime::throwText("Invalid Cast");
  std::vector<b2Vec2> vertices;
  for (const auto& v : value.asArray().items) vertices.push_back(vertex(v));
  // Two points are an edge, the form shapeValue writes for a two-sided one. Every other count goes
  // on to the polygon check.
  if (vertices.size() == 2) {
    auto edge = std::make_shared<b2EdgeShape>();
    edge->SetTwoSided(vertices[0], vertices[1]);
    return edge;
  }
  // The physics library asserts on an outline it cannot take.
  if (!physics::fitsPhysicsPolygon(vertices)) runtime::throwText("Invalid Cast");
  // Set builds a convex hull from the points, so the stored outline may start at another corner
  // than the array did.
  auto polygon = std::make_shared<b2PolygonShape>();
  polygon->Set(vertices.data(), int32(vertices.size()));
  return polygon;
}

ShapeList shapesFromValues(const runtime::Dynamic& values) {
  ShapeList out;
  if (values.isNull()) return out;
  if (!values.isArray()) runtime::throwText("Invalid Cast");
  // Null elements are dropped, so positions in the result need not match positions in the array.
  for (const auto& v : values.asArray().items)
    if (auto s = shapeFromValue(v)) out.push_back(std::move(s));
  return out;
}

ShapeList shapesFromValue(const runtime::Dynamic& value) {
  if (value.isNull()) return {};
  if (value.isArray()) {
    const auto& items = value.asArray().items;
    // The first element decides: three points make one polygon, while an array of two point arrays
    // makes two shapes. If a later element of a point array is no point, vertex throws.
    const bool ofPoints =
        !items.empty() && items.front().isObject() && std::dynamic_pointer_cast<kit::Point>(items.front().asObject());
    if (ofPoints) return {shapeFromValue(value)};
    return shapesFromValues(value);
  }
  // Null has returned already; passed on from here, it would give a list holding one null pointer.
  return {shapeFromValue(value)};
}

}  // namespace quorvel::models::scene
