// The script API's operations on the current scene's behaviours: each goes
// through the engine's scene operations to its behaviour manager.
#include "com/quorvel/api/ScriptSceneBehaviors.h"

#include "com/quorvel/behavior/Script.h"

#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/engine/Engine.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::api {

using behavior::Script;
using behavior::BehaviorManager;

using runtime::Dynamic;

namespace {

// The scene's manager; null without an engine or between scenes.
std::shared_ptr<BehaviorManager> sceneBehaviors() {
  // Script::s.engine is a weak pointer, so it is locked for each call and not kept. The manager is
  // returned as a shared pointer of its own, which keeps it alive for the caller's statement even
  // if the scene lets go of it meanwhile.
  auto e = Script::s.engine.lock();
  return e ? e->scenes.behaviors : nullptr;
}

}  // namespace

void ScriptSceneBehaviors::enableBehaviorForScene(const std::string& behaviorName) {
  if (auto m = sceneBehaviors()) m->enableBehavior(behaviorName);
}

void ScriptSceneBehaviors::disableBehaviorForScene(const std::string& behaviorName) {
  if (auto m = sceneBehaviors()) m->disableBehavior(behaviorName);
}

// A null manager short-circuits to false, so false means either "not enabled" or "no scene to
// ask".
bool ScriptSceneBehaviors::isBehaviorEnabledForScene(const std::string& behaviorName) {
  auto m = sceneBehaviors();
  return m && m->isBehaviorEnabled(behaviorName);
}

bool ScriptSceneBehaviors::sceneHasBehavior(const std::string& behaviorName) {
  auto m = sceneBehaviors();
  return m && m->hasBehavior(behaviorName);
}

// This and the three operations below call the engine's scene operations and not sceneBehaviors(),
// so only the engine is tested here; having no current scene is left for those operations to deal
// with.
Dynamic ScriptSceneBehaviors::getValueForScene(const std::string& behaviorName, const std::string& attributeName) {
  auto e = Script::s.engine.lock();
  return e ? e->scenes.getValue(behaviorName, attributeName) : Dynamic();
}

void ScriptSceneBehaviors::setValueForScene(const std::string& behaviorName, const std::string& attributeName,
                                            const Dynamic& value) {
  // The locked pointer lives until the end of the if statement, which keeps the engine alive for
  // the whole call.
  if (auto e = Script::s.engine.lock()) e->scenes.setValue(behaviorName, attributeName, value);
}

// The answer of the scene operation is passed back unchanged; null also stands for having no
// engine.
Dynamic ScriptSceneBehaviors::sayToScene(const std::string& behaviorName, const std::string& message,
                                         const Dynamic& args) {
  auto e = Script::s.engine.lock();
  return e ? e->scenes.say(behaviorName, message, args) : Dynamic();
}

Dynamic ScriptSceneBehaviors::shoutToScene(const std::string& message, const Dynamic& args) {
  auto e = Script::s.engine.lock();
  return e ? e->scenes.shout(message, args) : Dynamic();
}

// Only the kind of the value counts, not its content: 7.5 gives 0, "abc" gives "" and true gives
// false. It needs neither engine nor scene.
Dynamic ScriptSceneBehaviors::getDefaultValue(const Dynamic& value) {
  if (value.isBool()) return Dynamic(false);
  if (value.isNumber()) return Dynamic(0);
  if (value.isString()) return Dynamic("");
  // Null itself, lists, maps and other objects end up here and give null.
  return {};
}

// These are static methods, unlike the listener adders, because they work on the current scene and
// need no particular script instance.
void ScriptSceneBehaviors::describe(runtime::ClassBuilder<Script>& c) {
  c.staticMethod("enableBehaviorForScene", &ScriptSceneBehaviors::enableBehaviorForScene)
      .staticMethod("disableBehaviorForScene", &ScriptSceneBehaviors::disableBehaviorForScene)
      .staticMethod("isBehaviorEnabledForScene", &ScriptSceneBehaviors::isBehaviorEnabledForScene)
      .staticMethod("sceneHasBehavior", &ScriptSceneBehaviors::sceneHasBehavior)
      .staticMethod("getValueForScene", &ScriptSceneBehaviors::getValueForScene)
      .staticMethod("setValueForScene", &ScriptSceneBehaviors::setValueForScene)
      .staticMethod("sayToScene", &ScriptSceneBehaviors::sayToScene)
      .staticMethod("shoutToScene", &ScriptSceneBehaviors::shoutToScene)
      .staticMethod("getDefaultValue", &ScriptSceneBehaviors::getDefaultValue);
}

}  // namespace quorvel::api
