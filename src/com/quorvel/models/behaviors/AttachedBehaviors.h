// AttachedBehaviors: the behaviours attached to one owner (an actor or the
// scene) as their owner and the engine's loader see them. The behaviour
// runtime's BehaviorManager implements it, and makeAttachedBehaviors (also
// defined there) makes one, so that a model can hold and drive its
// behaviours without including the runtime that runs their scripts.
//
// Depends on: runtime. Does not: run scripts itself, or say what an empty
// or destroyed list answers (BehaviorManager.h does).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace quorvel::models::behaviors {

class Behavior;

class AttachedBehaviors : public runtime::Object {
 public:
  ~AttachedBehaviors() override = default;

  virtual void add(const std::shared_ptr<Behavior>& b) = 0;
  // Makes every behaviour's script and runs its start-up code.
  virtual void initScripts() = 0;
  virtual bool hasBehavior(const std::string& name) const = 0;
  virtual bool isBehaviorEnabled(const std::string& name) const = 0;
  virtual void enableBehavior(const std::string& name) = 0;
  virtual void disableBehavior(const std::string& name) = 0;
  virtual void enableAll() = 0;
  virtual runtime::Dynamic getAttribute(const std::string& behaviorName, const std::string& attributeName) const = 0;
  virtual void setAttribute(const std::string& behaviorName, const std::string& attributeName,
                            const runtime::Dynamic& value) = 0;
  // A message to every enabled behaviour, and to the named one only.
  virtual runtime::Dynamic call(const std::string& message, runtime::Args args) = 0;
  virtual runtime::Dynamic call2(const std::string& behaviorName, const std::string& message, runtime::Args args) = 0;
  // Drops every behaviour and its script.
  virtual void destroy() = 0;
  // The behaviours' live scripts in list order, as objects (an owner
  // pauses and resumes their tweens with its own).
  virtual std::vector<runtime::ObjectPtr> scripts() const = 0;
  // The behaviours in the order they were added; none once destroyed.
  virtual std::vector<std::shared_ptr<Behavior>> list() const = 0;
};

// A new, empty list; defined by the behaviour runtime.
std::shared_ptr<AttachedBehaviors> makeAttachedBehaviors();

}  // namespace quorvel::models::behaviors
