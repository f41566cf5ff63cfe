// The type system of the resource format (see VrkType.h).
#include "vrk/core/VrkType.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "vrk/core/VrkObject.h"
#include "vrk/io/VrkLists.h"

namespace vrk::core {

std::shared_ptr<VrkObject> VrkType::createInstance(io::VrkIO*) const {
  runtime::throwText("Can't create an instance of type " + name_);
}

std::string VrkField::toString() const {
  return "VrkField [name=" + name_ + ", type=" + (type_ ? type_->toString() : "null") +
         ", address=" + std::to_string(address_) + "]";
}

void ComposedType::inherit(const ComposedType* parent) {
  parent_ = parent;
  size_ = parent ? parent->getSize() : 0;
}

VrkField* ComposedType::createField(const std::string& name, const VrkType* type) {
  fields_.push_back(std::make_shared<VrkField>(name, type, size_));
  size_ += type->getSize();
  return fields_.back().get();
}

const VrkField* ComposedType::findField(const std::string& name) const {
  for (const ComposedType* t = this; t; t = t->parent_)
    for (const auto& f : t->fields_)
      if (f->getName() == name) return f.get();
  return nullptr;
}

std::shared_ptr<VrkObject> ComposedType::createInstance(io::VrkIO* io) const {
  if (!instantiator_) return VrkType::createInstance(io);
  return instantiator_(io);
}

std::shared_ptr<VrkObject> ComposedType::createList(io::VrkIO* io) const {
  if (listMaker_) return listMaker_(io);
  return std::make_shared<io::VrkList>(io, this, createInstance(io));
}

bool ComposedType::isA(const ComposedType* other) const {
  for (const ComposedType* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

namespace {
const VrkType* basic(const char* name, int32_t size) {
  // Never freed: the basic types live for the whole process.
  static std::vector<std::shared_ptr<VrkType>> keep;
  keep.push_back(std::make_shared<VrkType>(name, size));
  return keep.back().get();
}
}  // namespace

const VrkType* const VrkTypes::BOOLEAN = basic("boolean", BOOLEAN_SIZE);
const VrkType* const VrkTypes::INTEGER = basic("integer", INTEGER_SIZE);
const VrkType* const VrkTypes::FLOAT = basic("float", FLOAT_SIZE);
const VrkType* const VrkTypes::STRING = basic("string", STRING_SIZE);
const VrkType* const VrkTypes::LIST = basic("list", LIST_SIZE);
const VrkType* const VrkTypes::DYNAMIC = basic("dynamic", DYNAMIC_SIZE);

const std::vector<const VrkType*>& VrkTypes::all() {
  static const std::vector<const VrkType*> types{BOOLEAN, INTEGER, FLOAT, STRING, LIST, DYNAMIC};
  return types;
}

HELIX_DEFINE_CLASS(VrkType, "vrk.core.VrkType", runtime::Object) {
  c.method("getName", &VrkType::getName).method("getSize", &VrkType::getSize);
}
HELIX_DEFINE_CLASS(VrkField, "vrk.core.VrkField", runtime::Object) {
  c.method("getName", &VrkField::getName).method("getAddress", &VrkField::getAddress);
}
HELIX_DEFINE_CLASS(ComposedType, "vrk.core.ComposedType", VrkType) {}

}  // namespace vrk::core
