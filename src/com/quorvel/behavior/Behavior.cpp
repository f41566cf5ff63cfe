/*
 * Constructs behaviours and exposes them to the runtime by name. The engine argument decides the
 * path: with a live engine the constructor resolves the class name to a runtime class, without one
 * it stops after storing its arguments. Engines that arrive as untyped values, through the factory
 * or the property, first pass engineFrom, which checks their class and keeps only a weak
 * reference.
 */
#include "com/quorvel/behavior/Behavior.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::behavior {

using runtime::Dynamic;

// The body must write this->engine and this->classname, because the bare names mean the
// parameters, already moved from. A bare engine would be empty here, and every behaviour would
// skip its class lookup.
Behavior::Behavior(Dynamic parent, std::weak_ptr<runtime::Object> engine, int32_t ID, std::string name,
                   std::string classname, bool enabled, bool drawable, Dynamic attributes, std::string type,
                   bool isEvent)
    : parent(std::move(parent)),
      engine(std::move(engine)),
      enabled(enabled),
      drawable(drawable),
      isEvent(isEvent),
      ID(ID),
      name(std::move(name)),
      type(std::move(type)),
      classname(std::move(classname)),
      attributes(std::move(attributes)) {
  // Definitions never run a script, so only live behaviours look their class up.
  if (this->engine.expired()) return;
  try {
    cls = runtime::findClass(this->classname);
  } catch (const runtime::Error& e) {
    // Only text errors are absorbed, leaving a behaviour with a null cls; any other error leaves
    // the constructor, so no behaviour is made.
    if (!e.isText()) throw;
    runtime::trace("Could not load: " + this->classname);
    runtime::trace(e.value());
    cls = nullptr;
  }
}

namespace {

constexpr const char* ENGINE_CLASS = "com.quorvel.Engine";

// Climbs from the object's own class through its parents, so a subclass of the engine also passes.
// The pointer is dereferenced at once and must not be null.
bool isEngine(const runtime::ObjectPtr& o) {
  for (const runtime::Class* c = &o->getClass(); c; c = c->parent())
    if (c->name() == ENGINE_CLASS) return true;
  return false;
}

// Only an engine (or null) may be stored; anything else is the runtime's cast error.
std::weak_ptr<runtime::Object> engineFrom(const Dynamic& v) {
  // Null becomes an empty weak pointer, which the constructor takes as a definition.
  if (v.isNull()) return {};
  if (!v.isObject() || !isEngine(v.asObject())) runtime::throwBadCast();
  return v.asObject();
}

}  // namespace

// Writing classname or engine by name does not repeat the class lookup; cls changes only when it
// is written itself, and there a failed lookup reaches the caller.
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
      .factory([](runtime::Args a) -> runtime::ObjectPtr {
        using runtime::argAt;
        // Arguments are taken by position, 0 to 9. A factory is used so that argument 1 can go
        // through engineFrom, which rejects a wrong object before the behaviour exists.
        return std::make_shared<Behavior>(argAt<Dynamic>(a, 0), engineFrom(argAt<Dynamic>(a, 1)), argAt<int32_t>(a, 2),
                                          argAt<std::string>(a, 3), argAt<std::string>(a, 4), argAt<bool>(a, 5),
                                          argAt<bool>(a, 6), argAt<Dynamic>(a, 7), argAt<std::string>(a, 8),
                                          argAt<bool>(a, 9));
      });
}

}  // namespace quorvel::behavior
