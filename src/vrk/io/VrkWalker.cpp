// The whole-file walk (see VrkWalker.h).
#include "vrk/io/VrkWalker.h"

#include "runtime/Error.h"
#include "vrk/io/VrkLists.h"

namespace vrk::io {

using core::VrkTypes;

VrkWalker::Totals VrkWalker::walkRoot() {
  totals_ = {};
  onPath_.clear();
  done_.clear();
  depth_ = 0;
  slot(16);
  return totals_;
}

bool VrkWalker::enter(int32_t address, const core::VrkType* type) {
  auto key = std::make_pair(address, type);
  if (onPath_.count(key))
    runtime::throwText("Can't read vrk. Cyclic reference at address " + std::to_string(address) + ".");
  if (done_.count(key)) return false;
  if (++depth_ > MAX_DEPTH)
    runtime::throwText("Can't read vrk. Values nested deeper than " + std::to_string(MAX_DEPTH) +
                       " levels at address " + std::to_string(address) + ".");
  onPath_.insert(key);
  return true;
}

void VrkWalker::leave(int32_t address, const core::VrkType* type) {
  auto key = std::make_pair(address, type);
  onPath_.erase(key);
  done_.insert(key);
  --depth_;
}

void VrkWalker::slot(int32_t address) {
  const core::VrkType* type = reader_.readTypecode(address);
  int32_t payload = addressPlus(address, core::INTEGER_SIZE);
  if (type == VrkTypes::LIST) {
    if (int32_t block = reader_.readInt(payload); block != 0) {
      // The reader makes a view of a list in a slot from its element type:
      // the basic types and slots have their own, records need views of
      // their own, and a list of lists has none (refused with the reader's
      // own message).
      const core::VrkType* elements = reader_.readTypecode(addressPlus(block, core::INTEGER_SIZE));
      if (elements != VrkTypes::BOOLEAN && elements != VrkTypes::FLOAT && elements != VrkTypes::INTEGER &&
          elements != VrkTypes::STRING && elements != VrkTypes::DYNAMIC)
        elements->createInstance(&reader_);
      list(block);
    }
    return;
  }
  if (type == VrkTypes::DYNAMIC) type->createInstance(&reader_);  // a slot can't hold a slot: throws
  if (const core::ComposedType* composed = type->asComposed()) {
    // Only a record type with views can be read through a slot.
    int32_t target = reader_.readInt(payload);
    composed->createInstance(&reader_);
    if (enter(target, composed)) {
      record(*composed, target);
      leave(target, composed);
    }
    return;
  }
  element(type, payload);
}

void VrkWalker::list(int32_t address) {
  VrkListBase view(&reader_, nullptr);
  view.setAddress(address);  // checks the block against the buffer
  if (!enter(address, view.getType())) return;
  // Addresses wrap as the reader's do: a sum past the 32-bit range reads zeros.
  int32_t at = view.getElementAddress();
  for (int32_t i = 0; i < view.length(); ++i, at = addressPlus(at, view.elementSize)) element(view.getType(), at);
  leave(address, view.getType());
}

void VrkWalker::element(const core::VrkType* type, int32_t address) {
  ++totals_.values;
  if (type == VrkTypes::BOOLEAN) {
    reader_.readBool(address);
  } else if (type == VrkTypes::INTEGER || type == VrkTypes::FLOAT) {
    reader_.readInt(address);
  } else if (type == VrkTypes::STRING) {
    totals_.stringBytes += static_cast<int64_t>(reader_.readString(address).size());
  } else if (type == VrkTypes::LIST) {
    if (int32_t block = reader_.readInt(address); block != 0) list(block);
  } else if (type == VrkTypes::DYNAMIC) {
    slot(address);
  } else if (const core::ComposedType* composed = type->asComposed()) {
    record(*composed, address);
  }
}

void VrkWalker::record(const core::ComposedType& type, int32_t address) {
  ++totals_.records;
  if (const core::ComposedType* parent = type.getParent()) record(*parent, address), --totals_.records;
  for (const auto& field : type.getFields())
    if (field->getType()) element(field->getType(), addressPlus(address, field->getAddress()));
}

}  // namespace vrk::io
