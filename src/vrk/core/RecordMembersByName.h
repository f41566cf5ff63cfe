// What the members of a record class take when a script writes them by
// name: its field objects and its type object (statics), and its member
// views. Each write is checked by kind: a value of another class, or null,
// is a text error naming the member and what it takes, and the member keeps
// its value.
//
// A field object written is held for as long as its static holds it (the
// statics are raw pointers, into the type's own field list for the ones the
// class built). A type object that was a class's once is kept for the whole
// run: typedef sets, readers' type tables, list views and child types name
// it by raw pointer.
//
// Depends on: the type system, the list views, runtime checks. Does not:
// move any view (the getters re-point what they find in the member).
#pragma once

#include <memory>
#include <string>

#include "runtime/CheckedValue.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"
#include "vrk/core/VrkType.h"
#include "vrk/io/VrkLists.h"

namespace vrk::core::detail {

// A field object written into the field static `slot` of class `owner`.
void assignField(VrkField*& slot, const runtime::Class& owner, const char* name, const runtime::Dynamic& value);
// The field object the class's type building makes for `slot`: from then on
// the one that counts as the class's own.
void builtField(VrkField*& slot, VrkField* built);
// A type object written into the type static `slot` of class `owner`.
void assignType(std::shared_ptr<ComposedType>& slot, const runtime::Class& owner, const char* name,
                const runtime::Dynamic& value);

// A member view written into `owner`'s member `name`: a view of class V (a
// list of integers or of dynamic values, an embedded record).
template <class V>
std::shared_ptr<V> memberView(const runtime::Object& owner, const char* name, const runtime::Dynamic& value) {
  return runtime::checkedValue<std::shared_ptr<V>>(owner.getClass(), name, value);
}

// What a list of records holds, for the message of a refused list.
std::string describeList(const runtime::Dynamic& value);

// A member list of records of class X written into `owner`'s member `name`:
// a list whose flyweight is an X made by X's list maker, the kind the
// getter hands out typed (a list read from a dynamic value or taken from
// another record's member is one).
template <class X>
std::shared_ptr<io::VrkList> memberRecordList(const runtime::Object& owner, const char* name,
                                              const runtime::Dynamic& value) {
  const std::string member = std::string("Field ") + name + " of " + owner.getClass().name();
  if (value.isNull()) runtime::throwText(member + " cannot be null");
  auto list = value.isObject() ? std::dynamic_pointer_cast<io::VrkRecordList<X>>(value.asObject()) : nullptr;
  if (!list)
    runtime::throwText(member + " wants a " + io::VrkList::staticClass().name() + " of " + X::staticClass().name() +
                       ", not " + describeList(value));
  return list;
}

}  // namespace vrk::core::detail
