// VrkObject: the base of every record view and every list view.
//
// A view holds the record I/O it reads through and the absolute address of
// the record it shows; nothing else. Pointing it elsewhere makes it show
// another record, so one view serves a whole walk (a flyweight).
//
// The I/O object is not owned: it must outlive its views. A view made by
// reflection without an I/O object fails with a null-reference error on its
// first access instead of dereferencing nothing.
//
// Depends on: runtime, VrkIO. Does not: read anything itself.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/Error.h"
#include "runtime/Object.h"

namespace vrk::io {
class VrkIO;
}

namespace vrk::core {

class ComposedType;

class VrkObject : public runtime::Object {
  HELIX_CLASS(VrkObject)
 public:
  // Compile-time size of the fields a record class adds below this base.
  static constexpr int32_t SIZE = 0;

  explicit VrkObject(io::VrkIO* io = nullptr) : data(io) {}

  // A record class without a parent record inherits these: no parent type.
  static void initializeType() {}
  static const std::shared_ptr<ComposedType>& recordType() {
    static const std::shared_ptr<ComposedType> none;
    return none;
  }

  virtual void setAddress(int32_t a) { address = a; }
  // The record type of the view; the base and list views have none.
  virtual const ComposedType* getVrkType() const;
  // A new record of the view's own type in a writer; fails on a reader.
  virtual void allocateNew();

  int32_t getAddress() const { return address; }
  io::VrkIO* getVrk() const { return data; }

  // The I/O object, checked.
  io::VrkIO& io() const {
    if (!data) runtime::throwNullReference();
    return *data;
  }

  io::VrkIO* data;
  int32_t address = 0;
};

}  // namespace vrk::core
