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
};

}  // namespace vrk::io
