// The type system of the resource format: named types with a byte size,
// record (composed) types whose fields lie at fixed byte offsets, and the six
// basic types every file uses.
//
// A composed type's fields are packed in creation order with no padding; a
// child type starts with its parent's fields. Offsets are fixed when a field
// is created. The stored-type path may move them later, and a record class's
// field objects may be replaced by name: record views read at their
// compile-time offsets only while neither has happened, and take every
// offset from the field objects meanwhile.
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
      : name_(std::move(name)), type_(type), address_(address), createdAt_(address) {}
  // A copy would be a second field counted as moved once (see layoutMoved).
  VrkField(const VrkField&) = delete;
  VrkField& operator=(const VrkField&) = delete;
  ~VrkField() override {
    if (address_ != createdAt_) --awayFromBuilt_;
  }

  const std::string& getName() const { return name_; }
  // May be null only for a stored field whose type name was not found.
  const VrkType* getType() const { return type_; }
  int32_t getAddress() const { return address_; }
  void setAddress(int32_t address) {
    awayFromBuilt_ += int(address != createdAt_) - int(address_ != createdAt_);
    address_ = address;
  }
  // True while any field stands away from the offset it was created at (the
  // stored-type path moves them), or a record class reads one of its fields
  // through another field object than the one it built (one assigned by
  // name). Record views then take every offset from the field objects
  // instead of reading at their compile-time offsets; once everything is
  // back, they read in place again.
  static bool layoutMoved() { return awayFromBuilt_ != 0; }
  // Counts a record class's field static that starts (+1) or stops (-1)
  // holding a field object other than the one the class built.
  static void countStandIn(int change) { awayFromBuilt_ += change; }
  void setType(const VrkType* type) { type_ = type; }
  std::string toString() const override;

 protected:
  std::string name_;
  const VrkType* type_;
  int32_t address_;

 private:
  int32_t createdAt_;
  // A type no field of a view is (they are 32-bit), so a walk's stores
  // can't alias it and the compiler may keep it out of the loop.
  inline static long awayFromBuilt_ = 0;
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
  // What `createList` makes; a record class gives the typed list that its
  // own member lists are, so that a list read from a dynamic value can take
  // a member list's place.
  void setListMaker(Instantiator fn) { listMaker_ = std::move(fn); }

  std::shared_ptr<VrkObject> createInstance(io::VrkIO* io) const override;
  // A record list view over this type with a flyweight of its own: the
  // list maker's, else a plain list with a flyweight from the instantiator.
  std::shared_ptr<VrkObject> createList(io::VrkIO* io) const;
  const ComposedType* asComposed() const override { return this; }
  // True when this type is `other` or derives from it.
  bool isA(const ComposedType* other) const;

 protected:
  const ComposedType* parent_ = nullptr;
  std::vector<std::shared_ptr<VrkField>> fields_;
  Instantiator instantiator_;
  Instantiator listMaker_;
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
