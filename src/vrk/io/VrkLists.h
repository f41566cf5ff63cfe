// List views: read a list block (count, element typecode, packed elements)
// in place through a forward cursor, and write one on a writer.
//
// Pointing a view at a block takes the count and the element type from the
// block itself (not from the view's class) and puts the cursor on the first
// element; address 0 is the empty list. Each read or write handles the
// element at the cursor and moves the cursor on. A record list hands out one
// flyweight record view, re-pointed at each element.
//
// On a reader, pointing checks the block against the buffer (negative count,
// elements past the end, unknown typecode are text errors), so a walk of
// `length()` elements never leaves the data. The common case, a block that
// fits, is checked inline from the bytes read in place; everything else
// takes the checked pointing, which names the fault.
//
// Depends on: VrkObject, VrkIO, VrkDynamicHelper. Does not: compare the
// cursor with the length (a caller reads at most `length()` elements).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Dynamic.h"
#include "vrk/core/VrkObject.h"
#include "vrk/core/VrkType.h"
#include "vrk/io/VrkDynamicHelper.h"
#include "vrk/io/VrkIO.h"

namespace vrk::io {

class VrkListBase : public core::VrkObject {
  HELIX_CLASS(VrkListBase)
 public:
  VrkListBase(VrkIO* io, const core::VrkType* elementType);

  void setAddress(int32_t a) override { pointBlock(a); }
  // Points the view without a virtual call: a block that lies whole in the
  // data its I/O object reads in place, with a known element type, is taken
  // here; anything else (address 0, a writer, a block to be refused) goes
  // through the checked pointing.
  void pointBlock(int32_t a) {
    if (a != 0 && data) {
      const VrkIO::InPlaceBlock* table = data->inPlaceBlocks();
      const uint64_t start = static_cast<uint32_t>(a), size = table->size;
      if (start + 2 * core::INTEGER_SIZE <= size) {
        const uint8_t* p = table->bytes + start;
        uint32_t count = static_cast<uint32_t>(loadInt(p)), code = static_cast<uint32_t>(loadInt(p + 4));
        // A negative count read as unsigned is at least 2^31 elements of one
        // byte or more, past any room (a buffer read in place is below 2^31
        // bytes), so the one compare refuses it too.
        if (code < table->entryCount) {
          const VrkIO::TypeEntry& stored = table->entries[code];
          if (uint64_t(count) * stored.step <= size - start - 2 * core::INTEGER_SIZE) {
            address = a;
            _length = static_cast<int32_t>(count);
            type = stored.type;
            elementSize = stored.size;
            elementAddress = addressPlus(a, 2 * core::INTEGER_SIZE);
            // Every element lies inside the block, so a view needing no more
            // bytes than one element takes is pointed from here unchecked.
            elements_ = p + 2 * core::INTEGER_SIZE;
            elementsEnd_ = stored.size >= elementSpan_ ? elements_ + size_t(count) * size_t(stored.size) : elements_;
            return;
          }
        }
      }
    }
    pointChecked(a);
  }
  int32_t length() const { return _length; }
  // Writer only: a new block of `length` elements of the view's element
  // type, pointed at; returns its address. It hides the record's own
  // allocateNew() on purpose: a list has no size without a length.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
  int32_t allocateNew(int32_t length);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

  const core::VrkType* getType() const { return type; }
  int32_t getElementAddress() const { return elementAddress; }

  const core::VrkType* type = nullptr;
  int32_t elementAddress = 0;
  int32_t elementSize = 0;
  int32_t _length = 0;

