// List views (see VrkLists.h).
#include "vrk/io/VrkLists.h"

#include <algorithm>

#include "runtime/ClassBuilder.h"
#include "vrk/core/TypeValues.h"

namespace vrk::io {

// Points list views at blocks with full checks, allocates new blocks on a writer, and registers
// the list classes for scripts. A view starts with the element type and size given to its
// constructor, which allocateNew uses to lay out a block; pointing the view on a reader replaces
// both with what the block itself stores. The inline pointing in the header passes on whatever it
// does not accept, and blocks pointed here have their elements read through the checked
// operations.
VrkListBase::VrkListBase(VrkIO* io, const core::VrkType* elementType) : VrkObject(io), type(elementType) {
  if (elementType) elementSize = elementType->getSize();
}

void VrkListBase::pointChecked(int32_t a) {
  address = a;
  // Dropped before anything can throw, so that no pointer into the former block survives a refused
  // one.
  elements_ = elementsEnd_ = nullptr;
  VrkIO& in = io();
  // A reader that reads in place is checked here without a call per pointing.
  const uint32_t inPlace = in.inPlaceSize();
  // On a writer only the address is taken; the type, length and cursor stay as they were.
  if (!inPlace && !in.isReader()) return;
  if (a == 0) {
    type = nullptr;
    elementSize = _length = elementAddress = 0;
    return;
  }
  int32_t count = in.readIntAt(a);
  const core::VrkType* stored = in.readTypecodeAt(addressPlus(a, core::INTEGER_SIZE));
  // Computed in 64 bits because a count of 2^30 with 4-byte elements makes 2^32 bytes, which would
  // wrap to 0 in 32 bits and pass.
  int64_t end = int64_t(a) + 8 + int64_t(count) * std::max(stored->getSize(), 1);
  // The call is made only when the quick test fails or cannot be made. The fields below are set
  // after it, so a refused block leaves the former length and type.
  if (!inPlace || a < 0 || count < 0 || end > int64_t(inPlace)) in.checkListBlock(a, count, stored->getSize());
  _length = count;
  type = stored;
  elementSize = stored->getSize();
  elementAddress = addressPlus(a, 2 * core::INTEGER_SIZE);
}

int32_t VrkListBase::allocateNew(int32_t length) {
  VrkIO& out = io();
  if (!out.isWriter()) runtime::throwText("Can't allocate new objects when reading");
  if (length < 0) runtime::throwText("Can't allocate a list of negative length " + std::to_string(length));
  if (!type) runtime::throwText("Can't allocate a list without an element type");
  // The 8 bytes are the count and the typecode: 3 elements of 4 bytes need 20. The limit below
  // keeps the narrowing cast exact.
  int64_t bytes = 8 + int64_t(length) * elementSize;
  if (bytes > INT32_MAX) runtime::throwText("Can't allocate a list of " + std::to_string(length) + " elements");
  _length = length;
  elements_ = elementsEnd_ = nullptr;
  address = out.allocate(static_cast<int32_t>(bytes));
  out.writeInt(address, length);
  out.writeTypecode(address + core::INTEGER_SIZE, type);
  elementAddress = address + 2 * core::INTEGER_SIZE;
  return address;
}

HELIX_DEFINE_CLASS(VrkListBase, "vrk.io.VrkListBase", core::VrkObject) {
  c.readOnly("type", &VrkListBase::type)
      .method("length", &VrkListBase::length)
      .readOnly("elementAddress", &VrkListBase::elementAddress)
      .readOnly("elementSize", &VrkListBase::elementSize)
      .readOnly("_length", &VrkListBase::_length)
      .rawMethod("allocateNew", [](VrkListBase& l, runtime::Args a) -> runtime::Dynamic {
        // Without an argument the block has length 0 and consists of its 8 header bytes alone.
        return l.allocateNew(a.empty() ? 0 : a[0].toInt());
      });
}
HELIX_DEFINE_CLASS(VrkIntList, "vrk.io.VrkIntList", VrkListBase) {
  c.method("readInt", &VrkIntList::readInt).method("writeInt", &VrkIntList::writeInt);
}
HELIX_DEFINE_CLASS(VrkFloatList, "vrk.io.VrkFloatList", VrkListBase) {
  c.method("readFloat", &VrkFloatList::readFloat).method("writeFloat", &VrkFloatList::writeFloat);
}
HELIX_DEFINE_CLASS(VrkBoolList, "vrk.io.VrkBoolList", VrkListBase) {
  c.method("readBool", &VrkBoolList::readBool).method("writeBool", &VrkBoolList::writeBool);
}
HELIX_DEFINE_CLASS(VrkStringList, "vrk.io.VrkStringList", VrkListBase) {
  c.method("readString", &VrkStringList::readString).method("writeString", &VrkStringList::writeString);
}
HELIX_DEFINE_CLASS(VrkDynamicList, "vrk.io.VrkDynamicList", VrkListBase) {
  c.method("readObject", &VrkDynamicList::readObject)
      .rawMethod("readObjectUsingPool",
                 [](VrkDynamicList& l, runtime::Args a) -> runtime::Dynamic {
                   const runtime::Dynamic value = a.empty() ? runtime::Dynamic() : a[0];
                   // The pool is checked before the cursor moves.
                   VrkDynamicHelper::Pool pool = VrkDynamicHelper::poolFromValue(l.io(), value);
                   runtime::Dynamic read = l.readObjectUsingPool(pool);
                   VrkDynamicHelper::poolIntoValue(pool, value);
                   return read;
                 })
      .method("writeObject", &VrkDynamicList::writeObject);
}
HELIX_DEFINE_CLASS(VrkList, "vrk.io.VrkList", VrkListBase) {
  c.readOnly("obj", &VrkList::obj).rawMethod("getNextObject", [](VrkList& l, runtime::Args) -> runtime::Dynamic {
    // Moves the one flyweight to the next element, so every call returns the same object and a
    // script that keeps it sees the latest element.
    l.getNextObject();
    return runtime::Dynamic(l.obj);
  });
}

}  // namespace vrk::io
