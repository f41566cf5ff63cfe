// Class: what reflection knows of a class — its dotted name, its parent, a
// factory from an argument array, and its fields, methods, static fields and
// static methods by name — and the registry that finds classes by name.
//
// Instance members are looked up through the parent chain; static members
// belong to their own class only, as in the scripts' language.
//
// Depends on: Dynamic, Error. Does not: convert C++ types (ClassBuilder does).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Dynamic.h"

namespace runtime {

class Object;

class Class {
 public:
  using Getter = std::function<Dynamic(Object&)>;
  using Setter = std::function<void(Object&, const Dynamic&)>;
  using Method = std::function<Dynamic(Object&, Args)>;
  using StaticGetter = std::function<Dynamic()>;
  using StaticSetter = std::function<void(const Dynamic&)>;
  using StaticMethod = std::function<Dynamic(Args)>;
  using Factory = std::function<ObjectPtr(Args)>;

  struct Field {
    Getter get;
    Setter set;  // empty for a read-only field
  };
  struct StaticField {
    StaticGetter get;
    StaticSetter set;
  };

  // `describe` fills in the members; it runs once, inside the constructor.
  Class(std::string name, const Class* parent, const std::function<void(Class&)>& describe = {});
  Class(const Class&) = delete;
  Class& operator=(const Class&) = delete;

  const std::string& name() const { return name_; }
  const Class* parent() const { return parent_; }
  bool isSubclassOf(const Class& other) const;

  const Field* findField(std::string_view name) const;
  const Method* findMethod(std::string_view name) const;
  const StaticField* findStaticField(std::string_view name) const;
  const StaticMethod* findStaticMethod(std::string_view name) const;
  // Instance field names of this class and its parents, parents first.
  std::vector<std::string> fieldNames() const;

  bool canCreate() const { return static_cast<bool>(factory_); }
  // A new instance; a text error when the class has no factory.
  ObjectPtr create(Args args) const;

  // Static members by name: reading an unknown name gives null; writing or
  // calling one is a text error.
  Dynamic getStatic(std::string_view name) const;
  void setStatic(std::string_view name, const Dynamic& value) const;
  Dynamic callStatic(std::string_view name, Args args) const;

  // Used by ClassBuilder.
  void addField(std::string name, Field field);
  void addMethod(std::string name, Method method) { methods_[std::move(name)] = std::move(method); }
  void addStaticField(std::string name, StaticField field) { staticFields_[std::move(name)] = std::move(field); }
  void addStaticMethod(std::string name, StaticMethod method) { staticMethods_[std::move(name)] = std::move(method); }
  void setFactory(Factory factory) { factory_ = std::move(factory); }

 private:
  std::string name_;
  const Class* parent_;
  Factory factory_;
  std::map<std::string, Field, std::less<>> fields_;
  std::map<std::string, Method, std::less<>> methods_;
  std::map<std::string, StaticField, std::less<>> staticFields_;
  std::map<std::string, StaticMethod, std::less<>> staticMethods_;
  std::vector<std::string> fieldOrder_;
};

// The registry of classes by dotted name, filled by the layers' start-up.
void registerClass(Class& cls);
template <class... T>
void registerClasses() {
  (registerClass(T::staticClass()), ...);
}
// The class of that name, or null.
const Class* findClass(std::string_view name);
// A new instance of the named class; a text error "Class not found: <name>"
// when no class has that name.
ObjectPtr createInstance(std::string_view name, Args args = {});
// Forgets every registration (tests).
void clearClassRegistry();

}  // namespace runtime
