// The behaviour runtime's share of a behaviour (models/behaviors/Behavior.h):
// making its script from its class with the arguments the game's script
// classes expect, assigning its attributes to the script's fields, running
// the script's `init`, and the behaviour's class by name, whose `script`
// field holds a Script.
//
// Depends on: Script, SceneScript, ActorScript, the models' behaviour data
// and engine seam. Does not: read behaviours from the game data.
#include "com/quorvel/models/behaviors/Behavior.h"

#include <optional>
#include <vector>

#include "com/quorvel/behavior/ActorScript.h"
#include "com/quorvel/behavior/SceneScript.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/models/Region.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorEngine.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/models/behaviors/Attribute.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::models::behaviors {

using runtime::Dynamic;

namespace {

constexpr const char* ENGINE_CLASS = "com.quorvel.Engine";

bool isEngine(const runtime::ObjectPtr& o) {
  for (const runtime::Class* c = &o->getClass(); c; c = c->parent())
    if (c->name() == ENGINE_CLASS) return true;
  return false;
}

// Only an engine (or null) may be stored; anything else is the runtime's cast error.
std::weak_ptr<runtime::Object> engineFrom(const Dynamic& v) {
  if (v.isNull()) return {};
  if (!v.isObject() || !isEngine(v.asObject())) runtime::throwBadCast();
  return v.asObject();
}

bool isExactlyEngine(const Dynamic& owner) {
  return owner.isObject() && owner.asObject()->getClass().name() == ENGINE_CLASS;
}

bool isExactlyActor(const Dynamic& owner) {
  return owner.isObject() && &owner.asObject()->getClass() == &models::Actor::staticClass();
}

// What an actor, region or group attribute names: its identifier read from
// the text form of the real value; none when that is not a number.
std::optional<int32_t> identifierIn(const Dynamic& real) { return Attribute::identifierOf(Dynamic(real.toString())); }

Dynamic copyOfList(const Dynamic& real) {
  if (real.isNull()) return Dynamic::array();
  return Dynamic::array(real.asArray().items);
}

Dynamic copyOfMap(const Dynamic& real) {
  Dynamic copy = Dynamic::stringMap();
  auto& into = copy.asStringMap().items;
  if (real.isNull()) return copy;
  if (real.isStringMap()) {
    for (const auto& [k, v] : real.asStringMap().items) into[k] = v;
  } else if (real.isIntMap()) {
    for (const auto& [k, v] : real.asIntMap().items) into[std::to_string(k)] = v;
  } else {
    for (const auto& [k, v] : real.asObjectMap().items) into[Dynamic(k).toString()] = v;
  }
  return copy;
}

}  // namespace

void Behavior::initScript(bool ignoreInit) {
  auto fallBack = [this] { script = std::make_shared<behavior::SceneScript>(); };
  if (!cls) {
    runtime::trace("Could not init Behavior: " + name + " with " + classname);
    fallBack();
    return;
  }
  runtime::ObjectPtr made;
  if (type == "actor") {
    if (isExactlyEngine(parent)) {
      runtime::trace("Actor behavior " + name +
                     " failed to init because parent is scene.  Open and save the scene to resolve this error.");
      fallBack();
      return;
    }
    const Dynamic args[] = {Dynamic(0), parent, Dynamic()};
    made = cls->create(args);
  } else {
    if (isExactlyActor(parent)) {
      runtime::trace("Scene behavior " + name +
                     " failed to init because parent is actor.  Open and save the actor to resolve this error.");
      fallBack();
      return;
    }
    const Dynamic args[] = {Dynamic(0), Dynamic()};
    made = cls->create(args);
  }
  auto made_script = std::dynamic_pointer_cast<behavior::Script>(made);
  if (!made_script) {
    // A class of the data that is not a script class cannot take messages
    // or attributes: treated as one that is not registered.
    runtime::trace("Could not init Behavior: " + name + " with " + classname);
    fallBack();
    return;
  }
  script = made_script;
  script->wrapper = std::static_pointer_cast<Behavior>(weak_from_this().lock());
  initAttributes();
  if (ignoreInit) return;
  // Held: init may drop this behaviour's script (its owner destroyed).
  const behavior::ScriptPtr running = script;
  try {
    running->init();
    running->scriptInit = true;
  } catch (const runtime::Error& e) {
    if (!e.isText()) throw;
    runtime::trace("Error in when created for behavior: " + name + "\n" + e.value().toString());
  }
}

