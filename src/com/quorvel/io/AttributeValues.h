// Turns stored attribute values into plain values, and behaviour
// attachments into behaviour instances.
//
// Only two attribute types are converted: a "list" value (a dynamic list)
// becomes an array of its values, each left as read; a "map" value (a list
// of key/value records) becomes a string map, in which list values become
// arrays one level deep and map values convert at any depth. A stored value
// of the wrong kind for its type gives null. Every other type keeps the
// stored value as read. Maps are keyed by identifiers in decimal.
//
// Depends on: the record classes and list views, the behaviour instance.
// Does not: interpret values by type beyond lists and maps (the attribute
// model does), keep any view it is given.
#pragma once

#include <memory>
#include <string>

#include "com/quorvel/io/vrk/Records.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace quorvel::io {

struct AttributeValues : runtime::Object {
  HELIX_CLASS(AttributeValues)
  static runtime::Dynamic readAttribute(const std::string& type, vrk::VrkAttribute& attribute);
  static runtime::Dynamic readAttributeDef(const std::string& type, vrk::VrkAttributeDef& declaration);
  // Attribute identifier in decimal to converted value.
  static runtime::Dynamic readBehaviorProperties(::vrk::io::VrkRecordList<vrk::VrkAttribute>& attributes);
  // Behaviour identifier in decimal to BehaviorInstance; disabled
  // attachments are left out.
  static runtime::Dynamic readBehaviors(::vrk::io::VrkRecordList<vrk::VrkSnippet>& attachments);

  static runtime::Dynamic readList(const std::shared_ptr<::vrk::io::VrkDynamicList>& list);
  static runtime::Dynamic readMap(const std::shared_ptr<::vrk::io::VrkList>& list);
  static runtime::Dynamic readMap(::vrk::io::VrkRecordList<vrk::VrkMapElement>& elements);

  // One stored value converted by its attribute type.
  static runtime::Dynamic convert(const std::string& type, const runtime::Dynamic& stored);
};

}  // namespace quorvel::io
