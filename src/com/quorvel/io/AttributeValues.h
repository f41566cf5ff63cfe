// Turns stored attribute maps into dynamic values.
//
// A map is a list of key/value records. A value that is a dynamic list
// becomes an array of its values; a list of key/value records becomes a
// nested string map read the same way; anything else is kept as read.
//
// Depends on: the record classes and list views. Does not: convert values by
// an attribute's declared type (the behaviour reader does).
#pragma once

#include "com/quorvel/io/vrk/Records.h"
#include "runtime/Dynamic.h"

namespace quorvel::io {

struct AttributeValues {
  static runtime::Dynamic readMap(::vrk::io::VrkRecordList<vrk::VrkMapElement>& elements);
  // One stored value, lists and nested maps resolved.
  static runtime::Dynamic readValue(const runtime::Dynamic& stored);
};

}  // namespace quorvel::io
