#include "com/quorvel/behavior/BehaviorManager.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::behavior {

void BehaviorManager::add(const std::shared_ptr<Behavior>& b) {
  if (!b) runtime::throwText("BehaviorManager.add: no behaviour given");
  auto found = cache.find(b->name);
  if (found != cache.end()) {
    for (auto& held : behaviors)
      if (held == found->second) held = b;
    cache[b->name] = b;
    return;
  }
  behaviors.push_back(b);
  cache[b->name] = b;
}

std::shared_ptr<Behavior> BehaviorManager::find(const std::string& name) const {
  auto found = cache.find(name);
  return found == cache.end() ? nullptr : found->second;
}

bool BehaviorManager::hasBehavior(const std::string& name) const { return find(name) != nullptr; }

bool BehaviorManager::isBehaviorEnabled(const std::string& name) const {
  auto b = find(name);
  return b && b->enabled;
}

void BehaviorManager::enableBehavior(const std::string& name) {
  // Starting a script that has not started waits for the script API issue.
  if (auto b = find(name)) b->enabled = true;
}

void BehaviorManager::disableBehavior(const std::string& name) {
  if (auto b = find(name)) b->enabled = false;
}

void BehaviorManager::enableAll() {
  for (auto& b : behaviors) b->enabled = true;
}

runtime::Dynamic BehaviorManager::getAttribute(const std::string& behaviorName, const std::string& attributeName) const {
  auto b = find(behaviorName);
  if (!b || !b->script) return {};
  return b->script->getField(attributeName);
}

void BehaviorManager::setAttribute(const std::string& behaviorName, const std::string& attributeName,
                                   const runtime::Dynamic& value) {
  // The property-change listeners wait for the script API issue.
  auto b = find(behaviorName);
  if (!b || !b->script) return;
  b->script->setField(attributeName, value);
}

runtime::Dynamic BehaviorManager::send(Behavior& b, const std::string& message, runtime::Args args) {
  runtime::Object& script = *b.script;
  const runtime::Class& cls = script.getClass();
  if (cls.findMethod(message)) {
    try {
      return script.callMethod(message, args);
    } catch (const runtime::Error& e) {
      // A text error thrown by the method passes the message on instead.
      if (!e.value().isString()) throw;
    }
  }
  if (cls.findMethod("forwardMessage")) {
    const runtime::Dynamic name(message);
    script.callMethod("forwardMessage", runtime::Args(&name, 1));
  }
  return {};
}

runtime::Dynamic BehaviorManager::call(const std::string& message, runtime::Args args) {
  runtime::Dynamic result;
  // A copy: a script may add or remove behaviours while it runs.
  const auto list = behaviors;
  for (const auto& b : list)
    if (b->enabled && b->script) result = send(*b, message, args);
  return result;
}

runtime::Dynamic BehaviorManager::call2(const std::string& behaviorName, const std::string& message,
                                        runtime::Args args) {
  auto b = find(behaviorName);
  if (!b || !b->enabled || !b->script) return {};
  return send(*b, message, args);
}

void BehaviorManager::destroy() {
  for (auto& b : behaviors) b->script = nullptr;
  behaviors.clear();
  cache.clear();
}

HELIX_DEFINE_CLASS(BehaviorManager, "com.quorvel.behavior.BehaviorManager", runtime::Object) {
  c.constructor<>()
      .method("add", &BehaviorManager::add)
      .method("hasBehavior", &BehaviorManager::hasBehavior)
      .method("isBehaviorEnabled", &BehaviorManager::isBehaviorEnabled)
      .method("enableBehavior", &BehaviorManager::enableBehavior)
      .method("disableBehavior", &BehaviorManager::disableBehavior)
      .method("getAttribute", &BehaviorManager::getAttribute)
      .method("setAttribute", &BehaviorManager::setAttribute)
      .method("destroy", &BehaviorManager::destroy);
}

}  // namespace quorvel::behavior
