// VrkWriter: builds a resource file that the reader accepts, byte for byte
// in the container's layout, through the same record I/O interface the
// reader serves — so the record classes' setters, list creators and
// `allocateNew` write with the very types and offsets the reader reads with.
//
// Usage (a content compiler):
//   VrkWriter out(typedefSet);
//   VrkMusic music(&out);  music.allocateNew();  music.setLoop(true);
//   out.setField(music, "name", "Theme");        // by field name
//   auto& tiles = tileset.createTiles(3);        // a list of records
//   out.setRoot(runtime::Dynamic(list));         // a record or list view
//   Bytes file = out.finish();
//
// Beyond the reader's own write path it writes a list view into a dynamic
// slot (typecode 4 with the block's address) and the null list (address 0),
// and builds a list block from dynamic values in one call.
//
// Space is handed out from address 24 on (the header comes first), zeroed.
// Strings are collected as they are written and the string table is placed
// after everything else by `finish`. Writes outside the allocated space and
// types the typedef set does not number are text errors.
//
// Depends on: VrkIO, the type system, the list views. Does not: write a
// stored type table (files are read with the typedef set's own types).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Dynamic.h"
#include "vrk/core/VrkObject.h"
#include "vrk/core/VrkTypedefSet.h"
#include "vrk/io/VrkIO.h"

namespace vrk::io {

class VrkListBase;

class VrkWriter final : public VrkIO {
  HELIX_CLASS(VrkWriter)
 public:
  explicit VrkWriter(const core::VrkTypedefSet* typedefSet);
  // Views point at the writer: it stays where it was made.
  VrkWriter(const VrkWriter&) = delete;
  VrkWriter& operator=(const VrkWriter&) = delete;

  // The root slot of the header: a boolean, number, string, record view or
  // list view; null writes the null list.
  void setRoot(const runtime::Dynamic& value) { writeValue(ROOT_SLOT, value); }
  // A dynamic slot at `address`, as `setRoot` takes it.
  void writeValue(int32_t address, const runtime::Dynamic& value);
  // A list view into a dynamic slot; address 0 (an unpointed view) is null.
  void writeListSlot(int32_t address, const VrkListBase& list);
  void writeNullList(int32_t address);

  // A new zeroed record of `type`; returns its address.
  int32_t newRecord(const core::ComposedType& type) { return allocate(type.getSize()); }
  // A list block of these values (booleans, numbers, strings or dynamic
  // slots, by the element type); returns its address.
  int32_t newList(const core::VrkType* elementType, const std::vector<runtime::Dynamic>& values);
  // Writes the field `name` of the record shown by `record` (its own or an
  // inherited field). Scalars take their kind of value; a list field takes a
  // list view or a block address; a dynamic field takes what `writeValue`
  // takes; an embedded record cannot be set as a whole.
  void setField(const core::VrkObject& record, const std::string& name, const runtime::Dynamic& value);

  // The finished file: the space written so far, then the strings and the
  // string table, and the header. The writer can go on afterwards.
  Bytes finish() const;

  bool readBool(int32_t address) override;
  double readFloat(int32_t address) override;
  int32_t readInt(int32_t address) override;
  const std::string& readString(int32_t address) override;
  void writeInt(int32_t address, int32_t value) override;
  void writeBool(int32_t address, bool value) override;
  void writeFloat(int32_t address, double value) override;
  void writeString(int32_t address, const std::string& value) override;
  bool isReader() const override { return false; }
  bool isWriter() const override { return true; }
  int32_t allocate(int32_t size) override;
  void writeTypecode(int32_t address, const core::VrkType* type) override;
  const core::VrkType* readTypecode(int32_t address) override;

  int32_t stringIndex(const std::string& value);

 private:
  static constexpr int32_t ROOT_SLOT = 16;
  uint8_t* place(int32_t address, int32_t width);
  void putInt(int32_t address, int32_t value);

  const core::VrkTypedefSet* typedefSet_;
  std::vector<uint8_t> bytes_;
  std::deque<std::string> strings_;
  std::unordered_map<std::string, int32_t> indices_;
};

}  // namespace vrk::io
