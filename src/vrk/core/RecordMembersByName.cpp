// Record members written by name (see RecordMembersByName.h).
#include "vrk/core/RecordMembersByName.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "runtime/Class.h"
#include "runtime/Error.h"

namespace vrk::core::detail {

namespace {

// What a field static held before any write by name, and what it holds now
// when that is another field object.
struct FieldSlot {
  VrkField* built = nullptr;
  std::shared_ptr<VrkField> standIn;
};

std::unordered_map<const void*, FieldSlot>& fieldSlots() {
  static std::unordered_map<const void*, FieldSlot> slots;
  return slots;
}

}  // namespace

void assignField(VrkField*& slot, const runtime::Class& owner, const char* name, const runtime::Dynamic& value) {
  auto field = runtime::checkedValue<std::shared_ptr<VrkField>>(owner, name, value);
  auto [entry, first] = fieldSlots().try_emplace(&slot);
  FieldSlot& s = entry->second;
  if (first) s.built = slot;
  const bool wasStandIn = slot != s.built, isStandIn = field.get() != s.built;
  VrkField::countStandIn(int(isStandIn) - int(wasStandIn));
  s.standIn = isStandIn ? std::move(field) : nullptr;
  slot = isStandIn ? s.standIn.get() : s.built;
}

void builtField(VrkField*& slot, VrkField* built) {
  if (auto entry = fieldSlots().find(&slot); entry != fieldSlots().end()) {
    // A field object written before the type was built gives way to it.
    if (slot != entry->second.built) VrkField::countStandIn(-1);
    entry->second = FieldSlot{built, nullptr};
  }
  slot = built;
}

void assignType(std::shared_ptr<ComposedType>& slot, const runtime::Class& owner, const char* name,
                const runtime::Dynamic& value) {
  auto type = runtime::checkedValue<std::shared_ptr<ComposedType>>(owner, name, value);
  if (type == slot) return;
  // Never freed, as the type objects the classes build are not.
  static auto* const kept = new std::vector<std::shared_ptr<ComposedType>>();
  if (slot && std::find(kept->begin(), kept->end(), slot) == kept->end()) kept->push_back(slot);
  slot = std::move(type);
}

std::string describeList(const runtime::Dynamic& value) {
  auto list = value.isObject() ? std::dynamic_pointer_cast<io::VrkList>(value.asObject()) : nullptr;
  if (!list || !list->obj) return runtime::describeValue(value);
  return "a " + list->getClass().name() + " of " + list->obj->getClass().name();
}

}  // namespace vrk::core::detail
