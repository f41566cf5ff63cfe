// ClassBuilder<Self>: lists a class's members for reflection in a few words.
//
//   c.constructor<int, std::string>()        factory from an argument array
//    .field("x", &Self::x)                     read and write by name
//    .readOnly("id", &Self::id)
//    .property("name", getter, setter)         computed, from lambdas on Self&
//    .method("moveBy", &Self::moveBy)          call by name
//    .staticField("SCALE", &Self::SCALE)       a class-wide variable
//    .staticProperty("TOP", [] { return 1; })  a computed class-wide value
//                                              (a setter may follow)
//    .staticMethod("get", &Self::get);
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

#include "runtime/Class.h"
#include "runtime/Convert.h"
#include "runtime/Object.h"

namespace runtime {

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

  ClassBuilder& ownFieldsFirst() {
    cls_.listOwnFieldsFirst();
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

  template <class T, class C>
  ClassBuilder& readOnly(std::string name, T C::*member) {
    static_assert(std::is_base_of_v<C, Self>);
    cls_.addField(std::move(name), {[member](Object& o) { return Convert<T>::to(static_cast<Self&>(o).*member); }, {}});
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
    cls_.addStaticField(std::move(name), {[get]() -> Dynamic { return Dynamic(get()); },
                                          [set](const Dynamic& v) { set(v); }});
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

 private:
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

}  // namespace runtime

#define HELIX_DEFINE_CLASS(Self, dottedName, Base)                                              \
  ::runtime::Class& Self::staticClass() {                                                     \
    static ::runtime::Class cls(dottedName, &Base::staticClass(), [](::runtime::Class& target) { \
      ::runtime::ClassBuilder<Self> builder(target);                                          \
      Self::describe(builder);                                                                \
    });                                                                                       \
    return cls;                                                                               \
  }                                                                                           \
  void Self::describe([[maybe_unused]] ::runtime::ClassBuilder<Self>& c)
