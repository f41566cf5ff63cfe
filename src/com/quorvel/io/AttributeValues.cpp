#include "com/quorvel/io/AttributeValues.h"

#include "runtime/DynamicCast.h"
#include "vrk/io/VrkLists.h"

namespace quorvel::io {

using runtime::Dynamic;

runtime::Dynamic AttributeValues::readValue(const Dynamic& stored) {
  if (!stored.isObject()) return stored;
  if (auto values = std::dynamic_pointer_cast<::vrk::io::VrkDynamicList>(stored.asObject())) {
    std::vector<Dynamic> items;
    // Nested views are re-pointed by later reads: walk a copy of the cursor.
    ::vrk::io::VrkDynamicList list(*values);
    for (int32_t i = 0; i < list.length(); ++i) items.push_back(readValue(list.readObject()));
    return Dynamic::array(std::move(items));
  }
  if (auto records = std::dynamic_pointer_cast<::vrk::io::VrkList>(stored.asObject())) {
    if (records->getType() == vrk::VrkMapElement::recordType().get()) {
      ::vrk::io::VrkRecordList<vrk::VrkMapElement> list(&records->io());
      list.setAddress(records->getAddress());
      return readMap(list);
    }
  }
  return stored;
}

runtime::Dynamic AttributeValues::readMap(::vrk::io::VrkRecordList<vrk::VrkMapElement>& elements) {
  Dynamic map = Dynamic::stringMap();
  for (int32_t i = 0, n = elements.length(); i < n; ++i) {
    auto& element = elements.next();
    std::string key = element.getKey();
    Dynamic value = element.getValue();
    map.asStringMap().items[key] = readValue(value);
  }
  return map;
}

}  // namespace quorvel::io
