// Class: what reflection knows of a class — its dotted name, its parent, a
// factory from an argument array, an empty creator (an instance on which
// no constructor of the class's own has run), and its fields, methods,
// static fields and static methods by name — and the registry that finds
// classes by name.
//
// Instance members are looked up through the parent chain; static members
// belong to their own class only, as in the scripts' language.
//
// Members are kept as Thunks: a plain function pointer and a small inline
// payload (the member pointer or the captures of a small lambda), so that
// listing a member instantiates one small calling function, not a
// std::function with its manager and type information.
//
// Depends on: Dynamic, Error. Does not: convert C++ types (ClassBuilder does).
#pragma once

#include <cstddef>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/Dynamic.h"

namespace runtime {

class Object;

template <class Signature>
class Thunk;

// A callable of a fixed signature held without allocating: a callable that
// is trivially copyable and fits the payload (a member pointer, a lambda
// capturing one or a few numbers) is stored in place; anything else is
// boxed on the heap and copied and destroyed through a second function
// pointer. Empty, it tests false.
template <class R, class... A>
class Thunk<R(A...)> {
 public:
  static constexpr size_t PAYLOAD = 2 * sizeof(void*);  // a member function pointer

  Thunk() = default;
  Thunk(std::nullptr_t) {}

  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, Thunk> && !std::is_same_v<D, std::nullptr_t> &&
                                     std::is_invocable_r_v<R, const D&, A...>>>
  Thunk(F&& f) {
    if constexpr (inPlace<D>()) {
      ::new (static_cast<void*>(payload_)) D(std::forward<F>(f));
      invoke_ = [](const void* p, A... a) -> R { return (*static_cast<const D*>(p))(std::forward<A>(a)...); };
    } else {
      D* boxed = new D(std::forward<F>(f));
      std::memcpy(payload_, &boxed, sizeof boxed);
      invoke_ = [](const void* p, A... a) -> R { return (*box<D>(p))(std::forward<A>(a)...); };
      manage_ = [](void* to, const void* from) {
        if (from) {
          D* copy = new D(*box<D>(from));
          std::memcpy(to, &copy, sizeof copy);
        } else {
          delete box<D>(to);
        }
      };
    }
  }

  Thunk(const Thunk& other) : invoke_(other.invoke_), manage_(other.manage_) { copyPayload(other); }
  Thunk(Thunk&& other) noexcept : invoke_(other.invoke_), manage_(other.manage_) {
    std::memcpy(payload_, other.payload_, PAYLOAD);
    other.invoke_ = nullptr;
    other.manage_ = nullptr;
  }
  Thunk& operator=(Thunk other) noexcept {
    swap(other);
    return *this;
  }
  ~Thunk() {
    if (manage_) manage_(payload_, nullptr);
  }

  R operator()(A... a) const { return invoke_(payload_, std::forward<A>(a)...); }
  explicit operator bool() const { return invoke_ != nullptr; }

 private:
  template <class D>
  static constexpr bool inPlace() {
    return sizeof(D) <= PAYLOAD && alignof(D) <= alignof(std::max_align_t) && std::is_trivially_copyable_v<D>;
  }
  template <class D>
  static D* box(const void* p) {
    D* boxed;
    std::memcpy(&boxed, p, sizeof boxed);
    return boxed;
  }
  void copyPayload(const Thunk& other) {
    if (manage_)
      manage_(payload_, other.payload_);
    else
      std::memcpy(payload_, other.payload_, PAYLOAD);
  }
  void swap(Thunk& other) noexcept {
    unsigned char held[PAYLOAD];
    std::memcpy(held, payload_, PAYLOAD);
    std::memcpy(payload_, other.payload_, PAYLOAD);
    std::memcpy(other.payload_, held, PAYLOAD);
    std::swap(invoke_, other.invoke_);
    std::swap(manage_, other.manage_);
  }

  R (*invoke_)(const void*, A...) = nullptr;
  void (*manage_)(void* to, const void* from) = nullptr;  // boxed callables only
  alignas(std::max_align_t) unsigned char payload_[PAYLOAD] = {};
};

class Class {
 public:
  using Getter = Thunk<Dynamic(Object&)>;
  using Setter = Thunk<void(Object&, const Dynamic&)>;
  using Method = Thunk<Dynamic(Object&, Args)>;
  using StaticGetter = Thunk<Dynamic()>;
  using StaticSetter = Thunk<void(const Dynamic&)>;
  using StaticMethod = Thunk<Dynamic(Args)>;
  using Factory = Thunk<ObjectPtr(Args)>;
  using EmptyFactory = Thunk<ObjectPtr()>;
  using Describe = void (*)(Class&);

  struct Field {
    Getter get;
    Setter set;  // empty for a read-only field
  };
  struct StaticField {
    StaticGetter get;
    StaticSetter set;
  };

  // `describe` fills in the members; it runs once, inside the constructor.
  Class(std::string name, const Class* parent, Describe describe = nullptr);
  Class(const Class&) = delete;
  Class& operator=(const Class&) = delete;

  const std::string& name() const { return name_; }
  const Class* parent() const { return parent_; }
  bool isSubclassOf(const Class& other) const;

  const Field* findField(std::string_view name) const;
  const Method* findMethod(std::string_view name) const;
  const StaticField* findStaticField(std::string_view name) const;
  const StaticMethod* findStaticMethod(std::string_view name) const;
  // Instance field names of this class and its parents, parents first
  // unless the class lists its own first.
  std::vector<std::string> fieldNames() const;
  // For classes whose scripts expect their own fields ahead of the
  // inherited ones.
  void listOwnFieldsFirst() { ownFieldsFirst_ = true; }

  // A member kept for old scripts carries the text that says what to use
  // instead; the registry reports it by the member's name (looked up
  // through the parents, like instance members), null when the member is
  // not deprecated.
  void markDeprecated(std::string member, std::string text) { deprecated_[std::move(member)] = std::move(text); }
  const std::string* deprecation(std::string_view member) const;

  bool canCreate() const { return static_cast<bool>(factory_); }
  // A new instance; a text error when the class has no factory.
  ObjectPtr create(Args args) const;
  // A new instance without construction: its references null, its values
  // unset (zero), for the runtime's generic making of empty objects; a text
  // error when the class has no empty creator.
  bool canCreateEmpty() const { return static_cast<bool>(emptyFactory_); }
  ObjectPtr createEmpty() const;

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
  void setEmptyFactory(EmptyFactory factory) { emptyFactory_ = std::move(factory); }

 private:
  std::string name_;
  const Class* parent_;
  Factory factory_;
  EmptyFactory emptyFactory_;
  std::map<std::string, Field, std::less<>> fields_;
  std::map<std::string, Method, std::less<>> methods_;
  std::map<std::string, StaticField, std::less<>> staticFields_;
  std::map<std::string, StaticMethod, std::less<>> staticMethods_;
  std::map<std::string, std::string, std::less<>> deprecated_;
  std::vector<std::string> fieldOrder_;
  bool ownFieldsFirst_ = false;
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
// A new empty instance (Class::createEmpty) of the named class; the same
// error when no class has that name.
ObjectPtr createEmptyInstance(std::string_view name);
// Forgets every registration (tests).
void clearClassRegistry();

}  // namespace runtime
