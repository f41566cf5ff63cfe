#include "runtime/Object.h"

#include "runtime/Class.h"
#include "runtime/Error.h"

namespace runtime {

Class& Object::staticClass() {
  static Class cls("Object", nullptr);
  return cls;
}

std::string Object::toString() const { return getClass().name(); }

Dynamic Object::getField(std::string_view name) {
  const Class& cls = getClass();
  if (const auto* f = cls.findField(name)) return f->get(*this);
  if (const auto* m = cls.findMethod(name)) {
    // A method read as a value is bound to this object; it keeps the object
    // alive, as a closure over it would.
    auto method = *m;
    auto target = shared_from_this();
    return Dynamic::function([method, target](Args args) { return method(*target, args); });
  }
  return Dynamic();
}

void Object::setField(std::string_view name, const Dynamic& value) {
  const Class& cls = getClass();
  const auto* f = cls.findField(name);
  // The runtime's own message for a name no level of the class knows.
  if (!f) throwText("Invalid field:" + std::string(name));
  if (!f->set) throwText("Field " + std::string(name) + " of " + cls.name() + " is read-only");
  f->set(*this, value);
}

Dynamic Object::callMethod(std::string_view name, Args args) {
  const Class& cls = getClass();
  if (const auto* m = cls.findMethod(name)) return (*m)(*this, args);
  // A field holding a function can be called as a method, too.
  if (const auto* f = cls.findField(name)) return f->get(*this).call(args);
  throwNullFunction();
}

bool Object::hasField(std::string_view name) const {
  const Class& cls = getClass();
  return cls.findField(name) || cls.findMethod(name);
}

}  // namespace runtime
