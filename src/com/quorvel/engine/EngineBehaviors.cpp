// The engine's operations on the current scene's behaviours: attribute
// values and messages, each forwarded to the scene's behaviour manager.
#include <string>

#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/engine/Engine.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::engine {

using runtime::Dynamic;

namespace {

// Message arguments by name arrive as an array; anything else is none.
runtime::Args argsOf(const Dynamic& args) {
  if (!args.isArray()) return {};
  const auto& items = args.asArray().items;
  return runtime::Args(items.data(), items.size());
}

}  // namespace

Dynamic SceneSwitch::getValue(const std::string& behaviorName, const std::string& attributeName) {
  const auto manager = behaviors;
  return manager ? manager->getAttribute(behaviorName, attributeName) : Dynamic();
}

void SceneSwitch::setValue(const std::string& behaviorName, const std::string& attributeName, const Dynamic& value) {
  if (const auto manager = behaviors) manager->setAttribute(behaviorName, attributeName, value);
}

Dynamic SceneSwitch::say(const std::string& behaviorName, const std::string& message, const Dynamic& args) {
  // Held while the message runs: the handler may replace the array or end
  // the scene.
  const auto manager = behaviors;
  const Dynamic held = args;
  return manager ? manager->call2(behaviorName, message, argsOf(held)) : Dynamic();
}

Dynamic SceneSwitch::shout(const std::string& message, const Dynamic& args) {
  const auto manager = behaviors;
  const Dynamic held = args;
  return manager ? manager->call(message, argsOf(held)) : Dynamic();
}

void SceneSwitch::describeBehaviors(EngineClassBuilder& c) {
  c.part(&Engine::scenes)
      .method("getValue", &SceneSwitch::getValue)
      .method("setValue", &SceneSwitch::setValue)
      .method("say", &SceneSwitch::say)
      .method("shout", &SceneSwitch::shout);
}

}  // namespace quorvel::engine