 protected:
  void pointChecked(int32_t a);
  // The block was checked against the former I/O object's bytes: the
  // elements are read through the checked operations from now on, from the
  // same cursor.
  void readerChanged() override { elements_ = elementsEnd_ = nullptr; }
  // The bytes of the element under the cursor and the end of the block's
  // elements, when the block was checked whole at pointing and each element
  // holds `elementSpan_` bytes; else both null. The cursor never passes the
  // end, so a walk past `length()` takes the checked pointing.
  const uint8_t* elements_ = nullptr;
  const uint8_t* elementsEnd_ = nullptr;
  // The bytes a view pointed at one element reads (a record list's
  // flyweight's size; 0 for the other lists, whose reads are checked).
  int32_t elementSpan_ = 0;
  int32_t step() {
    int32_t at = elementAddress;
    elementAddress = addressPlus(elementAddress, elementSize);
    return at;
  }
};

class VrkIntList : public VrkListBase {
  HELIX_CLASS(VrkIntList)
 public:
  explicit VrkIntList(VrkIO* io) : VrkListBase(io, core::VrkTypes::INTEGER) {}
  int32_t readInt() { return io().readIntAt(step()); }
  void writeInt(int32_t v) { io().writeInt(elementAddress, v), step(); }
};

class VrkFloatList : public VrkListBase {
  HELIX_CLASS(VrkFloatList)
 public:
  explicit VrkFloatList(VrkIO* io) : VrkListBase(io, core::VrkTypes::FLOAT) {}
  double readFloat() { return io().readFloatAt(step()); }
  void writeFloat(double v) { io().writeFloat(elementAddress, v), step(); }
};

class VrkBoolList : public VrkListBase {
  HELIX_CLASS(VrkBoolList)
 public:
  explicit VrkBoolList(VrkIO* io) : VrkListBase(io, core::VrkTypes::BOOLEAN) {}
  bool readBool() { return io().readBoolAt(step()); }
  void writeBool(bool v) { io().writeBool(elementAddress, v), step(); }
};

class VrkStringList : public VrkListBase {
  HELIX_CLASS(VrkStringList)
 public:
  explicit VrkStringList(VrkIO* io) : VrkListBase(io, core::VrkTypes::STRING) {}
  const std::string& readString() { return io().readStringAt(step()); }
  void writeString(const std::string& v) { io().writeString(elementAddress, v), step(); }
};

class VrkDynamicList : public VrkListBase {
  HELIX_CLASS(VrkDynamicList)
 public:
  explicit VrkDynamicList(VrkIO* io) : VrkListBase(io, core::VrkTypes::DYNAMIC) {}
  runtime::Dynamic readObject() { return VrkDynamicHelper::readDynamic(io(), step()); }
  runtime::Dynamic readObjectUsingPool(VrkDynamicHelper::Pool& pool) {
    return VrkDynamicHelper::readDynamicUsingPool(io(), step(), pool);
  }
  void writeObject(const runtime::Dynamic& v) { VrkDynamicHelper::writeDynamic(io(), elementAddress, v), step(); }
};

class VrkList : public VrkListBase {
  HELIX_CLASS(VrkList)
 public:
  VrkList(VrkIO* io, const core::VrkType* elementType, std::shared_ptr<core::VrkObject> flyweight)
      : VrkListBase(io, elementType), obj(std::move(flyweight)) {}

  // The flyweight, pointed at the element under the cursor.
  core::VrkObject& getNextObject() {
    obj->setAddress(step());
    if (elements_ < elementsEnd_) elements_ += elementSize;
    return *obj;
  }
  const std::shared_ptr<core::VrkObject>& flyweight() const { return obj; }

  std::shared_ptr<core::VrkObject> obj;
};

// A record list whose flyweight is known to be a T (the member lists of the
// record classes): `next()` hands it out typed.
template <class T>
class VrkRecordList : public VrkList {
 public:
  explicit VrkRecordList(VrkIO* io)
      : VrkList(io, T::recordType().get(), std::make_shared<T>(io)), typed_(static_cast<T*>(obj.get())) {
    elementSpan_ = typed_->span();
  }
  T& next() {
    int32_t at = step();
    if (elements_ < elementsEnd_ && typed_->data == data) {
      // The block was checked whole when the list was pointed, through the
      // I/O object the flyweight reads through too.
      typed_->pointInPlace(at, elements_);
      elements_ += elementSize;
    } else {
      typed_->pointRecord(at);
    }
    return *typed_;
  }

 private:
  T* typed_;
};

}  // namespace vrk::io
