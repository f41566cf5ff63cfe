#include "com/quorvel/behavior/Script.h"

#include "com/quorvel/behavior/ActorScript.h"
#include "com/quorvel/behavior/Behavior.h"
#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/behavior/SceneScript.h"
#include "com/quorvel/models/Actor.h"
#include "com/quorvel/models/Region.h"
#include "com/quorvel/models/Terrain.h"
#include "com/quorvel/physics/B2World.h"
#include "kit/geom/Point.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::behavior {

using runtime::Dynamic;

std::shared_ptr<kit::Point> Script::dummyVec = std::make_shared<kit::Point>(0, 0);
std::shared_ptr<kit::Rectangle> Script::dummyRect = std::make_shared<kit::Rectangle>(0, 0, 1, 1);
std::shared_ptr<kit::Point> Script::dummyPoint = std::make_shared<kit::Point>(0, 0);

Script::Script()
    : propertyChangeListeners(Dynamic::stringMap()), equalityPairs(Dynamic::objectMap()), nameMap(Dynamic::stringMap()) {}

Script::~Script() = default;

void Script::forwardMessage(const std::string&) {}

void Script::init() {}

std::string Script::toInternalName(const std::string& displayName) const {
  if (!nameMap.isStringMap()) return displayName;
  const auto& items = nameMap.asStringMap().items;
  auto found = items.find(displayName);
  if (found == items.end() || !found->second.isString()) return displayName;
  return found->second.asString();
}

void Script::addPropertyChangeListener(const std::string&, const Dynamic&, const Dynamic&) {
  // TODO(script core)
}

void Script::propertyChanged(const std::string&, const Dynamic&) {
  // TODO(script core)
}

void Script::clearListeners() { propertyChangeListeners = Dynamic::stringMap(); }

void Script::resetStatics() {
  // The scratch geometry stays.
  s = ScriptStatics{};
}

HELIX_DEFINE_CLASS(Script, "com.quorvel.behavior.Script", runtime::Object) {
  c.factory([](runtime::Args) -> runtime::ObjectPtr { return std::make_shared<Script>(); })
      .property(
          "wrapper", [](Script& x) { return Dynamic(std::static_pointer_cast<runtime::Object>(x.wrapper.lock())); },
          [](Script& x, const Dynamic& v) {
            x.wrapper = v.isObject() ? std::dynamic_pointer_cast<Behavior>(v.asObject()) : nullptr;
          })
      .field("propertyChangeListeners", &Script::propertyChangeListeners)
      .field("equalityPairs", &Script::equalityPairs)
      .field("checkProperties", &Script::checkProperties)
      .field("nameMap", &Script::nameMap)
      .field("scriptInit", &Script::scriptInit)
      .method("forwardMessage", &Script::forwardMessage)
      .method("init", &Script::init)
      .method("disableThisBehavior", &Script::disableThisBehavior)
      .method("toInternalName", &Script::toInternalName)
      .method("addPropertyChangeListener", &Script::addPropertyChangeListener)
      .method("propertyChanged", &Script::propertyChanged)
      .method("clearListeners", &Script::clearListeners)
      .staticField("lastCreatedActor", &Script::s.lastCreatedActor)
      .staticField("lastCreatedJoint", &Script::s.lastCreatedJoint)
      .staticField("lastCreatedRegion", &Script::s.lastCreatedRegion)
      .staticField("lastCreatedTerrainRegion", &Script::s.lastCreatedTerrainRegion)
      .staticField("mpx", &Script::s.mpx)
      .staticField("mpy", &Script::s.mpy)
      .staticField("mrx", &Script::s.mrx)
      .staticField("mry", &Script::s.mry)
      .staticField("imageApiAutoscale", &Script::s.imageApiAutoscale)
      .staticField("dummyVec", &Script::dummyVec)
      .staticField("dummyRect", &Script::dummyRect)
      .staticField("dummyPoint", &Script::dummyPoint)
      .staticMethod("resetStatics", &Script::resetStatics);
  describeCore(c);
  describeListeners(c);
  describeTiming(c);
  describeSceneBehaviors(c);
}

HELIX_DEFINE_CLASS(SceneScript, "com.quorvel.behavior.SceneScript", Script) {
  c.factory([](runtime::Args) -> runtime::ObjectPtr { return std::make_shared<SceneScript>(); });
}

ActorScript::ActorScript(std::shared_ptr<models::Actor> actor) : actor(std::move(actor)) {}

void ActorScript::disableThisBehavior() {
  // TODO(script core): disable wrapper's name on the actor.
}

Dynamic ActorScript::getValue(const std::string&, const std::string&) {
  return {};  // TODO(script core): the actor's getValue
}

void ActorScript::setValue(const std::string&, const std::string&, const Dynamic&) {
  // TODO(script core): the actor's setValue
}

Dynamic ActorScript::shout(const std::string&, const Dynamic&) {
  return {};  // TODO(script core): the actor's shout
}

HELIX_DEFINE_CLASS(ActorScript, "com.quorvel.behavior.ActorScript", Script) {
  c.factory([](runtime::Args args) -> runtime::ObjectPtr {
     const Dynamic a = args.empty() ? Dynamic() : args[0];
     return std::make_shared<ActorScript>(a.isObject() ? std::dynamic_pointer_cast<models::Actor>(a.asObject())
                                                      : nullptr);
   })
      .field("actor", &ActorScript::actor)
      .method("getValue", &ActorScript::getValue)
      .method("setValue", &ActorScript::setValue)
      .method("shout", &ActorScript::shout);
}

}  // namespace quorvel::behavior
