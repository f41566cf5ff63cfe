// VrkObject: the base of every record view and every list view.
//
// A view holds the record I/O it reads through and the absolute address of
// the record it shows; nothing else. Pointing it elsewhere makes it show
// another record, so one view serves a whole walk (a flyweight).
//
// The I/O object a view is made with is not owned: it must outlive its
// views. One written by name (`data`) is held by the view. A view made by
// reflection without an I/O object fails with a null-reference error on its
// first access instead of dereferencing nothing.
//
// Pointing a record view checks once whether the whole record lies inside
// the bytes its I/O object reads in place; if it does, the record classes'
// getters read at compile-time offsets through the kept pointer with no
// check per read. A record that does not fit (it runs past the end, or the
// I/O object reads through calls) is read through the checked operations,
// which give zeros past the end exactly as before.
//
// Depends on: runtime, VrkIO, the type system. Does not: read anything
// itself.
#pragma once

#include <cstdint>
#include <memory>

#include <string>

#include "runtime/Dynamic.h"
#include "runtime/Error.h"
#include "runtime/Object.h"
#include "vrk/core/VrkType.h"
#include "vrk/io/VrkIO.h"

namespace vrk::core {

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

  virtual void setAddress(int32_t a) { pointRecord(a); }
  // Points the view without a virtual call (record views never re-define
  // pointing; list views have their own).
  void pointRecord(int32_t a) {
    address = a;
    base_ = data ? data->inPlace(a, static_cast<uint32_t>(span_)) : nullptr;
  }
  // Points the view at a record whose bytes `p` the caller has checked to
  // lie whole in the data read in place (a list does, for its elements).
  void pointInPlace(int32_t a, const uint8_t* p) {
    address = a;
    base_ = p;
  }
  // The byte count a record of the view's class takes.
  int32_t span() const { return span_; }
  // The record type of the view; the base and list views have none.
  virtual const ComposedType* getVrkType() const;
  // A new record of the view's own type in a writer; fails on a reader.
  virtual void allocateNew();

  int32_t getAddress() const { return address; }
  io::VrkIO* getVrk() const { return data; }
  // Makes the view read through `io` from now on (null: a view without a
  // reader, whose every read is a null-reference error), at the same
  // address. The view holds `io` for as long as it reads through it (a
  // script may hold the only other reference). Member views keep the
  // reader they were made with.
  void readThrough(std::shared_ptr<io::VrkIO> io);

  // The I/O object, checked.
  io::VrkIO& io() const {
    if (!data) runtime::throwNullReference();
    return *data;
  }

  io::VrkIO* data;
  int32_t address = 0;

 protected:
  // Drops what the view keeps of the bytes of its former I/O object; a
  // record view is pointed again through its new one.
  virtual void readerChanged() { pointRecord(address); }

  // The record's bytes, when the view was pointed at a record lying whole in
  // the data its I/O object reads in place and every field is at its
  // compile-time offset; else null. (A reader keeps every buffer it was given
  // while it lives, so the pointer never dangles.) The layout is asked on
  // every read, so a view pointed before a field moved reads it where it is.
  const uint8_t* vrkInPlace_() const { return VrkField::layoutMoved() ? nullptr : base_; }
  // The address of a field: its compile-time offset while no field has
  // moved, else the offset its field object holds now.
  int32_t vrkPlace_(int32_t offset, const VrkField* field) const {
    return io::addressPlus(address, VrkField::layoutMoved() && field ? field->getAddress() : offset);
  }

  // Field reads of the record classes: in place when the record was found
  // whole at pointing, else through the checked reads.
  bool vrkBool_(int32_t offset, const VrkField* field) const {
    if (const uint8_t* p = vrkInPlace_()) return p[offset] != 0;
    return checkedBool(vrkPlace_(offset, field));
  }
  int32_t vrkInt_(int32_t offset, const VrkField* field) const {
    if (const uint8_t* p = vrkInPlace_()) return io::loadInt(p + offset);
    return checkedInt(vrkPlace_(offset, field));
  }
  double vrkFloat_(int32_t offset, const VrkField* field) const {
    if (const uint8_t* p = vrkInPlace_()) return io::loadFloat(p + offset);
    return checkedFloat(vrkPlace_(offset, field));
  }
  const std::string& vrkString_(int32_t offset, const VrkField* field) const {
    if (const uint8_t* p = vrkInPlace_())
      if (const std::string* s = data->decodedString(io::loadInt(p + offset))) return *s;
    return checkedString(vrkPlace_(offset, field));
  }
  // A dynamic slot: booleans, integers and floats are read here, the other
  // kinds (and slots with an unknown typecode, which fail) by the helper.
  runtime::Dynamic vrkDynamic_(int32_t offset, const VrkField* field) const {
    if (const uint8_t* p = vrkInPlace_()) {
      switch (data->basicTypecode(io::loadInt(p + offset))) {
        case io::VrkIO::BASIC_INTEGER: return runtime::Dynamic(io::loadInt(p + offset + INTEGER_SIZE));
        case io::VrkIO::BASIC_FLOAT: return runtime::Dynamic(io::loadFloat(p + offset + INTEGER_SIZE));
        case io::VrkIO::BASIC_BOOLEAN: return runtime::Dynamic(p[offset + INTEGER_SIZE] != 0);
        default: break;
      }
    }
    return checkedDynamic(vrkPlace_(offset, field));
  }

  // A dynamic slot as an integer, as `toInt` of its value gives it: an
  // integer in place is read here with no value made; anything else goes
  // through the value.
  int32_t vrkDynamicInt_(int32_t offset, const VrkField* field) const {
    if (const uint8_t* p = vrkInPlace_())
      if (data->basicTypecode(io::loadInt(p + offset)) == io::VrkIO::BASIC_INTEGER)
        return io::loadInt(p + offset + INTEGER_SIZE);
    return vrkDynamic_(offset, field).toInt();
  }

  // The byte count a record of the view's class takes; set by the record
  // classes' constructors.
  int32_t span_ = 0;

 private:
  // The checked reads, out of line: they are the rare path.
  bool checkedBool(int32_t address) const;
  int32_t checkedInt(int32_t address) const;
  double checkedFloat(int32_t address) const;
  const std::string& checkedString(int32_t address) const;
  runtime::Dynamic checkedDynamic(int32_t address) const;

  const uint8_t* base_ = nullptr;
  // The I/O object written by name, held for as long as the view reads
  // through it.
  std::shared_ptr<io::VrkIO> heldData_;
};

}  // namespace vrk::core