void Behavior::initAttributes() {
  if (!script || !attributes.isStringMap()) return;
  const behavior::ScriptPtr target = script;
  const bool actorScript = dynamic_cast<behavior::ActorScript*>(target.get()) != nullptr;
  // A copy of the list: a field's setter may run script code.
  std::vector<std::shared_ptr<Attribute>> list;
  for (const auto& [key, a] : attributes.asStringMap().items)
    if (a.isObject())
      if (auto attribute = std::dynamic_pointer_cast<Attribute>(a.asObject())) list.push_back(attribute);
  models::ActorEngine* seam = models::ActorEngine::current();
  for (const auto& attribute : list) {
    try {
      if (attribute->hidden) continue;
      const std::string& t = attribute->type;
      if (t == "actor" && attribute->fieldName == "actor" && actorScript) continue;
      const std::string internal = target->toInternalName(attribute->fieldName);
      if (t == "joint") continue;  // joints are kept by identifier; the script asks for them
      Dynamic assigned;
      if (t == "actor") {
        const Dynamic real = attribute->getRealValue();
        if (attribute->value.isString() && attribute->value.asString() == "thisactor") {
          assigned = real;
        } else if (const auto id = identifierIn(real); id && seam) {
          assigned = Dynamic(seam->getActor(*id));
        }
      } else if (t == "region") {
        if (const auto id = identifierIn(attribute->getRealValue()); id && seam)
          assigned = Dynamic(seam->getRegion(*id));
      } else if (t == "actorgroup") {
        if (const auto id = identifierIn(attribute->getRealValue()); id && seam)
          assigned = Dynamic(seam->getGroup(*id, nullptr));
      } else if (t == "list") {
        assigned = copyOfList(attribute->getRealValue());
      } else if (t == "map") {
        assigned = copyOfMap(attribute->getRealValue());
      } else {
        assigned = attribute->getRealValue();
      }
      target->setField(internal, assigned);
    } catch (const runtime::Error& e) {
      if (!e.isText()) throw;
      runtime::trace("Could not init attribute: " + attribute->fieldName + " - " + e.value().toString());
    }
  }
}

HELIX_DEFINE_CLASS(Behavior, "com.quorvel.behavior.Behavior", runtime::Object) {
  c.field("parent", &Behavior::parent)
      .property(
          "engine", [](Behavior& b) { return Dynamic(b.engine.lock()); },
          [](Behavior& b, const Dynamic& v) { b.engine = engineFrom(v); })
      .field("enabled", &Behavior::enabled)
      .field("drawable", &Behavior::drawable)
      .field("isEvent", &Behavior::isEvent)
      .field("ID", &Behavior::ID)
      .field("name", &Behavior::name)
      .field("type", &Behavior::type)
      .field("classname", &Behavior::classname)
      // A class is not a value scripts hold: by name it reads as its dotted name.
      .property(
          "cls", [](Behavior& b) { return b.cls ? Dynamic(b.cls->name()) : Dynamic(); },
          [](Behavior& b, const Dynamic& v) { b.cls = v.isNull() ? nullptr : runtime::findClass(v.toString()); })
      .field("script", &Behavior::script)
      .field("attributes", &Behavior::attributes)
      .method("initScript", &Behavior::initScript)
      .method("initAttributes", &Behavior::initAttributes)
      .factory([](runtime::Args a) -> runtime::ObjectPtr {
        using runtime::argAt;
        return std::make_shared<Behavior>(argAt<Dynamic>(a, 0), engineFrom(argAt<Dynamic>(a, 1)), argAt<int32_t>(a, 2),
                                          argAt<std::string>(a, 3), argAt<std::string>(a, 4), argAt<bool>(a, 5),
                                          argAt<bool>(a, 6), argAt<Dynamic>(a, 7), argAt<std::string>(a, 8),
                                          argAt<bool>(a, 9));
      });
}

}  // namespace quorvel::models::behaviors
