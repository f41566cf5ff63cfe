/*
 * Runs the part of a game script that does not touch the engine: wrapping its function values,
 * keeping and calling its property-change listeners, and describing the script classes to the
 * runtime by name. A listener enters through addPropertyChangeListener, which wraps it with
 * ownBody and files it under one or two keys; propertyChanged later walks the list of the key that
 * changed. The listener lists, equalityPairs and the count of running bodies are the shared state,
 * and listeners may alter the lists while a walk is under way. The actor variant passes its
 * operations on to its actor and does nothing when it has none.
 */
#include "com/quorvel/behavior/Script.h"

#include "com/quorvel/behavior/ActorScript.h"
#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/behavior/SceneScript.h"
#include "com/quorvel/models/Region.h"
#include "com/quorvel/models/Terrain.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "com/quorvel/physics/B2World.h"
#include "kit/geom/Point.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::behavior {

using runtime::Dynamic;

// These three objects are shared by all scripts, so a value written into one stays there until the
// next write.
std::shared_ptr<kit::Point> Script::dummyVec = std::make_shared<kit::Point>(0, 0);
std::shared_ptr<kit::Rectangle> Script::dummyRect = std::make_shared<kit::Rectangle>(0, 0, 1, 1);
std::shared_ptr<kit::Point> Script::dummyPoint = std::make_shared<kit::Point>(0, 0);

// equalityPairs starts as an object map, and the first listener added under two keys replaces it
// with an array. Until then pairIndex finds nothing in it and returns -1.
Script::Script()
    : propertyChangeListeners(Dynamic::stringMap()),
      equalityPairs(Dynamic::objectMap()),
      nameMap(Dynamic::stringMap()) {}

Script::~Script() = default;

// Empty here, so a message that matches no operation is dropped silently unless a derived script
// overrides this.
void Script::forwardMessage(const std::string&) {}

void Script::init() {}

// An expired wrapper counts as enabled too, since only a live behaviour can say otherwise.
bool Script::behaviorEnabled() const {
  const auto owner = wrapper.lock();
  return !owner || owner->enabled;
}

const Dynamic& Script::ownBody(const Dynamic& f, WhenDisabled whenDisabled) {
  if (!f.isFunction()) return f;
  runtime::DynFunction& fn = f.asFunction();
  // Once: wrapping again could replace the callable while it runs (a body
  // that hands itself over again).
  if (fn.wrappedFor == this) return f;
  // Weak, because the script's own lists hold the function: a strong reference in it would form a
  // cycle and keep the script alive.
  const std::weak_ptr<runtime::Object> self = weak_from_this();
  // A script nobody holds cannot be reached from its bodies.
  if (self.expired()) return f;
  // Decided once, at wrapping time. A listener added by init sees a count of 0 and is tested on
  // each call; a task that this listener schedules while it runs sees 1 and is never tested.
  const bool tested = whenDisabled == WhenDisabled::skip && bodiesRunning_ == 0;
  fn.call = [self, tested, body = fn.call](runtime::Args args) -> Dynamic {
    // Held for the call: a body may drop its own script (its actor dies).
    const auto held = std::static_pointer_cast<Script>(self.lock());
    if (!held) return tested ? Dynamic() : body(args);
    if (tested && !held->behaviorEnabled()) return Dynamic();
    // The destructor lowers the count even when the body throws; otherwise later functions would
    // be wrapped untested. It is declared after held, so it is destroyed first, while the script
    // that owns the counter still exists.
    struct Running {
      int& count;
      explicit Running(int& c) : count(c) { ++count; }
      ~Running() { --count; }
    } running(held->bodiesRunning_);
    return body(args);
  };
  fn.wrappedFor = this;
  return f;
}

// An unknown name, or an entry that is not a string, comes back unchanged, so callers may also
// pass a field name directly.
std::string Script::toInternalName(const std::string& displayName) const {
  if (!nameMap.isStringMap()) return displayName;
  const auto& items = nameMap.asStringMap().items;
  auto found = items.find(displayName);
  if (found == items.end() || !found->second.isString()) return displayName;
  return found->second.asString();
}

