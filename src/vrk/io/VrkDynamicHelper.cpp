// Dynamic slots (see VrkDynamicHelper.h).
#include "vrk/io/VrkDynamicHelper.h"

#include "runtime/CheckedValue.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "vrk/core/TypeValues.h"
#include "vrk/core/VrkObject.h"
#include "vrk/core/VrkType.h"
#include "vrk/io/VrkIO.h"
#include "vrk/io/VrkLists.h"

namespace vrk::io {

using core::VrkTypes;
using runtime::Dynamic;

namespace {

// Moves values between dynamic slots, each a typecode followed by a 4-byte payload, and Dynamic
// values. Both reads share one template that dispatches on the slot's typecode and leaves its
// caller to supply the record view, either a new instance or one kept in a pool. A list payload
// goes to a helper that picks the view class from the element typecode stored in the block. The
// script entry for pooled reads copies the script's object map into a native pool first and puts
// the views back afterwards.
Dynamic readList(VrkIO& io, int32_t address) {
  int32_t block = io.readIntAt(addressPlus(address, core::INTEGER_SIZE));
  if (block == 0) return {};
  // The block starts with its count, so the element typecode is its second word: for a block at
  // 100 it is read from 104.
  const core::VrkType* element = io.readTypecodeAt(addressPlus(block, core::INTEGER_SIZE));
  std::shared_ptr<VrkListBase> view;
  if (element == VrkTypes::BOOLEAN)
    view = std::make_shared<VrkBoolList>(&io);
  else if (element == VrkTypes::FLOAT)
    view = std::make_shared<VrkFloatList>(&io);
  else if (element == VrkTypes::INTEGER)
    view = std::make_shared<VrkIntList>(&io);
  else if (element == VrkTypes::STRING)
    view = std::make_shared<VrkStringList>(&io);
  else if (element == VrkTypes::DYNAMIC)
    view = std::make_shared<VrkDynamicList>(&io);
  else if (const core::ComposedType* records = element->asComposed())
    view = std::dynamic_pointer_cast<VrkListBase>(records->createList(&io));
  // Catches element types with no view class of their own, and record types whose createList gives
  // nothing that is a VrkListBase. The generic list needs a flyweight to hand out, so one instance
  // of the element type is made here.
  if (!view) view = std::make_shared<VrkList>(&io, element, element->createInstance(&io));
  view->setAddress(block);
  return Dynamic(view);
}

// makeView is called only when the typecode is none of the five handled here, and must return a
// non-null view.
template <class MakeView>
Dynamic read(VrkIO& io, int32_t address, MakeView&& makeView) {
  const core::VrkType* type = io.readTypecodeAt(address);
  int32_t payload = addressPlus(address, core::INTEGER_SIZE);
  if (type == VrkTypes::BOOLEAN) return io.readBoolAt(payload);
  if (type == VrkTypes::FLOAT) return io.readFloatAt(payload);
  if (type == VrkTypes::INTEGER) return io.readIntAt(payload);
  if (type == VrkTypes::STRING) return io.readStringAt(payload);
  if (type == VrkTypes::LIST) return readList(io, address);
  std::shared_ptr<core::VrkObject> view = makeView(type);
  // A record's payload is the address of the record, not its bytes, so the view is pointed at what
  // the payload holds.
  view->setAddress(io.readIntAt(payload));
  return Dynamic(view);
}

}  // namespace

Dynamic VrkDynamicHelper::readDynamic(VrkIO& io, int32_t address) {
  return read(io, address, [&](const core::VrkType* type) { return type->createInstance(&io); });
}

Dynamic VrkDynamicHelper::readDynamicUsingPool(VrkIO& io, int32_t address, Pool& pool) {
  return read(io, address, [&](const core::VrkType* type) {
    // The reference goes into the map itself, so filling an empty slot also adds the pool entry. A
    // second slot of the same type gets the same view moved to a new address, and a value kept
    // from the first read then shows the second record.
    auto& slot = pool[type];
    if (!slot) slot = type->createInstance(&io);
    return slot;
  });
}

void VrkDynamicHelper::writeDynamic(VrkIO& io, int32_t address, const Dynamic& value) {
  int32_t payload = addressPlus(address, core::INTEGER_SIZE);
  // The value's own type picks the typecode. A kind without a case, or an object that is not a
  // VrkObject, reaches the throw at the end with nothing written to the slot.
  switch (value.type()) {
    case Dynamic::Type::Bool:
      io.writeTypecode(address, VrkTypes::BOOLEAN);
      io.writeBool(payload, value.toBool());
      return;
    case Dynamic::Type::Int:
      io.writeTypecode(address, VrkTypes::INTEGER);
      io.writeInt(payload, value.toInt());
      return;
    case Dynamic::Type::Float:
      io.writeTypecode(address, VrkTypes::FLOAT);
      io.writeFloat(payload, value.toFloat());
      return;
    case Dynamic::Type::String:
      io.writeTypecode(address, VrkTypes::STRING);
      io.writeString(payload, value.asString());
      return;
    case Dynamic::Type::Object: {
      auto record = std::dynamic_pointer_cast<core::VrkObject>(value.asObject());
      if (record) {
        // A list view has no record type: this fails as the base view does.
        io.writeTypecode(address, record->getVrkType());
        // Only the address is stored, so it leads back to the record only when the record lies in
        // the same data as the slot.
        io.writeInt(payload, record->getAddress());
        return;
      }
      break;
    }
    default: break;
  }
  runtime::throwText(std::string("Can't write a ") + Dynamic::typeName(value.type()) + " value as a dynamic slot");
}

VrkDynamicHelper::Pool VrkDynamicHelper::poolFromValue(VrkIO& io, const Dynamic& value) {
  if (!value.isObjectMap())
    runtime::throwText("An object pool is the map that createObjectPool gives, not " + runtime::describeValue(value));
  Pool pool;
  for (const auto& [key, entry] : value.asObjectMap().items) {
    auto type = std::dynamic_pointer_cast<core::VrkType>(key);
    auto view = entry.isObject() ? std::dynamic_pointer_cast<core::VrkObject>(entry.asObject()) : nullptr;
    // A list view has no record type to be pooled under.
    bool fits = type && view && !dynamic_cast<const VrkListBase*>(view.get()) && view->getVrk() == &io &&
                view->getVrkType() == type.get();
    if (!fits)
      runtime::throwText("An object pool holds one record view of each type on the I/O it reads; its entry for " +
                         (type ? type->getName() : runtime::describeValue(Dynamic(key))) + " is " +
                         runtime::describeValue(entry));
    // Keyed by the type's pointer, which is what a read looks up after decoding a typecode.
    pool[type.get()] = std::move(view);
  }
  return pool;
}

void VrkDynamicHelper::poolIntoValue(const Pool& pool, const Dynamic& value) {
  auto& items = value.asObjectMap().items;
  // The map behind the value is changed in place, so the script sees the added views. Types for
  // which typeValue gives no object are left out.
  for (const auto& [type, view] : pool)
    if (Dynamic key = core::typeValue(type); key.isObject()) items[key.asObject()] = Dynamic(view);
}

HELIX_DEFINE_CLASS(VrkDynamicHelper, "vrk.io.VrkDynamicHelper", runtime::Object) {
  c.staticMethod(
       "writeDynamic", +[](std::shared_ptr<VrkIO> io, int32_t address,
                           const Dynamic& value) { writeDynamic(*runtime::checked(io), address, value); })
      .staticMethod(
          "readDynamic",
          +[](std::shared_ptr<VrkIO> io, int32_t address) { return readDynamic(*runtime::checked(io), address); })
      .staticMethod(
          "createObjectPool", +[] { return Dynamic::objectMap(); })
      .staticMethod(
          "readDynamicUsingPool", +[](std::shared_ptr<VrkIO> io, int32_t address, const Dynamic& value) {
            VrkIO& in = *runtime::checked(io);
            Pool pool = poolFromValue(in, value);
            Dynamic read = readDynamicUsingPool(in, address, pool);
            // Reached only when the read succeeded; if it throws, the script's map stays as it
            // was.
            poolIntoValue(pool, value);
            return read;
          });
}

}  // namespace vrk::io
