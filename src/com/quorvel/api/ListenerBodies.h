// The function values a game script hands to listener lists and timed
// tasks. Each holds its script through a weak pointer and does nothing once
// the script is gone (its actor recycled and taken again, which makes a new
// script, or its scene cleaned up), so no delayed call reaches a freed
// script or actor.
//
// bound passes the call's arguments on as they come; a drawing listener
// and a collision listener take out the one argument their lists call them
// with, the drawing context or the collision record, and skip a call that
// brings none.
//
// Depends on: runtime, the drawing context and the collision record by
// forward declaration. Does not: test the behaviour's enabled flag (the
// script's listener adders and its runLater and runPeriodically do).
#pragma once

#include <memory>
#include <utility>

#include "runtime/Dynamic.h"

namespace quorvel::graphics {
class G;
}  // namespace quorvel::graphics
namespace quorvel::models::actor {
class Collision;
}  // namespace quorvel::models::actor

namespace quorvel::api {

// The first argument as a drawing context or a collision record; null when
// there is none or it is something else.
std::shared_ptr<graphics::G> drawingContextOf(runtime::Args args);
std::shared_ptr<models::actor::Collision> collisionOf(runtime::Args args);

// A function value that calls body(script, arguments) while the script
// lives and returns null.
template <class Self, class Body>
runtime::Dynamic bound(Self& script, Body body) {
  std::weak_ptr<Self> weak = std::static_pointer_cast<Self>(script.weak_from_this().lock());
  return runtime::Dynamic::function([weak = std::move(weak), body = std::move(body)](runtime::Args args) {
    if (auto self = weak.lock()) body(*self, args);
    return runtime::Dynamic();
  });
}

// A drawing listener: body(script, G&) with the context it draws on.
template <class Self, class Body>
runtime::Dynamic drawingListener(Self& script, Body body) {
  return bound(script, [body = std::move(body)](Self& self, runtime::Args args) {
    if (auto g = drawingContextOf(args)) body(self, *g);
  });
}

// A collision listener: body(script, const Collision&) with the record of
// the collision.
template <class Self, class Body>
runtime::Dynamic collisionListener(Self& script, Body body) {
  return bound(script, [body = std::move(body)](Self& self, runtime::Args args) {
    if (auto record = collisionOf(args)) body(self, *record);
  });
}

}  // namespace quorvel::api