namespace {

// The list stored under the key, made empty first when there is none.
Dynamic propertyListUnder(Dynamic& lists, const std::string& key) {
  // Scripts can overwrite this field by name, so anything that is not a map is replaced before
  // use.
  if (!lists.isStringMap()) lists = Dynamic::stringMap();
  auto& items = lists.asStringMap().items;
  auto found = items.find(key);
  if (found != items.end() && found->second.isArray()) return found->second;
  Dynamic made = Dynamic::array();
  items[key] = made;
  return made;
}

// Takes out one occurrence only; a listener added twice to the list stays there once.
void removeFirst(const Dynamic& list, const Dynamic& f) {
  if (!list.isArray()) return;
  auto& items = list.asArray().items;
  const int at = runtime::indexOf(items, f);
  if (at >= 0) items.erase(items.begin() + at);
}

int pairIndex(const Dynamic& pairs, const Dynamic& f) {
  if (!pairs.isArray()) return -1;
  const auto& items = pairs.asArray().items;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].isArray() && !items[i].asArray().items.empty() && items[i].asArray().items[0] == f)
      return static_cast<int>(i);
  return -1;
}

}  // namespace

Dynamic Script::equalityPairOf(const Dynamic& listener) const {
  const int at = pairIndex(equalityPairs, listener);
  return at < 0 ? Dynamic() : equalityPairs.asArray().items[at];
}

// With keys "x" and "y", f is appended to both lists and equalityPairs gets [f, [x list, y list]].
// With a null key2 only the first list is touched and no pair is recorded.
void Script::addPropertyChangeListener(const std::string& key, const Dynamic& key2, const Dynamic& listener) {
  ownBody(listener);
  const Dynamic first = propertyListUnder(propertyChangeListeners, key);
  Dynamic second;
  if (!key2.isNull())
    second = propertyListUnder(propertyChangeListeners, key2.isString() ? key2.asString() : key2.toString());
  first.asArray().items.push_back(listener);
  if (!second.isNull()) {
    second.asArray().items.push_back(listener);
    if (!equalityPairs.isArray()) equalityPairs = Dynamic::array();
    Dynamic entry = Dynamic::array({listener, Dynamic::array({first, second})});
    // A listener has at most one entry here: adding it again under two keys overwrites the entry
    // with the newest two lists.
    const int at = pairIndex(equalityPairs, listener);
    if (at >= 0)
      equalityPairs.asArray().items[at] = entry;
    else
      equalityPairs.asArray().items.push_back(entry);
  }
  if (auto* own = ownActor()) {
    own->registerListener(first, listener);
    if (!second.isNull()) own->registerListener(second, listener);
  }
  // propertyChanged returns at once until this is set, and clearListeners does not reset it.
  checkProperties = true;
}

// A text error from a listener is traced and the walk goes on; any other exception ends the walk
// and reaches the caller.
void Script::propertyChanged(const std::string& key, const Dynamic& value) {
  if (!checkProperties || !propertyChangeListeners.isStringMap()) return;
  const auto& lists = propertyChangeListeners.asStringMap().items;
  auto found = lists.find(key);
  if (found == lists.end() || !found->second.isArray()) return;
  // Held here: a listener may clear the script's map while the walk runs.
  const Dynamic listeners = found->second;
  const auto items = listeners.arrayPtr();
  // The list itself is the second argument, which lets a listener remove itself from it.
  const std::vector<Dynamic> args{value, listeners};
  // The size is read again on each pass, so a listener appended to this list during the walk is
  // also called.
  for (int r = 0; r < static_cast<int>(items->items.size()); ++r) {
    const Dynamic f = items->items[r];
    // After the call, however it ended: a listener that removed itself and
    // then threw must not make the walk skip the next one, nor leave itself
    // behind in the other list of its pair.
    auto settle = [&] {
      if (runtime::indexOf(items->items, f) >= 0) return;
      // In [A, B, C], when A at index 0 removes itself, B moves to 0; r drops to -1 and the loop's
      // increment brings it back to 0, so B is called next.
      --r;
      const int at = pairIndex(equalityPairs, f);
      if (at < 0) return;
      // Copied out first, because the erase below destroys the slot it came from.
      const Dynamic entry = equalityPairs.asArray().items[at];
      equalityPairs.asArray().items.erase(equalityPairs.asArray().items.begin() + at);
      const auto& pair = entry.asArray().items;
      // Scripts can write equalityPairs by name, so the entry's shape is checked before its lists
      // are used.
      if (pair.size() < 2 || !pair[1].isArray()) return;
      for (const auto& list : pair[1].asArray().items)
        if (list != listeners) removeFirst(list, f);
    };
    try {
      f.call(args);
    } catch (const runtime::Error& e) {
      settle();
      if (!e.isText()) throw;
      runtime::trace(Dynamic(ownerClassName() + ": property listener of \"" + key + "\": " + e.value().toString()));
      continue;
    } catch (...) {
      settle();
      throw;
    }
    settle();
  }
}

