// Types rebuilt from a file's own stored type table (the stored-type mode of
// the reader): a record type and a field that know their parent's and their
// type's names until `mapTypes` resolves them.
//
// A substitute type has no instantiator: no view can be made of it.
//
// Depends on: the type system. Does not: read bytes (the reader does).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vrk/core/VrkType.h"

namespace vrk::core {

class SubstituteField : public VrkField {
  HELIX_CLASS(SubstituteField)
 public:
  SubstituteField(std::string name, std::string typeName, int32_t address)
      : VrkField(std::move(name), nullptr, address), typeName_(std::move(typeName)) {}
  const std::string& getTypeName() const { return typeName_; }
  std::string toString() const override {
    return "VrkField [name=" + name_ + ", typeName=" + typeName_ + ", address=" + std::to_string(address_) + "]";
  }

 private:
  std::string typeName_;
};

class SubstituteType : public ComposedType {
  HELIX_CLASS(SubstituteType)
 public:
  using TypeMap = std::map<std::string, const VrkType*, std::less<>>;

  SubstituteType(std::string name, std::string parentName, std::vector<std::shared_ptr<VrkField>> fields, int32_t size)
      : ComposedType(std::move(name)), parentName_(std::move(parentName)) {
    fields_ = std::move(fields);
    size_ = size;
  }
  const std::string& getParentName() const { return parentName_; }
  // Resolves the parent and the field types by name; missing names stay
  // empty. A parent that derives from this type is a text error.
  void mapTypes(const TypeMap& types);

 private:
  std::string parentName_;
};

}  // namespace vrk::core
