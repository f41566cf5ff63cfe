// The container's own records: the 24-byte header at address 0 of every
// file, and the type-info and field-info records of the optional stored
// type table. They take typecodes 6, 7 and 8 in every typedef set.
//
// Depends on: the record generator. Does not: check what the header holds
// (the reader does).
#pragma once

#include "vrk/core/RecordMacros.h"

#define VRK_HEADER_RECORDS(R)                                     \
  R(VrkHeader, VRK_HEADER, "vrk.core.header", VrkObject, 24)      \
  R(VrkTypeInfo, VRK_TYPE_INFO, "vrk.core.header", VrkObject, 16) \
  R(VrkFieldInfo, VRK_FIELD_INFO, "vrk.core.header", VrkObject, 12)

#define VRK_FIELDS_VrkHeader(F)                     \
  F(Int, version, Version, _)                       \
  F(Int, typeTableHash, TypeTableHash, _)           \
  F(Int, typeTablePointer, TypeTablePointer, _)     \
  F(Int, stringTablePointer, StringTablePointer, _) \
  F(Dynamic, root, Root, _)
#define VRK_FIELDS_VrkTypeInfo(F)         \
  F(String, name, Name, _)                \
  F(String, parent, Parent, _)            \
  F(Int, fieldsPointer, FieldsPointer, _) \
  F(Int, size, Size, _)
#define VRK_FIELDS_VrkFieldInfo(F) \
  F(String, name, Name, _)         \
  F(String, type, Type, _)         \
  F(Int, fieldAddress, FieldAddress, _)

namespace vrk::core {
VRK_HEADER_RECORDS(VRK_DECLARE_RECORD)
VRK_HEADER_RECORDS(VRK_RECORD_CLASS)
}  // namespace vrk::core
