// Object: the base of every class that scripts and reflection can reach.
//
// An Object is held by std::shared_ptr and knows its Class, through which its
// fields and methods are read, written and called by name. Declare a class
// with HELIX_CLASS(Self) inside its body and define it in its source file with
// HELIX_DEFINE_CLASS(Self, "dotted.Name", Base) followed by the body of
// `describe`, which lists the members (see ClassBuilder.h):
//
//   class Counter : public runtime::Object {
//     HELIX_CLASS(Counter)
//    public:
//     int count = 0;
//     void add(int n) { count += n; }
//   };
//   HELIX_DEFINE_CLASS(Counter, "scripts.Counter", runtime::Object) {
//     c.constructor<>().field("count", &Counter::count).method("add", &Counter::add);
//   }
//
// HELIX_DEFINE_CLASS lives in ClassBuilder.h, which a class's source file
// includes.
//
// Depends on: Dynamic, Class. Does not: register the class by name (the
// layer's explicit start-up list does, see Startup.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/Dynamic.h"

namespace runtime {

class Class;
template <class Self>
class ClassBuilder;

class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;

  static Class& staticClass();
  virtual const Class& getClass() const { return staticClass(); }

  // The text form of the object; by default its class name.
  virtual std::string toString() const;

  // Members by name. Reading an unknown name gives null, and reading a
  // method's name gives it as a function bound to this object. Writing an
  // unknown name ("Invalid field:" + name) or a read-only one, or calling
  // an unknown method, is a text error (calling is "Null Function Pointer",
  // as calling a missing function is).
  Dynamic getField(std::string_view name);
  void setField(std::string_view name, const Dynamic& value);
  Dynamic callMethod(std::string_view name, Args args);
  bool hasField(std::string_view name) const;

  template <class T = Object>
  std::shared_ptr<T> self() {
    return std::static_pointer_cast<T>(shared_from_this());
  }
};

}  // namespace runtime

#define HELIX_CLASS(Self)                                                     \
 public:                                                                      \
  static ::runtime::Class& staticClass();                                     \
  const ::runtime::Class& getClass() const override { return staticClass(); } \
  static void describe(::runtime::ClassBuilder<Self>& c);
