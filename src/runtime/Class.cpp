/*
 * Holds the member tables that reflection reads by name, and the registry that maps dotted names
 * to classes. A class fills its tables through the describe callback while it is constructed;
 * lookups then return pointers into those tables, or null when the name is absent. Instance
 * lookups climb the parent chain, static ones stay in the class itself. Creation by name goes
 * through the registry to the factory the class was given.
 */
#include "runtime/Class.h"

#include <unordered_map>

#include "runtime/Error.h"
#include "runtime/Object.h"
#include "runtime/RegisteredClasses.h"

namespace runtime {

Class::Class(std::string name, const Class* parent, Describe describe) : name_(std::move(name)), parent_(parent) {
  // Runs last, when the name and parent are set and the tables exist, so the callback can already
  // use them.
  if (describe) describe(*this);
}

void Class::addField(std::string name, Field field) {
  // The map sorts by name, so declaration order is kept apart. Adding a name again replaces its
  // accessors but keeps its first position.
  if (fields_.find(name) == fields_.end()) fieldOrder_.push_back(name);
  fields_[std::move(name)] = std::move(field);
}

bool Class::isSubclassOf(const Class& other) const {
  // Starts at the class itself, so a class counts as its own subclass; classes are compared by
  // address, not by name.
  for (const Class* c = this; c; c = c->parent_) {
    if (c == &other) return true;
  }
  return false;
}

const Class::Field* Class::findField(std::string_view name) const {
  // The nearest class wins, so a field declared again in a subclass hides the parent's.
  for (const Class* c = this; c; c = c->parent_) {
    auto it = c->fields_.find(name);
    if (it != c->fields_.end()) return &it->second;
  }
  return nullptr;
}

const Class::Method* Class::findMethod(std::string_view name) const {
  for (const Class* c = this; c; c = c->parent_) {
    auto it = c->methods_.find(name);
    if (it != c->methods_.end()) return &it->second;
  }
  return nullptr;
}

const Class::StaticField* Class::findStaticField(std::string_view name) const {
  auto it = staticFields_.find(name);
  return it == staticFields_.end() ? nullptr : &it->second;
}

const Class::StaticMethod* Class::findStaticMethod(std::string_view name) const {
  auto it = staticMethods_.find(name);
  return it == staticMethods_.end() ? nullptr : &it->second;
}

const std::string* Class::deprecation(std::string_view member) const {
  for (const Class* c = this; c; c = c->parent_) {
    auto it = c->deprecated_.find(member);
    if (it != c->deprecated_.end()) return &it->second;
  }
  return nullptr;
}

std::vector<std::string> Class::fieldNames() const {
  // With parent fields x, y and own field z the result is x, y, z, or z, x, y when own fields go
  // first. Each class in the chain applies its own setting to what it inherits.
  std::vector<std::string> inherited = parent_ ? parent_->fieldNames() : std::vector<std::string>{};
  std::vector<std::string> names;
  names.reserve(inherited.size() + fieldOrder_.size());
  if (!ownFieldsFirst_) names.insert(names.end(), inherited.begin(), inherited.end());
  names.insert(names.end(), fieldOrder_.begin(), fieldOrder_.end());
  if (ownFieldsFirst_) names.insert(names.end(), inherited.begin(), inherited.end());
  return names;
}

ObjectPtr Class::create(Args args) const {
  if (!factory_) throwText("Class " + name_ + " cannot be created by name");
  return factory_(args);
}

ObjectPtr Class::createEmpty() const {
  if (!emptyFactory_) throwText("Class " + name_ + " cannot be created empty");
  return emptyFactory_();
}

Dynamic Class::getStatic(std::string_view name) const {
  if (const auto* f = findStaticField(name)) return f->get();
  if (const auto* m = findStaticMethod(name)) {
    // The function value holds its own copy of the method, so it does not depend on the table
    // entry staying in place.
    auto method = *m;
    return Dynamic::function([method](Args args) { return method(args); });
  }
  return Dynamic();
}

void Class::setStatic(std::string_view name, const Dynamic& value) const {
  const auto* f = findStaticField(name);
  // A missing field and a read-only one, whose setter is empty, give the same error.
  if (!f || !f->set) throwText("No writable static field " + std::string(name) + " in " + name_);
  f->set(value);
}

Dynamic Class::callStatic(std::string_view name, Args args) const {
  if (const auto* m = findStaticMethod(name)) return (*m)(args);
  // A static field may hold a function, so its value is fetched and called when no method has the
  // name.
  if (const auto* f = findStaticField(name)) return f->get().call(args);
  throwNullFunction();
}

namespace {
std::unordered_map<std::string, Class*>& registry() {
  // Built on first use, so a class can register even while other globals are still being
  // initialised.
  static std::unordered_map<std::string, Class*> classes;
  return classes;
}
}  // namespace

// Stores the address without owning it, so the class must outlive its entry; a second class of the
// same name replaces the first.
void registerClass(Class& cls) { registry()[cls.name()] = &cls; }

const Class* findClass(std::string_view name) {
  auto it = registry().find(std::string(name));
  return it == registry().end() ? nullptr : it->second;
}

ObjectPtr createInstance(std::string_view name, Args args) {
  const Class* cls = findClass(name);
  if (!cls) throwText("Class not found: " + std::string(name));
  return cls->create(args);
}

ObjectPtr createEmptyInstance(std::string_view name) {
  const Class* cls = findClass(name);
  if (!cls) throwText("Class not found: " + std::string(name));
  return cls->createEmpty();
}

// Drops only the entries; the classes themselves live on and can be registered again.
void clearClassRegistry() { registry().clear(); }

std::vector<Class*> registeredClasses() {
  std::vector<Class*> classes;
  classes.reserve(registry().size());
  // The hash map gives no set order, so callers must not rely on one.
  for (const auto& [name, cls] : registry()) classes.push_back(cls);
  return classes;
}

}  // namespace runtime
