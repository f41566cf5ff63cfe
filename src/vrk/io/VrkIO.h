// VrkIO: the record I/O interface every view reads and writes through.
//
// Addresses are absolute byte offsets from the start of the file buffer. The
// reader implements it read-only (every write throws); the writer builds a
// new file through the same operations, so record views and list views work
// unchanged on both.
//
// Depends on: runtime::Object, the type system. Does not: hold any bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace vrk::core {
class VrkType;
}

namespace vrk::io {

// The bytes of a whole file.
using Bytes = std::vector<uint8_t>;

// An address plus an offset, wrapping as the format's 32-bit addresses do:
// addresses come from the data, and a sum past the 32-bit range must not be
// undefined behaviour (it reads zeros like any address outside the buffer).
inline int32_t addressPlus(int32_t address, int32_t offset) {
  return static_cast<int32_t>(static_cast<uint32_t>(address) + static_cast<uint32_t>(offset));
}

// The big-endian integer and float at `p`, which the caller has checked.
inline int32_t loadInt(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]));
}
inline double loadFloat(const uint8_t* p) {
  uint32_t bits = static_cast<uint32_t>(loadInt(p));
  float f;
  static_assert(sizeof f == sizeof bits);
  __builtin_memcpy(&f, &bits, sizeof f);
  return f;
}

class VrkIO : public runtime::Object {
  HELIX_CLASS(VrkIO)
 public:
  virtual bool readBool(int32_t address) = 0;
  virtual double readFloat(int32_t address) = 0;
  virtual int32_t readInt(int32_t address) = 0;
  // The text stays valid as long as the I/O object holds its string table.
  virtual const std::string& readString(int32_t address) = 0;
  virtual void writeInt(int32_t address, int32_t value) = 0;
  virtual void writeBool(int32_t address, bool value) = 0;
  virtual void writeFloat(int32_t address, double value) = 0;
  virtual void writeString(int32_t address, const std::string& value) = 0;
  virtual bool isReader() const = 0;
  virtual bool isWriter() const = 0;
  virtual int32_t allocate(int32_t size) = 0;
  virtual void writeTypecode(int32_t address, const core::VrkType* type) = 0;
  // Never null: an unknown typecode is an error.
  virtual const core::VrkType* readTypecode(int32_t address) = 0;

  // Checks that a list block of `length` elements of `elementSize` bytes at
  // `address` lies inside the data; a reader throws a text error naming the
  // fault. Others accept any block.
  virtual void checkListBlock(int32_t address, int32_t length, int32_t elementSize) {
    (void)address, (void)length, (void)elementSize;
  }

  // The same reads, done in place when the I/O object lets its bytes, its
  // decoded strings and its type table be read directly (the reader does),
  // else through the operations above. Views read through these: a walk
  // then costs no call per field.
  int32_t readIntAt(int32_t address) {
    uint32_t a = static_cast<uint32_t>(address);
    if (direct_.bytes && direct_.size >= 4 && a <= direct_.size - 4) return loadInt(direct_.bytes + a);
    return readInt(address);
  }
  bool readBoolAt(int32_t address) {
    uint32_t a = static_cast<uint32_t>(address);
    if (direct_.bytes) return a < direct_.size && direct_.bytes[a] != 0;
    return readBool(address);
  }
  double readFloatAt(int32_t address) {
    if (!direct_.bytes) return readFloat(address);
    uint32_t bits = static_cast<uint32_t>(readIntAt(address));
    float f;
    static_assert(sizeof f == sizeof bits);
    __builtin_memcpy(&f, &bits, sizeof f);
    return f;
  }
  const std::string& readStringAt(int32_t address) {
    if (direct_.strings)
      if (const std::string* s = decodedString(readIntAt(address))) return *s;
    return readString(address);
  }

  // ---- the check-once path ------------------------------------------------
  // A view checks a record or list block once, when it is pointed, and then
  // reads through the pointer these give, with no check per read.

