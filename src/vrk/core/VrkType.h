// The type system of the resource format: named types with a byte size,
// record (composed) types whose fields lie at fixed byte offsets, and the six
// basic types every file uses.
//
// A composed type's fields are packed in creation order with no padding; a
// child type starts with its parent's fields. Offsets are fixed when a field
// is created. The stored-type path may move them later: record views read at
// their compile-time offsets only while no field has moved, and take every
// offset from the field objects after that.
//
// Depends on: runtime (Object, errors). Does not: number types (that is
// VrkTypedefSet) or read any bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace vrk::io {
class VrkIO;
}

namespace vrk::core {

class VrkObject;
class ComposedType;

class VrkType : public runtime::Object {
  HELIX_CLASS(VrkType)
 public:
  VrkType(std::string name, int32_t size) : name_(std::move(name)), size_(size) {}

  const std::string& getName() const { return name_; }
  int32_t getSize() const { return size_; }
  std::string toString() const override { return "VrkType [name=" + name_ + "]"; }

  // A new record view of this type over `io`, not yet pointed anywhere.
  // Basic types have none: "Can't create an instance of type <name>".
  virtual std::shared_ptr<VrkObject> createInstance(io::VrkIO* io) const;

  virtual const ComposedType* asComposed() const { return nullptr; }

 protected:
  std::string name_;
  int32_t size_;
};

class VrkField : public runtime::Object {
  HELIX_CLASS(VrkField)
 public:
  VrkField(std::string name, const VrkType* type, int32_t address)
      : name_(std::move(name)), type_(type), address_(address) {}

  const std::string& getName() const { return name_; }
  // May be null only for a stored field whose type name was not found.
  const VrkType* getType() const { return type_; }
  int32_t getAddress() const { return address_; }
  void setAddress(int32_t address) {
    if (address != address_) layoutMoved_ = true;
    address_ = address;
  }
  // True once any field was moved from the offset it was created at (the
  // stored-type path does that). Record views then stop reading at their
  // compile-time offsets and take every offset from the field objects.
  static bool layoutMoved() { return layoutMoved_; }
  void setType(const VrkType* type) { type_ = type; }
  std::string toString() const override;

 protected:
  std::string name_;
  const VrkType* type_;
  int32_t address_;
  inline static bool layoutMoved_ = false;
};

class ComposedType : public VrkType {
  HELIX_CLASS(ComposedType)
 public:
  using Instantiator = std::function<std::shared_ptr<VrkObject>(io::VrkIO*)>;

  explicit ComposedType(std::string name) : VrkType(std::move(name), 0) {}

  void inherit(const ComposedType* parent);
  // A new field at the current end of the record; the record grows by the
  // field type's size.
  VrkField* createField(const std::string& name, const VrkType* type);

  const ComposedType* getParent() const { return parent_; }
  const std::vector<std::shared_ptr<VrkField>>& getFields() const { return fields_; }
  // The field of that name, searched in this type and then its parents; null
  // when there is none.
  const VrkField* findField(const std::string& name) const;
  void setInstantiator(Instantiator fn) { instantiator_ = std::move(fn); }

  std::shared_ptr<VrkObject> createInstance(io::VrkIO* io) const override;
  // A record list view over this type with a flyweight of its own.
  std::shared_ptr<VrkObject> createList(io::VrkIO* io) const;
  const ComposedType* asComposed() const override { return this; }
  // True when this type is `other` or derives from it.
  bool isA(const ComposedType* other) const;

 protected:
  const ComposedType* parent_ = nullptr;
  std::vector<std::shared_ptr<VrkField>> fields_;
  Instantiator instantiator_;
};

// The basic types, created once and shared by every typedef set.
struct VrkTypes : runtime::Object {
  HELIX_CLASS(VrkTypes)
  static const VrkType* const BOOLEAN;
  static const VrkType* const INTEGER;
  static const VrkType* const FLOAT;
  static const VrkType* const STRING;
  static const VrkType* const LIST;
  static const VrkType* const DYNAMIC;
  // The six in typecode order.
  static const std::vector<const VrkType*>& all();
};

// Byte sizes of the basic kinds, for compile-time record sizes.
inline constexpr int32_t BOOLEAN_SIZE = 1;
inline constexpr int32_t INTEGER_SIZE = 4;
inline constexpr int32_t FLOAT_SIZE = 4;
inline constexpr int32_t STRING_SIZE = 4;
inline constexpr int32_t LIST_SIZE = 4;
inline constexpr int32_t DYNAMIC_SIZE = 8;

}  // namespace vrk::core
