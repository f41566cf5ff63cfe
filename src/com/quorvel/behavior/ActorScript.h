// ActorScript: a script bound to one actor (an actor type's event script
// and the actor's behaviours). Its listeners are recorded with its actor,
// so they leave their lists when the actor dies or is recycled.
//
// Holds its actor: the actor's behaviour manager holds the script, and the
// actor's destruction drops the manager's behaviours, which breaks the
// cycle.
//
// Depends on: Script, Actor. Does not: outlive its actor's behaviours.
#pragma once

#include <memory>

#include "com/quorvel/behavior/Script.h"

namespace quorvel::behavior {

class ActorScript : public Script {
  HELIX_CLASS(ActorScript)
 public:
  explicit ActorScript(std::shared_ptr<models::Actor> actor);

  std::shared_ptr<models::Actor> actor;

  models::Actor* ownActor() const override { return actor.get(); }
  void disableThisBehavior() override;

  // The actor's behaviours (through its behaviour manager).
  runtime::Dynamic getValue(const std::string& behaviorName, const std::string& attributeName);
  void setValue(const std::string& behaviorName, const std::string& attributeName, const runtime::Dynamic& value);
  // A second argument that is not an array is passed on as null.
  runtime::Dynamic shout(const std::string& message, const runtime::Dynamic& args);

 protected:
  // For the declared scripts, whose factory stores the actor after making
  // them (so that they need no constructor of their own).
  ActorScript() = default;
};

}  // namespace quorvel::behavior
