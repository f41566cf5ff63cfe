// Writing attribute values as the game data stores them (dynamic lists and
// lists of key/value records), and describing values read back with their
// kinds, so that 1 and 1.0, "1" and 1, arrays and list views tell apart.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "com/quorvel/io/vrk/Records.h"
#include "runtime/Class.h"
#include "runtime/Dynamic.h"
#include "vrk/io/VrkLists.h"
#include "vrk/io/VrkWriter.h"

namespace testing_support {

// A dynamic list of these values; list views among them are written as lists.
inline runtime::Dynamic dynamicList(::vrk::io::VrkWriter& out, const std::vector<runtime::Dynamic>& values) {
  auto list = std::make_shared<::vrk::io::VrkDynamicList>(&out);
  list->setAddress(out.newList(::vrk::core::VrkTypes::DYNAMIC, values));
  return runtime::Dynamic(list);
}

// A list of key/value records, in this order (duplicate keys allowed).
inline runtime::Dynamic mapList(::vrk::io::VrkWriter& out,
                                const std::vector<std::pair<std::string, runtime::Dynamic>>& entries) {
  auto list = std::make_shared<::vrk::io::VrkRecordList<quorvel::io::vrk::VrkMapElement>>(&out);
  list->allocateNew(static_cast<int32_t>(entries.size()));
  for (const auto& [key, value] : entries) {
    auto& element = list->next();
    element.setKey(key);
    out.setField(element, "value", value);
  }
  return runtime::Dynamic(list);
}

// 1 -> "1", 1.5 -> "1.5f", "a" -> "'a'", arrays "[..]", maps "{k: v}",
// objects "<class name>".
inline std::string describe(const runtime::Dynamic& v) {
  using T = runtime::Dynamic::Type;
  switch (v.type()) {
    case T::Float: return v.toString() + "f";
    case T::String: return "'" + v.asString() + "'";
    case T::Array: {
      std::string out = "[";
      for (const auto& item : v.asArray().items) out += (out.size() > 1 ? ", " : "") + describe(item);
      return out + "]";
    }
    case T::StringMap: {
      std::string out = "{";
      for (const auto& [key, item] : v.asStringMap().items)
        out += (out.size() > 1 ? ", " : "") + key + ": " + describe(item);
      return out + "}";
    }
    case T::Object: return "<" + v.asObject()->getClass().name() + ">";
    default: return v.toString();
  }
}

}  // namespace testing_support
