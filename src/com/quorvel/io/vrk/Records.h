// The game's 46 record classes, generated from the schema (Schema.h): one
// view class per record type with its type object, field objects,
// accessors, member views and members by name.
//
// Views are flyweights over a VrkIO (the reader, or the writer when the
// game's data files are built); list and embedded getters re-point the
// view's own member views. Build the types first with `Typedefs::get()`.
//
// Depends on: the resource format's record generator. Does not: turn
// records into models (the model readers do).
#pragma once

#include "com/quorvel/io/vrk/Schema.h"
#include "vrk/core/RecordMacros.h"

namespace quorvel::io::vrk {

using ::vrk::core::VrkObject;

QUORVEL_VRK_RECORDS(VRK_DECLARE_RECORD)
QUORVEL_VRK_RECORDS(VRK_RECORD_CLASS)

// Registers every record class by its dotted name.
void registerRecordClasses();

}  // namespace quorvel::io::vrk
