// A behaviour: a generated script class plus its typed attributes. One class
// serves as the definition read from the game data (no owner, no engine) and
// as the live behaviour attached to the scene or to an actor.
//
// Made with an engine, a behaviour looks its script class up by class name
// in the runtime's class registry; a name that is not registered leaves
// `cls` null.
//
// `initScript` makes the script from that class with the arguments the
// game's script classes expect, assigns the attributes to its fields and
// runs its `init`; anything that keeps the class from being used gives a
// plain SceneScript, which does nothing.
//
// Depends on: runtime (class registry, trace); Script by forward
// declaration. Does not: include the engine or the behaviour runtime, or
// hold its script's behaviour manager.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Class.h"
#include "runtime/Object.h"

namespace quorvel::behavior {
class Script;
}

namespace quorvel::models::behaviors {

class Behavior : public runtime::Object {
  HELIX_CLASS(Behavior)
 public:
  Behavior(runtime::Dynamic parent, std::weak_ptr<runtime::Object> engine, int32_t ID, std::string name,
           std::string classname, bool enabled, bool drawable, runtime::Dynamic attributes, std::string type,
           bool isEvent);

  // These two run scripts: they are the behaviour runtime's, defined in
  // behavior/BehaviorScripts.cpp with the class's registration by name.
  // Makes the script (see the file comment) and assigns the attributes;
  // runs the script's `init` unless ignoreInit is set. A text error in
  // `init` is traced and leaves `scriptInit` false; any other error passes.
  void initScript(bool ignoreInit);
  // Assigns every attribute that is not hidden to the script's field of its
  // name, converted by type; lists and maps are copied, so no two
  // behaviours share one. A text error skips that attribute only.
  void initAttributes();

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
  // The live behaviour's script, made by initScript; null in a definition.
  std::shared_ptr<behavior::Script> script;
  runtime::Dynamic attributes;  // string map: attribute identifier in decimal to Attribute
};

}  // namespace quorvel::models::behaviors
