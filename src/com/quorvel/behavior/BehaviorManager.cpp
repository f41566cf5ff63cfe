#include "com/quorvel/behavior/BehaviorManager.h"

#include "com/quorvel/behavior/Script.h"
#include "runtime/CheckedValue.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::behavior {

using runtime::Dynamic;

namespace {

void warnMissing(const std::string& behaviorName) {
  runtime::trace("Warning: Behavior does not exist - " + behaviorName);
}

// Message arguments by name arrive as an array; anything else is none.
runtime::Args argsOf(const Dynamic& args) {
  if (!args.isArray()) return {};
  const auto& items = args.asArray().items;
  return runtime::Args(items.data(), items.size());
}

using BehaviorPtr = std::shared_ptr<models::behaviors::Behavior>;

// The tables are not written once the manager is destroyed:
// its owner is gone.
void refuseOnceDestroyed(const BehaviorManager& m, const char* field) {
  if (m.isDestroyed())
    runtime::throwText("Field " + std::string(field) + " of " + m.getClass().name() +
                       " cannot be written: the manager is destroyed");
}

}  // namespace

size_t BehaviorManager::count() const { return behaviors.isArray() ? behaviors.asArray().items.size() : 0; }

BehaviorPtr BehaviorManager::at(size_t i) const {
  return i < count() ? behaviors.asArray().items[i].as<models::behaviors::Behavior>() : nullptr;
}

void BehaviorManager::add(const BehaviorPtr& b) {
  if (!b) runtime::throwText("BehaviorManager.add: no behaviour given");
  if (destroyed) return;
  cache.asStringMap().items[b->name] = Dynamic(b);
  behaviors.asArray().items.emplace_back(b);
}

void BehaviorManager::initScripts() {
  // By index, the length read again each time: a script's init may add a
  // behaviour (which then starts too) or destroy the owner.
  for (size_t i = 0; !destroyed && i < count(); ++i)
    if (const BehaviorPtr b = at(i)) b->initScript(!b->enabled);
}

BehaviorPtr BehaviorManager::find(const std::string& name) const {
  if (!cache.isStringMap()) return nullptr;
  const auto& items = cache.asStringMap().items;
  auto found = items.find(name);
  return found == items.end() ? nullptr : found->second.as<models::behaviors::Behavior>();
}

bool BehaviorManager::hasBehavior(const std::string& name) const { return find(name) != nullptr; }

bool BehaviorManager::isBehaviorEnabled(const std::string& name) const {
  auto b = find(name);
  return b && b->enabled;
}

void BehaviorManager::enableBehavior(const std::string& name) {
  const auto b = find(name);
  if (!b) return;
  if (const ScriptPtr script = b->script; script && !script->scriptInit) {
    try {
      script->init();
      script->scriptInit = true;
    } catch (const runtime::Error& e) {
      if (!e.isText()) throw;
      runtime::trace("Error in when created for behavior: " + name);
      runtime::trace(e.value());
    }
  }
  b->enabled = true;
}

void BehaviorManager::disableBehavior(const std::string& name) {
  if (auto b = find(name)) b->enabled = false;
}

void BehaviorManager::enableAll() {
  for (const BehaviorPtr& b : list()) b->enabled = true;
}

Dynamic BehaviorManager::getAttribute(const std::string& behaviorName, const std::string& attributeName) const {
  const auto b = find(behaviorName);
  if (!b || !b->script) {
    warnMissing(behaviorName);
    return {};
  }
  const ScriptPtr script = b->script;
  return script->getField(script->toInternalName(attributeName));
}

void BehaviorManager::setAttribute(const std::string& behaviorName, const std::string& attributeName,
                                   const Dynamic& value) {
  const auto b = find(behaviorName);
  if (!b || !b->script) {
    warnMissing(behaviorName);
    return;
  }
  const ScriptPtr script = b->script;
  // Scripts cannot grow members: a name the script does not have (or a
  // value its field cannot take) is traced, and the listeners still hear
  // of the change, as they would of a member the write had added.
  try {
    script->setField(attributeName, value);
  } catch (const runtime::Error& e) {
    if (!e.isText()) throw;
    runtime::trace(e.value());
  }
  script->propertyChanged(attributeName, value);
}

Dynamic BehaviorManager::send(models::behaviors::Behavior& b, const std::string& message, runtime::Args args,
                              bool& took) {
  took = false;
  // Held for the whole message: a handler may destroy the owner, which
  // drops the behaviour's script.
  const ScriptPtr script = b.script;
  if (!script) return {};
  try {
    const Dynamic member = script->getField(message);
    if (!member.isNull()) {
      Dynamic result = member.call(args);
      took = true;
      return result;
    }
  } catch (const runtime::Error& e) {
    if (!e.isText()) throw;
  }
  script->forwardMessage(message);
  return {};
}

