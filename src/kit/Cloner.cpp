/*
 * Copies a value by recursive descent, keeping a table from the identity of each visited container
 * or object to its copy. Arrays and maps are rebuilt in copy, which hands objects to copyObject,
 * and that calls copy again for each field. The table lives for one clone call, so parts shared
 * within a value stay shared, while two calls give separate copies.
 */
#include "kit/Cloner.h"

#include <unordered_map>

#include "runtime/Class.h"
#include "runtime/Object.h"

namespace kit {

namespace {

class DeepCopy {
 public:
  runtime::Dynamic copy(const runtime::Dynamic& v) {
    using T = runtime::Dynamic::Type;
    const void* id = v.identity();
    // A value without an identity cannot be shared, so it needs no lookup.
    if (id) {
      auto seen = copies_.find(id);
      if (seen != copies_.end()) return seen->second;
    }
    switch (v.type()) {
      case T::Array: {
        auto out = runtime::Dynamic::array();
        // Entered in the table before the items are copied: an array that contains itself then
        // finds this copy instead of recursing without end. The maps and objects below follow the
        // same order.
        copies_[id] = out;
        for (const auto& item : v.asArray().items) out.asArray().items.push_back(copy(item));
        return out;
      }
      case T::StringMap: {
        auto out = runtime::Dynamic::stringMap();
        copies_[id] = out;
        for (const auto& [key, item] : v.asStringMap().items) out.asStringMap().items[key] = copy(item);
        return out;
      }
      case T::IntMap: {
        auto out = runtime::Dynamic::intMap();
        copies_[id] = out;
        for (const auto& [key, item] : v.asIntMap().items) out.asIntMap().items[key] = copy(item);
        return out;
      }
      case T::ObjectMap: {
        auto out = runtime::Dynamic::objectMap();
        copies_[id] = out;
        // Only the values are copied; the keys remain the same objects.
        for (const auto& [key, item] : v.asObjectMap().items) out.asObjectMap().items[key] = copy(item);
        return out;
      }
      case T::Object: return copyObject(v);
      default: return v;
    }
  }

 private:
  runtime::Dynamic copyObject(const runtime::Dynamic& v) {
    const auto& object = v.asObject();
    const runtime::Class& cls = object->getClass();
    // Made without construction where the class can be, as the copied
    // fields then say all there is to say about it.
    if (!cls.canCreateEmpty() && !cls.canCreate()) return v;
    runtime::Dynamic out = cls.canCreateEmpty() ? cls.createEmpty() : cls.create({});
    copies_[v.identity()] = out;
    for (const auto& name : cls.fieldNames()) {
      const auto* field = cls.findField(name);
      // A field without a setter is skipped and keeps what creation gave it.
      if (field && field->set) field->set(*out.asObject(), copy(field->get(*object)));
    }
    return out;
  }

  std::unordered_map<const void*, runtime::Dynamic> copies_;
};

}  // namespace

runtime::Dynamic Cloner::clone(const runtime::Dynamic& value) const { return DeepCopy().copy(value); }

}  // namespace kit