// Installs a new map instead of emptying the lists, so a walk already running finishes over the
// list it holds.
void Script::clearListeners() { propertyChangeListeners = Dynamic::stringMap(); }

std::string Script::ownerClassName() const {
  if (auto owner = wrapper.lock()) return owner->classname;
  return getClass().name();
}

// Assigns in place, so the static fields registered below keep pointing at live storage. The last
// created objects are released and imageApiAutoscale returns to true.
void Script::resetStatics() {
  // The scratch geometry stays.
  s = ScriptStatics{};
}

HELIX_DEFINE_CLASS(Script, "com.quorvel.behavior.Script", runtime::Object) {
  c.factory([](runtime::Args) -> runtime::ObjectPtr { return std::make_shared<Script>(); })
      .property(
          "wrapper", [](Script& x) { return Dynamic(std::static_pointer_cast<runtime::Object>(x.wrapper.lock())); },
          [](Script& x, const Dynamic& v) {
            // A value that is not a behaviour clears the link, after which the script counts as
            // enabled.
            x.wrapper = v.isObject() ? std::dynamic_pointer_cast<models::behaviors::Behavior>(v.asObject()) : nullptr;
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
  api::describeScriptApi(c);
}

HELIX_DEFINE_CLASS(SceneScript, "com.quorvel.behavior.SceneScript", Script) {
  c.factory([](runtime::Args) -> runtime::ObjectPtr { return std::make_shared<SceneScript>(); });
}

ActorScript::ActorScript(std::shared_ptr<models::Actor> actor) : actor(std::move(actor)) {}

void ActorScript::disableThisBehavior() {
  auto owner = wrapper.lock();
  if (owner && actor) actor->disableBehavior(owner->name);
}

Dynamic ActorScript::getValue(const std::string& behaviorName, const std::string& attributeName) {
  return actor ? actor->getValue(behaviorName, attributeName) : Dynamic();
}

void ActorScript::setValue(const std::string& behaviorName, const std::string& attributeName, const Dynamic& value) {
  if (actor) actor->setValue(behaviorName, attributeName, value);
}

// Arguments that are not an array are passed on as null.
Dynamic ActorScript::shout(const std::string& message, const Dynamic& args) {
  if (!actor) return {};
  return actor->shout(message, args.isArray() ? args : Dynamic());
}

// The factory takes its first argument as the actor; when it is absent or of another kind, the
// script is still made, with a null actor.
HELIX_DEFINE_CLASS(ActorScript, "com.quorvel.behavior.ActorScript", Script) {
  c.factory([](runtime::Args args) -> runtime::ObjectPtr {
     const Dynamic a = args.empty() ? Dynamic() : args[0];
     return std::make_shared<ActorScript>(a.isObject() ? std::dynamic_pointer_cast<models::Actor>(a.asObject())
                                                       : nullptr);
   })
      .ownFieldsFirst()
      .field("actor", &ActorScript::actor)
      .method("getValue", &ActorScript::getValue)
      .method("setValue", &ActorScript::setValue)
      .method("shout", &ActorScript::shout);
}

}  // namespace quorvel::behavior
