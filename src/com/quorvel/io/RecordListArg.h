// A list view handed over by name, read as a typed list of records: the
// readers that scripts call with a record's list take it through here.
//
// Depends on: the resource format's lists and types, runtime errors. Does
// not: copy the records (the typed list reads the same block).
#pragma once

#include "runtime/Dynamic.h"
#include "runtime/Error.h"
#include "vrk/io/VrkLists.h"

namespace quorvel::io {

// A list view of records of type T (or of a kind of T), re-read through a
// typed list over the same block. Null is a null reference; a list of
// another kind of record is "Invalid Cast".
template <class T>
::vrk::io::VrkRecordList<T> recordList(const runtime::Dynamic& value) {
  auto list = value.as<::vrk::io::VrkList>();
  if (!list) runtime::throwNullReference();
  const auto* type = list->getType() ? list->getType()->asComposed() : nullptr;
  if (list->length() > 0 && (!type || !type->isA(T::recordType().get()))) runtime::throwText("Invalid Cast");
  ::vrk::io::VrkRecordList<T> typed(&list->io());
  typed.setAddress(list->getAddress());
  return typed;
}

}  // namespace quorvel::io
