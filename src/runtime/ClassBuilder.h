// ClassBuilder<Self>: lists a class's members for reflection in a few words.
//
//   c.constructor<int, std::string>()        factory from an argument array
//    .emptyFactory([] { ... })               an instance without construction
//    .field("x", &Self::x)                     read and write by name
//    .readOnly("id", &Self::id)
//    .nonNullField("center", &Self::center)    a field that refuses null
//    .checkedField("root", &Self::root)        a write of the wrong kind
//                                              is a text error (CheckedValue.h)
//    .checkedProperty<T>("g", Nulls::refused, get, set)  the same, for a
//                                              setter that does more than store
//    .property("name", getter, setter)         computed, from lambdas on Self&
//    .readOnlyProperty("name", getter)         computed, never written
//    .method("moveBy", &Self::moveBy)          call by name
//    .staticField("SCALE", &Self::SCALE)       a class-wide variable
//    .staticProperty("TOP", [] { return 1; })  a computed class-wide value
//                                              (a setter may follow)
//    .staticMethod("get", &Self::get)
//    .rawStaticMethod("read", [](Args a) { ... })  against dynamic arguments
//    .deprecated("moveBy", "Use moveTo");     a member kept for old scripts
//
//   c.part(&Self::layers)                    the members of an object that
//    .method("getLayerById", &Layers::getLayerById)   Self holds as a field,
//    .field("layers", &Layers::layers);       registered on Self's class
//
// Arguments convert with Convert<T>; missing ones read as null (0 for
// numbers). Members of a base class may be listed with the base's pointers.
// Each member becomes a runtime::Thunk holding the member pointer or the
// lambda in place: no std::function is made per member.
#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "runtime/CheckedValue.h"
#include "runtime/Class.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Object.h"

namespace runtime {

// The object a script writes into the member `member` of `owner` when the
// member cannot do without one (the class uses it untested, or shows it):
// null is the text error "Field <member> of <class> cannot be null", a value
// of another class a "Bad Cast", as for any object member.
template <class T>
std::shared_ptr<T> requiredObject(const Object& owner, const char* member, const Dynamic& value) {
  auto object = Convert<std::shared_ptr<T>>::from(value);
  if (!object) throwText("Field " + std::string(member) + " of " + owner.getClass().name() + " cannot be null");
  return object;
}

template <class Self, class Part>
class PartBuilder;

template <class Self>
class ClassBuilder {
 public:
  explicit ClassBuilder(Class& cls) : cls_(cls) {}

  template <class... A>
  ClassBuilder& constructor() {
    cls_.setFactory([](Args args) -> ObjectPtr { return construct<A...>(args, std::index_sequence_for<A...>{}); });
    return *this;
  }

  ClassBuilder& factory(Class::Factory f) {
    cls_.setFactory(std::move(f));
    return *this;
  }

  ClassBuilder& emptyFactory(Class::EmptyFactory f) {
    cls_.setEmptyFactory(std::move(f));
    return *this;
  }

  ClassBuilder& ownFieldsFirst() {
    cls_.listOwnFieldsFirst();
    return *this;
  }

  // Marks the member of that name deprecated, with the text that says what
  // to use instead (Class::deprecation reports it).
  ClassBuilder& deprecated(std::string member, std::string text) {
    cls_.markDeprecated(std::move(member), std::move(text));
    return *this;
  }

  template <class T, class C>
  ClassBuilder& field(std::string name, T C::*member) {
    static_assert(std::is_base_of_v<C, Self>);
    cls_.addField(std::move(name),
                  {[member](Object& o) { return Convert<T>::to(static_cast<Self&>(o).*member); },
                   [member](Object& o, const Dynamic& v) { static_cast<Self&>(o).*member = Convert<T>::from(v); }});
    return *this;
  }

  // A field holding an object the class uses without testing for null (a
  // scratch matrix, a centre point): a write of null is refused with a text
  // error (see requiredObject) and the field keeps its object. `name` is a
  // literal: the setter keeps the pointer for its message.
  template <class T, class C>
  ClassBuilder& nonNullField(const char* name, std::shared_ptr<T> C::*member) {
    static_assert(std::is_base_of_v<C, Self>);
    cls_.addField(name, {[member](Object& o) { return Convert<std::shared_ptr<T>>::to(static_cast<Self&>(o).*member); },
                         [member, name](Object& o, const Dynamic& v) {
                           static_cast<Self&>(o).*member = requiredObject<T>(o, name, v);
                         }});
    return *this;
  }

  // A field whose writes are checked by kind (checkedValue): a value of
  // another class, or null where `nulls` refuses it, is a text error naming
  // the field and what it wants, and the field keeps its value. `name` is a
  // literal: the setter keeps the pointer for its message.
  template <class T, class C>
  ClassBuilder& checkedField(const char* name, T C::*member, Nulls nulls = Nulls::refused) {
    static_assert(std::is_base_of_v<C, Self>);
    cls_.addField(name, {[member](Object& o) { return Convert<T>::to(static_cast<Self&>(o).*member); },
                         [member, name, nulls](Object& o, const Dynamic& v) {
                           static_cast<Self&>(o).*member = checkedValue<T>(o.getClass(), name, v, nulls);
                         }});
    return *this;
  }

