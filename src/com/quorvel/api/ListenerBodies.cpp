/*
 * Takes the first argument of a listener call as the drawing context or collision record; no
 * arguments, a non-object or an object of another class all give null.
 */
#include "com/quorvel/api/ListenerBodies.h"

#include "com/quorvel/graphics/G.h"
#include "com/quorvel/models/actor/Collision.h"

namespace quorvel::api {

namespace {

template <class T>
std::shared_ptr<T> firstAs(runtime::Args args) {
  return !args.empty() && args[0].isObject() ? std::dynamic_pointer_cast<T>(args[0].asObject()) : nullptr;
}

}  // namespace

std::shared_ptr<graphics::G> drawingContextOf(runtime::Args args) { return firstAs<graphics::G>(args); }

std::shared_ptr<models::actor::Collision> collisionOf(runtime::Args args) {
  return firstAs<models::actor::Collision>(args);
}

}  // namespace quorvel::api