  // The bytes from `address` when `span` of them lie inside the data read in
  // place; null when they do not (the view then reads through the checked
  // operations, which give zeros past the end).
  const uint8_t* inPlace(int32_t address, uint32_t span) const {
    // Without bytes the size is 0, so only an empty span at 0 passes, and it
    // gives the null pointer.
    uint64_t end = uint64_t(static_cast<uint32_t>(address)) + span;
    return end <= direct_.size ? direct_.bytes + static_cast<uint32_t>(address) : nullptr;
  }
  // The decoded text of string `index`; null when the index is out of range
  // or the string is not decoded yet (the checked read decodes it or fails).
  // When the whole table was decoded up front, one compare decides.
  const std::string* decodedString(int32_t index) const {
    uint32_t i = static_cast<uint32_t>(index);
    if (i < direct_.allDecodedCount) return direct_.strings + i;
    if (i < direct_.stringCount && direct_.decoded[i]) return direct_.strings + i;
    return nullptr;
  }
  // What a typecode read in place names: its type, its element size and the
  // bytes one element takes in a list block (an element of size 0 counts one
  // byte, so that a walk of a block's length is bounded by the buffer). One
  // entry per typecode, so that pointing a list reads one place.
  struct TypeEntry {
    const core::VrkType* type;
    int32_t size;
    uint32_t step;
  };
  // The entry of a typecode; null when the typecode names none (the checked
  // read fails with the reader's message).
  const TypeEntry* typeEntryAt(int32_t code) const {
    uint32_t c = static_cast<uint32_t>(code);
    return c < direct_.typeCount ? direct_.typeEntries + c : nullptr;
  }
  // The type of a typecode read in place; null when the typecode names none.
  const core::VrkType* typeAt(int32_t code) const {
    const TypeEntry* e = typeEntryAt(code);
    return e ? e->type : nullptr;
  }
  // Which basic type a typecode read in place names, when it is one of the
  // three whose value a dynamic slot holds inline; BASIC_OTHER for anything
  // else (which the dynamic helper reads, or refuses).
  enum Basic : uint8_t { BASIC_OTHER, BASIC_BOOLEAN, BASIC_INTEGER, BASIC_FLOAT };
  Basic basicTypecode(int32_t code) const {
    uint32_t c = static_cast<uint32_t>(code);
    return c < direct_.basicCount ? static_cast<Basic>(direct_.basic[c]) : BASIC_OTHER;
  }
  // What pointing a list block reads, side by side: the bytes read in place
  // (size 0 when reads go through calls) and the type entries, with a count
  // of 0 when some typecode names no type (every block then takes the
  // checked pointing, which names the fault).
  struct InPlaceBlock {
    const uint8_t* bytes;
    uint32_t size;
    uint32_t entryCount;
    const TypeEntry* entries;
  };
  const InPlaceBlock* inPlaceBlocks() const { return &direct_.block; }
  // The number of bytes readable in place; 0 when reads go through calls.
  uint32_t inPlaceSize() const { return direct_.bytes ? direct_.size : 0; }

  const core::VrkType* readTypecodeAt(int32_t address) {
    if (direct_.types) {
      uint32_t code = static_cast<uint32_t>(readIntAt(address));
      if (code < direct_.typeCount) return direct_.types[code];
    }
    return readTypecode(address);
  }

 protected:
  // What a reader lets be read in place; empty for the others.
  struct Direct {
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
    const std::string* strings = nullptr;
    const uint8_t* decoded = nullptr;
    // The string count when every string was decoded up front, else 0.
    uint32_t allDecodedCount = 0;
    uint32_t stringCount = 0;
    const core::VrkType* const* types = nullptr;
    const TypeEntry* typeEntries = nullptr;
    uint32_t typeCount = 0;
    // Basic kinds by typecode, for the first few typecodes.
    uint8_t basic[8] = {};
    uint32_t basicCount = 0;
    InPlaceBlock block = {nullptr, 0, 0, nullptr};
  } direct_;
};

}  // namespace vrk::io
