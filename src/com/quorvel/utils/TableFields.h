// Tables of objects read and written by name: a read gives a new dynamic
// container of the entries (a copy of the table, as ModelMaps.h makes), a
// write replaces the live table with one built from the written container,
// after every entry is checked to be of the table's class (a text error
// naming the field and what it wants otherwise, and the table unchanged).
//
// For a table held by pointer (null: the table is absent, as a scene's are
// before it loads) a write of null drops it; for a table held in place null
// is refused.
//
// Depends on: the class builder, the checked values. Does not: keep the
// written container itself: later changes to it reach nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <tsl/ordered_map.h>

#include "runtime/CheckedValue.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::utils {

template <class T>
using ObjectTable = tsl::ordered_map<int32_t, std::shared_ptr<T>>;
template <class T>
using ObjectList = std::vector<std::shared_ptr<T>>;

template <class T>
runtime::Dynamic tableValue(const ObjectTable<T>& table) {
  runtime::Dynamic out = runtime::Dynamic::intMap();
  for (const auto& [key, value] : table) out.asIntMap().items[key] = runtime::Dynamic(value);
  return out;
}

template <class T>
runtime::Dynamic listValue(const ObjectList<T>& list) {
  return runtime::Dynamic::array(std::vector<runtime::Dynamic>(list.begin(), list.end()));
}

template <class T>
bool checkedTable(const runtime::Class& owner, const char* name, const runtime::Dynamic& v, runtime::Nulls nulls,
                  ObjectTable<T>& out) {
  return runtime::checkedIntMap<std::shared_ptr<T>>(
      owner, name, v, nulls, [&out](int32_t key, std::shared_ptr<T> entry) { out[key] = std::move(entry); });
}

template <class T>
bool checkedObjectList(const runtime::Class& owner, const char* name, const runtime::Dynamic& v, runtime::Nulls nulls,
                       ObjectList<T>& out) {
  return runtime::checkedList<std::shared_ptr<T>>(
      owner, name, v, nulls, [&out](std::shared_ptr<T> entry) { out.push_back(std::move(entry)); });
}

// An integer table held by pointer.
template <class Self, class T>
void tableField(runtime::ClassBuilder<Self>& c, const char* name, std::shared_ptr<ObjectTable<T>> Self::*member) {
  c.property(
      name, [member](Self& s) { return s.*member ? tableValue(*(s.*member)) : runtime::Dynamic(); },
      [member, name](Self& s, const runtime::Dynamic& v) {
        auto table = std::make_shared<ObjectTable<T>>();
        s.*member = checkedTable(s.getClass(), name, v, runtime::Nulls::allowed, *table) ? table : nullptr;
      });
}

// An integer table held in place.
template <class Self, class T>
void tableField(runtime::ClassBuilder<Self>& c, const char* name, ObjectTable<T> Self::*member) {
  c.property(
      name, [member](Self& s) { return tableValue(s.*member); },
      [member, name](Self& s, const runtime::Dynamic& v) {
        ObjectTable<T> table;
        checkedTable(s.getClass(), name, v, runtime::Nulls::refused, table);
        s.*member = std::move(table);
      });
}

// A list held by pointer.
template <class Self, class T>
void listField(runtime::ClassBuilder<Self>& c, const char* name, std::shared_ptr<ObjectList<T>> Self::*member) {
  c.property(
      name, [member](Self& s) { return s.*member ? listValue(*(s.*member)) : runtime::Dynamic(); },
      [member, name](Self& s, const runtime::Dynamic& v) {
        auto list = std::make_shared<ObjectList<T>>();
        s.*member = checkedObjectList(s.getClass(), name, v, runtime::Nulls::allowed, *list) ? list : nullptr;
      });
}

// A list held in place.
template <class Self, class T>
void listField(runtime::ClassBuilder<Self>& c, const char* name, ObjectList<T> Self::*member) {
  c.property(
      name, [member](Self& s) { return listValue(s.*member); },
      [member, name](Self& s, const runtime::Dynamic& v) {
        ObjectList<T> list;
        checkedObjectList(s.getClass(), name, v, runtime::Nulls::refused, list);
        s.*member = std::move(list);
      });
}

}  // namespace quorvel::utils