Dynamic BehaviorManager::call(const std::string& message, runtime::Args args) {
  if (destroyed) return {};
  Dynamic answer;
  // The count once: behaviours added by a handler wait for the next message.
  // The array is read again at every step, and a handler that destroyed the
  // manager ends the walk.
  const size_t reached = count();
  for (size_t i = 0; i < reached && !destroyed && i < count(); ++i) {
    const BehaviorPtr b = at(i);
    if (!b || !b->enabled || !b->script) continue;
    bool took = false;
    Dynamic result = send(*b, message, args, took);
    if (took) answer = std::move(result);
  }
  return answer;
}

Dynamic BehaviorManager::call2(const std::string& behaviorName, const std::string& message, runtime::Args args) {
  const auto b = find(behaviorName);
  if (!b || !b->enabled || !b->script) return {};
  bool took = false;
  Dynamic result = send(*b, message, args, took);
  return took ? result : Dynamic();
}

void BehaviorManager::destroy() {
  destroyed = true;
  // Moved out first: a script freed here may run code that reads the
  // manager, which must already look destroyed.
  std::vector<BehaviorPtr> held = list();
  if (cache.isStringMap())
    for (const auto& [name, entry] : cache.asStringMap().items)
      if (auto b = entry.as<models::behaviors::Behavior>()) held.push_back(b);
  behaviors = Dynamic();
  cache = Dynamic();
  for (auto& b : held) b->script = nullptr;
}

std::vector<BehaviorPtr> BehaviorManager::list() const {
  std::vector<BehaviorPtr> out;
  for (size_t i = 0; i < count(); ++i)
    if (BehaviorPtr b = at(i)) out.push_back(std::move(b));
  return out;
}

std::vector<runtime::ObjectPtr> BehaviorManager::scripts() const {
  std::vector<runtime::ObjectPtr> out;
  for (const BehaviorPtr& b : list())
    if (b->script) out.push_back(b->script);
  return out;
}

HELIX_DEFINE_CLASS(BehaviorManager, "com.quorvel.behavior.BehaviorManager", runtime::Object) {
  c.constructor<>()
      .property(
          "behaviors", [](BehaviorManager& m) { return m.behaviors; },
          [](BehaviorManager& m, const Dynamic& v) {
            refuseOnceDestroyed(m, "behaviors");
            runtime::checkedList<BehaviorPtr>(m.getClass(), "behaviors", v, runtime::Nulls::refused,
                                              [](BehaviorPtr) {});
            m.behaviors = v;
          })
      .property(
          "cache", [](BehaviorManager& m) { return m.cache; },
          [](BehaviorManager& m, const Dynamic& v) {
            refuseOnceDestroyed(m, "cache");
            if (!v.isStringMap()) runtime::throwWrongValue(m.getClass(), "cache", "a StringMap", v);
            for (const auto& [name, entry] : v.asStringMap().items)
              runtime::checkedValue<BehaviorPtr>(m.getClass(), "cache", entry);
            m.cache = v;
          })
      .method("add", &BehaviorManager::add)
      .method("initScripts", &BehaviorManager::initScripts)
      .method("hasBehavior", &BehaviorManager::hasBehavior)
      .method("isBehaviorEnabled", &BehaviorManager::isBehaviorEnabled)
      .method("enableBehavior", &BehaviorManager::enableBehavior)
      .method("disableBehavior", &BehaviorManager::disableBehavior)
      .method("enableAll", &BehaviorManager::enableAll)
      .method("getAttribute", &BehaviorManager::getAttribute)
      .method("setAttribute", &BehaviorManager::setAttribute)
      .rawMethod("call",
                 [](BehaviorManager& m, runtime::Args a) {
                   const Dynamic args = runtime::argAt<Dynamic>(a, 1);
                   return m.call(runtime::argAt<std::string>(a, 0), argsOf(args));
                 })
      .rawMethod("call2",
                 [](BehaviorManager& m, runtime::Args a) {
                   const Dynamic args = runtime::argAt<Dynamic>(a, 2);
                   return m.call2(runtime::argAt<std::string>(a, 0), runtime::argAt<std::string>(a, 1), argsOf(args));
                 })
      .method("destroy", &BehaviorManager::destroy);
}

}  // namespace quorvel::behavior

namespace quorvel::models::behaviors {

std::shared_ptr<AttachedBehaviors> makeAttachedBehaviors() { return std::make_shared<behavior::BehaviorManager>(); }

}  // namespace quorvel::models::behaviors