  // A computed field whose setter receives the value already checked as a
  // T: Get(Self&) -> value, Set(Self&, T). The setter refuses what the
  // moment forbids (a walk in progress) with its own text error.
  template <class T, class Get, class Set>
  ClassBuilder& checkedProperty(const char* name, Nulls nulls, Get get, Set set) {
    cls_.addField(name, {[get](Object& o) -> Dynamic { return Dynamic(get(static_cast<Self&>(o))); },
                         [set, name, nulls](Object& o, const Dynamic& v) {
                           set(static_cast<Self&>(o), checkedValue<T>(o.getClass(), name, v, nulls));
                         }});
    return *this;
  }

  template <class T, class C>
  ClassBuilder& readOnly(std::string name, T C::*member) {
    static_assert(std::is_base_of_v<C, Self>);
    cls_.addField(std::move(name), {[member](Object& o) { return Convert<T>::to(static_cast<Self&>(o).*member); }, {}});
    return *this;
  }

  // A computed field that scripts read and never write: Get(Self&) -> value.
  template <class Get>
  ClassBuilder& readOnlyProperty(std::string name, Get get) {
    cls_.addField(std::move(name), {[get](Object& o) -> Dynamic { return Dynamic(get(static_cast<Self&>(o))); }, {}});
    return *this;
  }

  template <class Get, class Set>
  ClassBuilder& property(std::string name, Get get, Set set) {
    cls_.addField(std::move(name), {[get](Object& o) -> Dynamic { return Dynamic(get(static_cast<Self&>(o))); },
                                    [set](Object& o, const Dynamic& v) { set(static_cast<Self&>(o), v); }});
    return *this;
  }

  template <class R, class C, class... A>
  ClassBuilder& method(std::string name, R (C::*fn)(A...)) {
    static_assert(std::is_base_of_v<C, Self>);
    cls_.addMethod(std::move(name), [fn](Object& o, Args args) {
      return invoke<R>([&](auto&&... a) -> R { return (static_cast<Self&>(o).*fn)(a...); }, args,
                       std::index_sequence_for<A...>{}, static_cast<std::tuple<A...>*>(nullptr));
    });
    return *this;
  }

  template <class R, class C, class... A>
  ClassBuilder& method(std::string name, R (C::*fn)(A...) const) {
    static_assert(std::is_base_of_v<C, Self>);
    cls_.addMethod(std::move(name), [fn](Object& o, Args args) {
      return invoke<R>([&](auto&&... a) -> R { return (static_cast<const Self&>(o).*fn)(a...); }, args,
                       std::index_sequence_for<A...>{}, static_cast<std::tuple<A...>*>(nullptr));
    });
    return *this;
  }

  // A method written directly against dynamic arguments: any callable on
  // (Self&, Args) whose result converts to Dynamic.
  template <class F>
  ClassBuilder& rawMethod(std::string name, F fn) {
    cls_.addMethod(std::move(name),
                   [fn = std::move(fn)](Object& o, Args args) -> Dynamic { return fn(static_cast<Self&>(o), args); });
    return *this;
  }

  template <class T>
  ClassBuilder& staticField(std::string name, T* variable) {
    cls_.addStaticField(std::move(name), {[variable]() { return Convert<T>::to(*variable); },
                                          [variable](const Dynamic& v) { *variable = Convert<T>::from(v); }});
    return *this;
  }

  // A read-only class-wide value computed on each read.
  template <class Get>
  ClassBuilder& staticProperty(std::string name, Get get) {
    cls_.addStaticField(std::move(name), {[get]() -> Dynamic { return Dynamic(get()); }, {}});
    return *this;
  }

  // A computed class-wide value with a setter.
  template <class Get, class Set>
  ClassBuilder& staticProperty(std::string name, Get get, Set set) {
    cls_.addStaticField(std::move(name),
                        {[get]() -> Dynamic { return Dynamic(get()); }, [set](const Dynamic& v) { set(v); }});
    return *this;
  }

  // A static method written directly against dynamic arguments: any
  // callable on (Args) whose result converts to Dynamic.
  template <class F>
  ClassBuilder& rawStaticMethod(std::string name, F fn) {
    cls_.addStaticMethod(std::move(name), [fn = std::move(fn)](Args args) -> Dynamic { return fn(args); });
    return *this;
  }

  template <class R, class... A>
  ClassBuilder& staticMethod(std::string name, R (*fn)(A...)) {
    cls_.addStaticMethod(std::move(name), [fn](Args args) {
      return invoke<R>([&](auto&&... a) -> R { return fn(a...); }, args, std::index_sequence_for<A...>{},
                       static_cast<std::tuple<A...>*>(nullptr));
    });
    return *this;
  }

