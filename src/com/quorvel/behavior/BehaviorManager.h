// BehaviorManager: the behaviours attached to one owner (an actor or the
// scene), in the order they were added, found by name, with their scripts'
// start-up, their attributes by name and the messages sent to them.
//
// Two behaviours may share a name: both stay in `behaviors` and receive
// messages sent to all; by name only the later one is reached.
//
// Scripts reach the list and the name map by name as they are (not
// copies), and may change them in place or write others of the same kind;
// an entry a script made that is not a behaviour is passed over.
//
// After `destroy` the manager holds nothing and stays empty: it answers
// false and null, and adding to it, starting its scripts or writing its
// tables does nothing or is refused (its owner is gone, and a behaviour
// kept there would keep the owner alive through its script).
//
// Implements the models' AttachedBehaviors, through which actors reach
// their behaviours.
//
// Depends on: Behavior, Script, runtime. Does not: build the behaviours
// from the game data (the engine's initBehaviors does).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/models/behaviors/AttachedBehaviors.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "runtime/Object.h"

namespace quorvel::behavior {

class BehaviorManager : public models::behaviors::AttachedBehaviors {
  HELIX_CLASS(BehaviorManager)
 public:
  BehaviorManager() = default;

  // Appends b; under its name it replaces an earlier one of the same name.
  void add(const std::shared_ptr<models::behaviors::Behavior>& b) override;
  // Makes every behaviour's script in order; a disabled behaviour's `init`
  // waits until it is first enabled.
  void initScripts() override;
  bool hasBehavior(const std::string& name) const override;
  bool isBehaviorEnabled(const std::string& name) const override;
  // Enables the behaviour, first running its script's `init` when that has
  // not run yet (a text error there is traced and the behaviour is enabled
  // all the same).
  void enableBehavior(const std::string& name) override;
  void disableBehavior(const std::string& name) override;
  void enableAll() override;

  // The script's field that its name map gives for attributeName; null
  // (traced) when the behaviour or its script is missing.
  runtime::Dynamic getAttribute(const std::string& behaviorName, const std::string& attributeName) const override;
  // Writes the script's field named exactly attributeName, then tells the
  // script's property-change listeners.
  void setAttribute(const std::string& behaviorName, const std::string& attributeName,
                    const runtime::Dynamic& value) override;

  // `message` sent to every enabled behaviour with a script, in list order
  // (those added meanwhile are not reached); the result of the last one
  // that took it, or null. A behaviour without the operation, or whose
  // operation throws a text error, gets `forwardMessage` instead.
  runtime::Dynamic call(const std::string& message, runtime::Args args) override;
  // `message` sent to the named behaviour only, when it is enabled.
  runtime::Dynamic call2(const std::string& behaviorName, const std::string& message, runtime::Args args) override;

  // Drops every behaviour (and each one's script, which may hold the owner).
  void destroy() override;
  std::vector<runtime::ObjectPtr> scripts() const override;
  std::vector<std::shared_ptr<models::behaviors::Behavior>> list() const override;
  bool isDestroyed() const { return destroyed; }

  std::shared_ptr<models::behaviors::Behavior> find(const std::string& name) const;

  // The behaviours in order of addition (an array) and by name (a string
  // map), as scripts read them; both null once destroyed.
  runtime::Dynamic behaviors = runtime::Dynamic::array();
  runtime::Dynamic cache = runtime::Dynamic::stringMap();

 private:
  size_t count() const;
  // The entry at i, or null for one that is not a behaviour.
  std::shared_ptr<models::behaviors::Behavior> at(size_t i) const;

  // One behaviour's share of call and call2; `took` tells whether its
  // operation was called.
  static runtime::Dynamic send(models::behaviors::Behavior& b, const std::string& message, runtime::Args args,
                               bool& took);

  bool destroyed = false;
};
using BehaviorManagerPtr = std::shared_ptr<BehaviorManager>;

}  // namespace quorvel::behavior
