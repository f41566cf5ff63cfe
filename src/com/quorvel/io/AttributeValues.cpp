/*
 * Walks stored lists and records and copies their contents into plain arrays and string maps.
 * `convert` chooses by attribute type, and the list and map readers do the copying. Record lists
 * hand out one element view that moves with each `next()`, so each loop finishes with an element
 * before advancing. Behaviours are built from the same pieces: `readBehaviors` reads each
 * attachment's attributes through `readBehaviorProperties`, which converts each value by its type.
 */
#include "com/quorvel/io/AttributeValues.h"

#include "com/quorvel/io/RecordListArg.h"
#include "com/quorvel/models/behaviors/BehaviorInstance.h"
#include "runtime/ClassBuilder.h"
#include "runtime/DynamicCast.h"
#include "vrk/io/VrkLists.h"

namespace quorvel::io {

using runtime::Dynamic;
using ::vrk::io::VrkDynamicList;
using ::vrk::io::VrkList;

// Gives null both for a value that is not an object and for an object of another class; `readList`
// turns that into a null value.
static std::shared_ptr<VrkDynamicList> asDynamicList(const Dynamic& value) {
  return value.isObject() ? std::dynamic_pointer_cast<VrkDynamicList>(value.asObject()) : nullptr;
}

// Only a list of key/value records reads as a map: any other record list
// would be read as garbage keys.
static std::shared_ptr<VrkList> asMapList(const Dynamic& value) {
  if (!value.isObject()) return nullptr;
  auto list = std::dynamic_pointer_cast<VrkList>(value.asObject());
  // Compares the type descriptor by identity, not by name.
  if (!list || list->getType() != vrk::VrkMapElement::recordType().get()) return nullptr;
  return list;
}

// The type text decides, not the stored value: a list stored under any other type name is passed
// on unconverted.
Dynamic AttributeValues::convert(const std::string& type, const Dynamic& stored) {
  if (type == "list") return readList(asDynamicList(stored));
  if (type == "map") return readMap(asMapList(stored));
  return stored;
}

Dynamic AttributeValues::readAttribute(const std::string& type, vrk::VrkAttribute& attribute) {
  return convert(type, attribute.getValue());
}

Dynamic AttributeValues::readAttributeDef(const std::string& type, vrk::VrkAttributeDef& declaration) {
  return convert(type, declaration.getDefaultValue());
}

Dynamic AttributeValues::readList(const std::shared_ptr<VrkDynamicList>& list) {
  if (!list) return Dynamic();
  // Walk a copy of the cursor: the caller's view stays where it was.
  VrkDynamicList walk(*list);
  walk.setAddress(list->getAddress());
  std::vector<Dynamic> items;
  // A negative length would become a huge size_t and make `reserve` fail. Clamped to 0, it gives
  // an empty array, as the loop does not run either.
  items.reserve(static_cast<size_t>(std::max(0, walk.length())));
  // Each `readObject` moves the cursor on, so the reads must stay in order. A list inside the list
  // is stored as read, not expanded.
  for (int32_t i = 0, n = walk.length(); i < n; ++i) items.push_back(walk.readObject());
  return Dynamic::array(std::move(items));
}

Dynamic AttributeValues::readMap(const std::shared_ptr<VrkList>& list) {
  // A separate view over the same data is placed at the list's address, so the caller's view does
  // not move. Nested maps come through here as well, which keeps the outer loop's position intact
  // during the recursion.
  if (!list) return Dynamic();
  ::vrk::io::VrkRecordList<vrk::VrkMapElement> elements(&list->io());
  elements.setAddress(list->getAddress());
  return readMap(elements);
}

// Advances the view it is given, unlike the overload above, so the caller must pass one positioned
// at its first element.
Dynamic AttributeValues::readMap(::vrk::io::VrkRecordList<vrk::VrkMapElement>& elements) {
  Dynamic map = Dynamic::stringMap();
  for (int32_t i = 0, n = elements.length(); i < n; ++i) {
    auto& element = elements.next();
    std::string key = element.getKey();
    Dynamic value = element.getValue();
    // Read fully before the next element re-points the shared view.
    if (auto values = asDynamicList(value))
      value = readList(values);
    else if (auto nested = asMapList(value))
      value = readMap(nested);
    // A repeated key keeps the last value.
    map.asStringMap().items[key] = std::move(value);
  }
  return map;
}

Dynamic AttributeValues::readBehaviorProperties(::vrk::io::VrkRecordList<vrk::VrkAttribute>& attributes) {
  Dynamic map = Dynamic::stringMap();
  for (int32_t i = 0, n = attributes.length(); i < n; ++i) {
    auto& attribute = attributes.next();
    const std::string key = std::to_string(attribute.getId());
    // The type is read from the attribute itself, so one map can mix converted lists and maps with
    // values left as stored.
    map.asStringMap().items[key] = readAttribute(attribute.getType(), attribute);
  }
  return map;
}

Dynamic AttributeValues::readBehaviors(::vrk::io::VrkRecordList<vrk::VrkSnippet>& attachments) {
  Dynamic map = Dynamic::stringMap();
  for (int32_t i = 0, n = attachments.length(); i < n; ++i) {
    auto& snippet = attachments.next();
    // The view has already advanced by this point, so skipping a disabled attachment does not
    // disturb the count.
    if (!snippet.getEnabled()) continue;
    const int32_t id = snippet.getId();
    // The properties are read completely here, while the view still points at this attachment.
    auto instance =
        std::make_shared<models::behaviors::BehaviorInstance>(id, readBehaviorProperties(snippet.getProperties()));
    map.asStringMap().items[std::to_string(id)] = Dynamic(instance);
  }
  return map;
}

// By name each view is checked for its kind: a record view of its record
// class, a list of the records named (null is a null reference), and null
// where a list may be missing.
HELIX_DEFINE_CLASS(AttributeValues, "com.quorvel.io.AttributeValues", runtime::Object) {
  c.staticMethod(
       "readAttribute",
       +[](const std::string& type, std::shared_ptr<vrk::VrkAttribute> attribute) {
         return readAttribute(type, *runtime::checked(attribute));
       })
      .staticMethod(
          "readAttributeDef",
          +[](const std::string& type, std::shared_ptr<vrk::VrkAttributeDef> declaration) {
            return readAttributeDef(type, *runtime::checked(declaration));
          })
      .staticMethod(
          "readBehaviorProperties",
          +[](const Dynamic& attributes) {
            auto list = recordList<vrk::VrkAttribute>(attributes);
            return readBehaviorProperties(list);
          })
      .staticMethod(
          "readBehaviors",
          +[](const Dynamic& attachments) {
            auto list = recordList<vrk::VrkSnippet>(attachments);
            return readBehaviors(list);
          })
      .staticMethod(
          "readList", +[](std::shared_ptr<VrkDynamicList> list) { return readList(list); })
      .staticMethod(
          "readMap", +[](const Dynamic& list) -> Dynamic {
            // A null list gives null rather than an empty map, the same answer as the typed
            // overload.
            if (list.isNull()) return {};
            auto elements = recordList<vrk::VrkMapElement>(list);
            return readMap(elements);
          });
}

}  // namespace quorvel::io
