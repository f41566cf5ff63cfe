// The type system of the resource format (see VrkType.h).
#include "vrk/core/VrkType.h"

#include "runtime/CheckedValue.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "vrk/core/TypeValues.h"
#include "vrk/core/VrkObject.h"
#include "vrk/io/VrkLists.h"

namespace vrk::core {

// Builds record layouts, makes views and lists from them, and offers both to scripts. A composed
// type first takes its parent's size, then each new field lands at the current size and pushes it
// on, so the order of those calls fixes every offset. Lookups and type tests walk the parent chain
// upwards, which must therefore end. The script methods check their arguments before they reach
// the plain C++ ones, which check nothing themselves.
std::shared_ptr<VrkObject> VrkType::createInstance(io::VrkIO*) const {
  runtime::throwText("Can't create an instance of type " + name_);
}

std::string VrkField::toString() const {
  return "VrkField [name=" + name_ + ", type=" + (type_ ? type_->toString() : "null") +
         ", address=" + std::to_string(address_) + "]";
}

// This sets the size outright, so it must run before the first createField: run later, it would
// forget the bytes of the fields already placed and the next field would overlap them.
void ComposedType::inherit(const ComposedType* parent) {
  parent_ = parent;
  size_ = parent ? parent->getSize() : 0;
}

// The old size is the new field's offset. After a parent of 8 bytes, an integer goes to 8 and a
// dynamic to 12, leaving a size of 20. `type` is read for its size at once and must not be null.
VrkField* ComposedType::createField(const std::string& name, const VrkType* type) {
  fields_.push_back(std::make_shared<VrkField>(name, type, size_));
  size_ += type->getSize();
  return fields_.back().get();
}

const VrkField* ComposedType::findField(const std::string& name) const {
  // The type's own fields come first, so a field hides one of the same name in a parent.
  for (const ComposedType* t = this; t; t = t->parent_)
    for (const auto& f : t->fields_)
      if (f->getName() == name) return f.get();
  return nullptr;
}

std::shared_ptr<VrkObject> ComposedType::createInstance(io::VrkIO* io) const {
  // Without an instantiator the base version throws, just as for a basic type.
  if (!instantiator_) return VrkType::createInstance(io);
  return instantiator_(io);
}

// With no list maker the plain list needs a flyweight from createInstance, so a type that has
// neither function throws here rather than on the first element.
std::shared_ptr<VrkObject> ComposedType::createList(io::VrkIO* io) const {
  if (listMaker_) return listMaker_(io);
  return std::make_shared<io::VrkList>(io, this, createInstance(io));
}

// Types are compared by identity, not by name. A type is its own kind, and a null `other` gives
// false.
bool ComposedType::isA(const ComposedType* other) const {
  for (const ComposedType* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

namespace {
const VrkType* basic(const char* name, int32_t size) {
  // Never freed: the basic types live for the whole process.
  static std::vector<std::shared_ptr<VrkType>> keep;
  // Growth of the vector moves only the shared pointers, never the types, so pointers returned
  // earlier stay good.
  keep.push_back(std::make_shared<VrkType>(name, size));
  return keep.back().get();
}
}  // namespace

// These six are set by calls that run at static initialisation, so another source file's static
// initialiser may still find them null.
const VrkType* const VrkTypes::BOOLEAN = basic("boolean", BOOLEAN_SIZE);
const VrkType* const VrkTypes::INTEGER = basic("integer", INTEGER_SIZE);
const VrkType* const VrkTypes::FLOAT = basic("float", FLOAT_SIZE);
const VrkType* const VrkTypes::STRING = basic("string", STRING_SIZE);
const VrkType* const VrkTypes::LIST = basic("list", LIST_SIZE);
const VrkType* const VrkTypes::DYNAMIC = basic("dynamic", DYNAMIC_SIZE);

const std::vector<const VrkType*>& VrkTypes::all() {
  // The position is the typecode, boolean 0 to dynamic 5, so reordering this list renumbers the
  // types. The pointers are copied on the first call, which must come after the constants above
  // are set.
  static const std::vector<const VrkType*> types{BOOLEAN, INTEGER, FLOAT, STRING, LIST, DYNAMIC};
  return types;
}

namespace {

using runtime::Args;
using runtime::Dynamic;

io::VrkIO* instanceIo(Args args) { return runtime::argAt<std::shared_ptr<io::VrkIO>>(args, 0).get(); }

// What an instantiator set by name gives must be what the readers take it
// for: a new record view of exactly this type, on the I/O it was given.
std::shared_ptr<VrkObject> checkedInstance(const ComposedType& type, io::VrkIO* io, const Dynamic& made) {
  auto view = made.isObject() ? std::dynamic_pointer_cast<VrkObject>(made.asObject()) : nullptr;
  // The order matters: a null view must stop before it is dereferenced, and a list view before
  // getVrkType, as it has no record type. The type must match exactly, so a view of a derived type
  // is refused too.
  if (!view || dynamic_cast<const io::VrkListBase*>(view.get()) || view->getVrk() != io || view->getVrkType() != &type)
    runtime::throwText("The instantiator of " + type.getName() + " must give a new " + type.getName() +
                       " view on the I/O it is given, not " + runtime::describeValue(made));
  return view;
}

}  // namespace

HELIX_DEFINE_CLASS(VrkType, "vrk.core.VrkType", runtime::Object) {
  c.readOnly("name", &VrkType::name_)
      .readOnly("size", &VrkType::size_)
      .method("getName", &VrkType::getName)
      .method("getSize", &VrkType::getSize)
      .method("toString", &VrkType::toString)
      .rawMethod("createInstance",
                 [](VrkType& t, Args a) -> Dynamic { return Dynamic(t.createInstance(instanceIo(a))); });
}

HELIX_DEFINE_CLASS(VrkField, "vrk.core.VrkField", runtime::Object) {
  c.readOnly("name", &VrkField::name_)
      .readOnly("type", &VrkField::type_)
      .readOnly("address", &VrkField::address_)
      .method("getName", &VrkField::getName)
      .method("getType", &VrkField::getType)
      .method("getAddress", &VrkField::getAddress);
}

HELIX_DEFINE_CLASS(ComposedType, "vrk.core.ComposedType", VrkType) {
  c.readOnly("parent", &ComposedType::parent_)
      .readOnlyProperty("fields", [](ComposedType& t) { return fieldArray(t.fields_); })
      .readOnlyProperty(
          "instantiator",
          [](ComposedType& t) -> Dynamic {
            if (!t.instantiator_) return {};
            // The function holds a copy of the instantiator, so a later setInstantiator doesn't
            // change one already handed out.
            return Dynamic::function([fn = t.instantiator_](Args a) -> Dynamic { return Dynamic(fn(instanceIo(a))); });
          })
      .method("getParent", &ComposedType::getParent)
      .rawMethod("getFields", [](ComposedType& t, Args) { return fieldArray(t.getFields()); })
      // A built type is shared by every reader for the whole run: it takes
      // its parent once, before its first field, and never one that derives
      // from it (the parent walks would never end).
      .rawMethod("inherit",
                 [](ComposedType& t, Args a) -> Dynamic {
                   auto parent = runtime::argAt<std::shared_ptr<ComposedType>>(a, 0);
                   // Inheriting null leaves both conditions false, so a real parent can still be
                   // given afterwards.
                   if (t.parent_ || !t.fields_.empty())
                     runtime::throwText("ComposedType.inherit: " + t.name_ +
                                        " has its parent and fields already; a type inherits once, before its "
                                        "first field");
                   // isA is true for the type itself, so this also refuses a type as its own
                   // parent.
                   if (parent && parent->isA(&t))
                     runtime::throwText("ComposedType.inherit: " + t.name_ + " can't derive from " + parent->getName() +
                                        ", which derives from it");
                   t.inherit(parent.get());
                   return {};
                 })
      .rawMethod("createField",
                 [](ComposedType& t, Args a) -> Dynamic {
                   auto name = runtime::argAt<std::string>(a, 0);
                   auto type = runtime::argAt<std::shared_ptr<VrkType>>(a, 1);
                   if (!type) runtime::throwText("ComposedType.createField: the field " + name + " needs a type");
                   // The script gets the very field object that `fields_` holds, not a copy.
                   return objectValue(t.createField(name, type.get()));
                 })
      .rawMethod(
          "setInstantiator",
          [](ComposedType& t, Args a) -> Dynamic {
            // A missing argument counts as null, and null clears the instantiator, after which
            // createInstance throws again.
            Dynamic fn = a.empty() ? Dynamic() : a[0];
            if (fn.isNull()) {
              t.setInstantiator(nullptr);
              return {};
            }
            if (!fn.isFunction())
              runtime::throwText("ComposedType.setInstantiator takes a function, not " + runtime::describeValue(fn));
            // The type holds the function, so the type outlives it.
            t.setInstantiator(
                [fn, type = &t](io::VrkIO* io) { return checkedInstance(*type, io, fn(objectValue(io))); });
            return {};
          })
      .rawMethod("createList", [](ComposedType& t, Args a) { return Dynamic(t.createList(instanceIo(a))); });
}

HELIX_DEFINE_CLASS(VrkTypes, "vrk.core.VrkTypes", runtime::Object) {
  // Each type is also held by a shared pointer in `basic`, which is what lets typeValue find an
  // owner to share.
  c.staticProperty("BOOLEAN", [] { return typeValue(BOOLEAN); })
      .staticProperty("INTEGER", [] { return typeValue(INTEGER); })
      .staticProperty("FLOAT", [] { return typeValue(FLOAT); })
      .staticProperty("STRING", [] { return typeValue(STRING); })
      .staticProperty("LIST", [] { return typeValue(LIST); })
      .staticProperty("DYNAMIC", [] { return typeValue(DYNAMIC); });
}

}  // namespace vrk::core
