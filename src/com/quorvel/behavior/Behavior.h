// A behaviour: a generated script class plus its typed attributes. One class
// serves as the definition read from the game data (no owner, no engine) and
// as the live behaviour attached to the scene or to an actor.
//
// Made with an engine, a behaviour looks its script class up by class name
// in the runtime's class registry; a name that is not registered leaves
// `cls` null.
//
// Depends on: runtime (class registry, trace), the engine by pointer. Does
// not: make the script or assign its attributes yet (that comes with the
// script base classes).
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Class.h"
#include "runtime/Object.h"

namespace quorvel::behavior {

class Behavior : public runtime::Object {
  HELIX_CLASS(Behavior)
 public:
  Behavior(runtime::Dynamic parent, std::weak_ptr<runtime::Object> engine, int32_t ID, std::string name,
           std::string classname, bool enabled, bool drawable, runtime::Dynamic attributes, std::string type,
           bool isEvent);

  runtime::Dynamic parent;  // the Engine or an Actor; null in a definition
  // The Engine, held weakly: null in a definition, and null again once the
  // engine is gone, so a behaviour kept past a restart cannot reach a dead one.
  std::weak_ptr<runtime::Object> engine;
  bool enabled;
  bool drawable;  // true in definitions; kept for access by name
  bool isEvent;   // the owner's own event script, not a reusable behaviour
  int32_t ID;
  std::string name;
  std::string type;  // "actor", or a behaviour of the scene
  std::string classname;
  const runtime::Class* cls = nullptr;
  runtime::ObjectPtr script;
  runtime::Dynamic attributes;  // string map: attribute identifier in decimal to Attribute
};

}  // namespace quorvel::behavior