  // The members of the object a field of Self holds (a part of Self's
  // state), registered under their own names on Self's class as if they
  // were Self's: scripts see no difference.
  template <class Part, class C>
  PartBuilder<Self, Part> part(Part C::*member) {
    static_assert(std::is_base_of_v<C, Self>);
    return PartBuilder<Self, Part>(cls_, member);
  }

 private:
  template <class S, class P>
  friend class PartBuilder;

  template <class... A, size_t... I>
  static ObjectPtr construct([[maybe_unused]] Args args, std::index_sequence<I...>) {
    return std::make_shared<Self>(argAt<A>(args, I)...);
  }

  template <class R, class F, size_t... I, class... A>
  static Dynamic invoke(F&& f, [[maybe_unused]] Args args, std::index_sequence<I...>, std::tuple<A...>*) {
    if constexpr (std::is_void_v<R>) {
      f(argAt<A>(args, I)...);
      return Dynamic();
    } else {
      return Convert<Bare<R>>::to(f(argAt<A>(args, I)...));
    }
  }

  Class& cls_;
};

// What ClassBuilder::part gives: the same listing forms for one part. Each
// thunk reaches the part through the member pointer and then the part's
// own member; like ClassBuilder's, no std::function is made per member.
template <class Self, class Part>
class PartBuilder {
 public:
  PartBuilder(Class& cls, Part Self::*part) : cls_(cls), part_(part) {}

  PartBuilder& deprecated(std::string member, std::string text) {
    cls_.markDeprecated(std::move(member), std::move(text));
    return *this;
  }

  template <class T, class C>
  PartBuilder& field(std::string name, T C::*member) {
    static_assert(std::is_base_of_v<C, Part>);
    cls_.addField(std::move(name),
                  {[p = part_, member](Object& o) { return Convert<T>::to(self(o, p).*member); },
                   [p = part_, member](Object& o, const Dynamic& v) { self(o, p).*member = Convert<T>::from(v); }});
    return *this;
  }

  template <class T, class C>
  PartBuilder& readOnly(std::string name, T C::*member) {
    static_assert(std::is_base_of_v<C, Part>);
    cls_.addField(std::move(name), {[p = part_, member](Object& o) { return Convert<T>::to(self(o, p).*member); }, {}});
    return *this;
  }

  // As ClassBuilder::checkedProperty, on the part: Set(Part&, T).
  template <class T, class Get, class Set>
  PartBuilder& checkedProperty(const char* name, Nulls nulls, Get get, Set set) {
    cls_.addField(name, {[p = part_, get](Object& o) -> Dynamic { return Dynamic(get(self(o, p))); },
                         [p = part_, set, name, nulls](Object& o, const Dynamic& v) {
                           set(self(o, p), checkedValue<T>(o.getClass(), name, v, nulls));
                         }});
    return *this;
  }

  // get and set work on the part: Get(Part&), Set(Part&, const Dynamic&).
  template <class Get, class Set>
  PartBuilder& property(std::string name, Get get, Set set) {
    cls_.addField(std::move(name), {[p = part_, get](Object& o) -> Dynamic { return Dynamic(get(self(o, p))); },
                                    [p = part_, set](Object& o, const Dynamic& v) { set(self(o, p), v); }});
    return *this;
  }

  template <class R, class C, class... A>
  PartBuilder& method(std::string name, R (C::*fn)(A...)) {
    static_assert(std::is_base_of_v<C, Part>);
    cls_.addMethod(std::move(name), [p = part_, fn](Object& o, Args args) {
      return ClassBuilder<Self>::template invoke<R>([&](auto&&... a) -> R { return (self(o, p).*fn)(a...); }, args,
                                                    std::index_sequence_for<A...>{},
                                                    static_cast<std::tuple<A...>*>(nullptr));
    });
    return *this;
  }

  template <class R, class C, class... A>
  PartBuilder& method(std::string name, R (C::*fn)(A...) const) {
    static_assert(std::is_base_of_v<C, Part>);
    cls_.addMethod(std::move(name), [p = part_, fn](Object& o, Args args) {
      return ClassBuilder<Self>::template invoke<R>(
          [&](auto&&... a) -> R { return (static_cast<const Part&>(self(o, p)).*fn)(a...); }, args,
          std::index_sequence_for<A...>{}, static_cast<std::tuple<A...>*>(nullptr));
    });
    return *this;
  }

 private:
  static Part& self(Object& o, Part Self::*p) { return static_cast<Self&>(o).*p; }

  Class& cls_;
  Part Self::*part_;
};

}  // namespace runtime

#define HELIX_DEFINE_CLASS(Self, dottedName, Base)                                               \
  ::runtime::Class& Self::staticClass() {                                                        \
    static ::runtime::Class cls(dottedName, &Base::staticClass(), [](::runtime::Class& target) { \
      ::runtime::ClassBuilder<Self> builder(target);                                             \
      Self::describe(builder);                                                                   \
    });                                                                                          \
    return cls;                                                                                  \
  }                                                                                              \
  void Self::describe([[maybe_unused]] ::runtime::ClassBuilder<Self>& c)
