// VrkReader: opens one resource file held in memory and serves every read
// of the record views, list views and dynamic values over it.
//
// `readData` checks the header (version 1, the typedef set's schema tag),
// checks and builds the string table and builds the type table. Reads take
// absolute addresses; a number or boolean read outside the buffer gives zero
// bytes, as the format says. Everything that would index outside the data is
// a text error naming the fault: a string table or string running past the
// end, a negative count, a string index or typecode out of range, a list
// block running past the end. Every write and allocation throws.
//
// Strings are decoded all at once (`initStringList`) or on first use and
// kept. The buffer is shared with the caller, not copied.
//
// Depends on: the type system, the container records, VrkIO. Does not: own
// the typedef set (it must outlive the reader) or open files, except for the
// header check of `canReadFile`.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"
#include "vrk/core/HeaderRecords.h"
#include "vrk/core/VrkTypedefSet.h"
#include "vrk/io/VrkIO.h"

namespace vrk::io {

class VrkReader final : public VrkIO {
  HELIX_CLASS(VrkReader)
 public:
  VrkReader(const core::VrkTypedefSet* typedefSet, bool readStoredTypeInformation, bool initStringList);
  // Views point at the reader: it stays where it was made.
  VrkReader(const VrkReader&) = delete;
  VrkReader& operator=(const VrkReader&) = delete;

  void readData(std::shared_ptr<const Bytes> bytes);
  void readData(Bytes bytes) { readData(std::make_shared<const Bytes>(std::move(bytes))); }
  // Null when the header would be accepted, else the message of the last
  // failing check. The header is read apart: the reader keeps the file and
  // tables it holds, if any.
  std::optional<std::string> canRead(std::shared_ptr<const Bytes> bytes);
  std::optional<std::string> canReadFile(const std::string& path);

  runtime::Dynamic getRoot();
  const std::vector<const core::VrkType*>& getTypeTable() const { return typeTable; }
  void reconfigureComposition(core::ComposedType& type);
  int32_t length() const { return static_cast<int32_t>(size_); }

  bool readBool(int32_t address) override {
    return static_cast<uint32_t>(address) < size_ && bytes_[static_cast<uint32_t>(address)] != 0;
  }
  double readFloat(int32_t address) override;
  int32_t readInt(int32_t address) override {
    uint32_t a = static_cast<uint32_t>(address);
    if (size_ >= 4 && a <= size_ - 4)
      return static_cast<int32_t>(uint32_t(bytes_[a]) << 24 | uint32_t(bytes_[a + 1]) << 16 |
                                  uint32_t(bytes_[a + 2]) << 8 | uint32_t(bytes_[a + 3]));
    return readIntNearEnd(a);
  }
  const std::string& readString(int32_t address) override;
  void writeInt(int32_t, int32_t) override { refuseWrite(); }
  void writeBool(int32_t, bool) override { refuseWrite(); }
  void writeFloat(int32_t, double) override { refuseWrite(); }
  void writeString(int32_t, const std::string&) override { refuseWrite(); }
  bool isReader() const override { return true; }
  bool isWriter() const override { return false; }
  int32_t allocate(int32_t) override;
  void writeTypecode(int32_t, const core::VrkType*) override { refuseWrite(); }
  const core::VrkType* readTypecode(int32_t address) override {
    int32_t code = readInt(address);
    if (static_cast<uint32_t>(code) >= typeTable.size()) badTypecode(code, address);
    return typeTable[static_cast<uint32_t>(code)];
  }
  void checkListBlock(int32_t address, int32_t length, int32_t elementSize) override;

  const core::VrkHeader& getHeader() const { return *header; }

 private:
  [[noreturn]] static void refuseWrite();
  [[noreturn]] void badTypecode(int32_t code, int32_t address) const;
  int32_t readIntNearEnd(uint32_t address) const;
  void setData(std::shared_ptr<const Bytes> bytes);
  void shareTables();
  const std::string& decodeString(int32_t index);
  void readStoredTypes();
  // True when `count` items of `itemSize` bytes from `address` lie inside the data.
  bool fits(int64_t address, int64_t count, int64_t itemSize) const;

  std::shared_ptr<const Bytes> data;
  std::vector<std::shared_ptr<const Bytes>> retired_;
  const uint8_t* bytes_ = nullptr;
  uint32_t size_ = 0;
  std::vector<std::string> stringTable;
  std::vector<uint8_t> decoded_;
  std::vector<const core::VrkType*> typeTable;
  std::vector<TypeEntry> typeEntries_;
  std::vector<std::shared_ptr<core::VrkType>> storedTypes_;
  std::map<std::string, const core::VrkType*, std::less<>> subTypeMap;
  bool initStringList;
  int32_t stringTableAddress = 0;
  bool readStoredTypeInformation;
  const core::VrkTypedefSet* typedefSet;
  std::shared_ptr<core::VrkHeader> header;
};

}  // namespace vrk::io
