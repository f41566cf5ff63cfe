// BehaviorManager: the behaviours attached to one owner (an actor or the
// scene), in the order they were added, found by name.
//
// This is the least manager the actor needs: adding, enabling and
// disabling behaviours, their attributes by name and messages to their
// scripts. Starting the scripts, attribute change listeners and the
// scene-wide behaviours wait for the script API issue.
//
// Depends on: Behavior, runtime. Does not: make scripts (the engine's
// behaviour attachment does).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "com/quorvel/behavior/Behavior.h"
#include "runtime/Object.h"

namespace quorvel::behavior {

class BehaviorManager : public runtime::Object {
  HELIX_CLASS(BehaviorManager)
 public:
  BehaviorManager() = default;

  // Adds b at the end of the list; one of the same name is replaced in place.
  void add(const std::shared_ptr<Behavior>& b);
  bool hasBehavior(const std::string& name) const;
  bool isBehaviorEnabled(const std::string& name) const;
  // Enabling a behaviour whose script has not started starts it once the
  // script API can (waits for the script API issue).
  void enableBehavior(const std::string& name);
  void disableBehavior(const std::string& name);
  void enableAll();

  // An attribute of a behaviour's script by name; null when the behaviour or
  // its script is missing.
  runtime::Dynamic getAttribute(const std::string& behaviorName, const std::string& attributeName) const;
  void setAttribute(const std::string& behaviorName, const std::string& attributeName, const runtime::Dynamic& value);

  // `message` sent to every enabled behaviour with a script, in list order.
  runtime::Dynamic call(const std::string& message, runtime::Args args);
  // `message` sent to the named behaviour only.
  runtime::Dynamic call2(const std::string& behaviorName, const std::string& message, runtime::Args args);

  // Drops every behaviour and its script.
  void destroy();

  std::shared_ptr<Behavior> find(const std::string& name) const;

  std::vector<std::shared_ptr<Behavior>> behaviors;
  tsl::ordered_map<std::string, std::shared_ptr<Behavior>> cache;

 private:
  static runtime::Dynamic send(Behavior& b, const std::string& message, runtime::Args args);
};
using BehaviorManagerPtr = std::shared_ptr<BehaviorManager>;

}  // namespace quorvel::behavior
