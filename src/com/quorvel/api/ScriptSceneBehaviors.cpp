// The script API's operations on the current scene's behaviours: each goes
// through the engine's scene operations to its behaviour manager.
#include "com/quorvel/behavior/Script.h"

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/behavior/BehaviorManager.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::behavior {

using runtime::Dynamic;

namespace {

// The scene's manager; null without an engine or between scenes.
std::shared_ptr<BehaviorManager> sceneBehaviors() {
  auto e = Script::s.engine.lock();
  return e ? e->behaviors : nullptr;
}

}  // namespace

void Script::enableBehaviorForScene(const std::string& behaviorName) {
  if (auto m = sceneBehaviors()) m->enableBehavior(behaviorName);
}

void Script::disableBehaviorForScene(const std::string& behaviorName) {
  if (auto m = sceneBehaviors()) m->disableBehavior(behaviorName);
}

bool Script::isBehaviorEnabledForScene(const std::string& behaviorName) {
  auto m = sceneBehaviors();
  return m && m->isBehaviorEnabled(behaviorName);
}

bool Script::sceneHasBehavior(const std::string& behaviorName) {
  auto m = sceneBehaviors();
  return m && m->hasBehavior(behaviorName);
}

Dynamic Script::getValueForScene(const std::string& behaviorName, const std::string& attributeName) {
  auto e = s.engine.lock();
  return e ? e->getValue(behaviorName, attributeName) : Dynamic();
}

void Script::setValueForScene(const std::string& behaviorName, const std::string& attributeName,
                              const Dynamic& value) {
  if (auto e = s.engine.lock()) e->setValue(behaviorName, attributeName, value);
}

Dynamic Script::sayToScene(const std::string& behaviorName, const std::string& message, const Dynamic& args) {
  auto e = s.engine.lock();
  return e ? e->say(behaviorName, message, args) : Dynamic();
}

Dynamic Script::shoutToScene(const std::string& message, const Dynamic& args) {
  auto e = s.engine.lock();
  return e ? e->shout(message, args) : Dynamic();
}

Dynamic Script::getDefaultValue(const Dynamic& value) {
  if (value.isBool()) return Dynamic(false);
  if (value.isNumber()) return Dynamic(0);
  if (value.isString()) return Dynamic("");
  return {};
}

void Script::describeSceneBehaviors(runtime::ClassBuilder<Script>& c) {
  c.staticMethod("enableBehaviorForScene", &Script::enableBehaviorForScene)
      .staticMethod("disableBehaviorForScene", &Script::disableBehaviorForScene)
      .staticMethod("isBehaviorEnabledForScene", &Script::isBehaviorEnabledForScene)
      .staticMethod("sceneHasBehavior", &Script::sceneHasBehavior)
      .staticMethod("getValueForScene", &Script::getValueForScene)
      .staticMethod("setValueForScene", &Script::setValueForScene)
      .staticMethod("sayToScene", &Script::sayToScene)
      .staticMethod("shoutToScene", &Script::shoutToScene)
      .staticMethod("getDefaultValue", &Script::getDefaultValue);
}

}  // namespace quorvel::behavior
