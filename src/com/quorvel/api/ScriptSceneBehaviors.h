// ScriptSceneBehaviors: the script API's operations on the current scene's
// behaviours by name (ScriptSceneBehaviors.cpp), registered by name on the
// Script class by describe(); the game's scripts reach them unqualified through
// the bases in GameScripts.h.
//
// Depends on: runtime, the models and the kit by forward declaration.
// Does not: include the engine, or hold state of its own (the
// class-wide values are Script::s).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Dynamic.h"

namespace runtime {
template <class Self>
class ClassBuilder;
}  // namespace runtime
namespace quorvel::behavior {
class Script;
}  // namespace quorvel::behavior

namespace quorvel::api {

struct ScriptSceneBehaviors {
  // The current scene's behaviour manager by name. Without an engine or a
  // scene they do nothing and answer false or null.
  static void enableBehaviorForScene(const std::string& behaviorName);
  static void disableBehaviorForScene(const std::string& behaviorName);
  static bool isBehaviorEnabledForScene(const std::string& behaviorName);
  static bool sceneHasBehavior(const std::string& behaviorName);
  static runtime::Dynamic getValueForScene(const std::string& behaviorName, const std::string& attributeName);
  static void setValueForScene(const std::string& behaviorName, const std::string& attributeName,
                               const runtime::Dynamic& value);
  static runtime::Dynamic sayToScene(const std::string& behaviorName, const std::string& message,
                                     const runtime::Dynamic& args);
  static runtime::Dynamic shoutToScene(const std::string& message, const runtime::Dynamic& args);
  // The zero of the value's kind: false, 0 or ""; null for anything else.
  static runtime::Dynamic getDefaultValue(const runtime::Dynamic& value);

  // Registers these operations by name on the Script class.
  static void describe(runtime::ClassBuilder<behavior::Script>& c);
};

}  // namespace quorvel::api
