// The resource writer (see VrkWriter.h).
#include "vrk/io/VrkWriter.h"

#include <cstring>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "vrk/core/HeaderRecords.h"
#include "vrk/io/VrkDynamicHelper.h"
#include "vrk/io/VrkLists.h"

namespace vrk::io {

using core::VrkTypes;
using runtime::Dynamic;
using runtime::throwText;

namespace {
constexpr int32_t FILE_VERSION = 1;
// Shifting is done on the unsigned value, so negative numbers keep their two's complement bits:
// 258 is stored as 00 00 01 02, and -1 as four FF bytes.
void bigEndian(uint8_t* p, int32_t value) {
  auto v = static_cast<uint32_t>(value);
  p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}
}  // namespace

// The null check comes first because writing the root asks the typedef set for a typecode. The
// header's bytes are reserved here, so `allocate` never hands them out, and the root starts as the
// null list in case `setRoot` is never called.
VrkWriter::VrkWriter(const core::VrkTypedefSet* typedefSet) : typedefSet_(typedefSet) {
  if (!typedefSet_) runtime::throwNullReference();
  bytes_.assign(size_t(core::VrkHeader::SIZE), 0);
  writeNullList(ROOT_SLOT);
}

// Bounds check shared by the writes into `bytes_`. The sum is 64-bit, so an address near INT32_MAX
// can't wrap past the test. The pointer is good only until the next `allocate`, which may move the
// buffer.
uint8_t* VrkWriter::place(int32_t address, int32_t width) {
  if (address < 0 || int64_t(address) + width > int64_t(bytes_.size()))
    throwText("VrkWriter: write of " + std::to_string(width) + " bytes at address " + std::to_string(address) +
              " outside the allocated space");
  return bytes_.data() + address;
}

void VrkWriter::putInt(int32_t address, int32_t value) { bigEndian(place(address, 4), value); }

// Space is added at the end and never given back, so addresses stay valid while the buffer moves.
// A size of 0 returns the current end, which the next allocation returns too.
int32_t VrkWriter::allocate(int32_t size) {
  if (size < 0) throwText("VrkWriter: can't allocate " + std::to_string(size) + " bytes");
  if (int64_t(bytes_.size()) + size > INT32_MAX) throwText("VrkWriter: the file would pass 2 GB");
  auto address = static_cast<int32_t>(bytes_.size());
  bytes_.resize(bytes_.size() + size_t(size), 0);
  return address;
}

void VrkWriter::writeInt(int32_t address, int32_t value) { putInt(address, value); }
void VrkWriter::writeBool(int32_t address, bool value) { *place(address, 1) = value ? 1 : 0; }
// The value is narrowed to a 32-bit float and its bits are stored as an integer: 1.0 becomes 3F 80
// 00 00, while 0.1 reads back slightly changed.
void VrkWriter::writeFloat(int32_t address, double value) {
  auto f = static_cast<float>(value);
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  putInt(address, static_cast<int32_t>(bits));
}

// Equal strings share one index: writing "a", "b", "a" gives 0, 1, 0. The index is the table size
// before the push, so map and table must grow together. `strings_` is a deque, so references
// handed out by `readString` survive later additions.
int32_t VrkWriter::stringIndex(const std::string& value) {
  auto [it, added] = indices_.try_emplace(value, static_cast<int32_t>(strings_.size()));
  if (added) strings_.push_back(value);
  return it->second;
}

void VrkWriter::writeString(int32_t address, const std::string& value) {
  // Checked before the string is collected, so a refused write leaves no unused entry in the
  // table.
  place(address, 4);
  putInt(address, stringIndex(value));
}

void VrkWriter::writeTypecode(int32_t address, const core::VrkType* type) {
  if (!type || !typedefSet_->contains(type))
    throwText("VrkWriter: type " + (type ? type->getName() : std::string("null")) + " is not in the typedef set");
  putInt(address, typedefSet_->getTypecode(type));
}

bool VrkWriter::readBool(int32_t address) {
  return static_cast<uint32_t>(address) < bytes_.size() && bytes_[static_cast<uint32_t>(address)] != 0;
}

int32_t VrkWriter::readInt(int32_t address) {
  uint32_t v = 0;
  // Each byte is tested by itself, so a read across the end fills up with zeros: if only 01 02
  // remain, the result is 0x01020000.
  for (uint32_t k = 0; k < 4; ++k) {
    uint32_t p = static_cast<uint32_t>(address) + k;
    v = v << 8 | (p < bytes_.size() ? bytes_[p] : 0u);
  }
  return static_cast<int32_t>(v);
}

double VrkWriter::readFloat(int32_t address) {
  uint32_t bits = static_cast<uint32_t>(readInt(address));
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

const std::string& VrkWriter::readString(int32_t address) {
  int32_t index = readInt(address);
  // A zeroed string slot holds index 0, so it reads as the first string collected, or throws while
  // there is none.
  if (index < 0 || size_t(index) >= strings_.size())
    throwText("VrkWriter: string index " + std::to_string(index) + " out of range");
  return strings_[size_t(index)];
}

const core::VrkType* VrkWriter::readTypecode(int32_t address) {
  int32_t code = readInt(address);
  const core::VrkType* type = typedefSet_->getType(code);
  if (!type) throwText("VrkWriter: typecode " + std::to_string(code) + " out of range");
  return type;
}

void VrkWriter::writeNullList(int32_t address) {
  // The whole slot is checked before the typecode goes in, so a slot cut off by the end is not
  // left half written.
  place(address, core::DYNAMIC_SIZE);
  writeTypecode(address, VrkTypes::LIST);
  putInt(address + 4, 0);
}

void VrkWriter::writeListSlot(int32_t address, const VrkListBase& list) {
  place(address, core::DYNAMIC_SIZE);
  writeTypecode(address, VrkTypes::LIST);
  putInt(address + 4, list.getAddress());
}

void VrkWriter::writeValue(int32_t address, const Dynamic& value) {
  if (value.isNull()) return writeNullList(address);
  // List views are caught here and stored by block address; other non-null values go to the
  // helper.
  if (value.isObject())
    if (auto list = std::dynamic_pointer_cast<VrkListBase>(value.asObject())) return writeListSlot(address, *list);
  place(address, core::DYNAMIC_SIZE);
  VrkDynamicHelper::writeDynamic(*this, address, value);
}

// The block is allocated at its full length first, then filled in order. An unsupported element
// type is reported at the first value, so an empty `values` gives an empty block without that
// error.
int32_t VrkWriter::newList(const core::VrkType* elementType, const std::vector<Dynamic>& values) {
  if (!elementType) runtime::throwNullReference();
  VrkListBase block(this, elementType);
  block.allocateNew(static_cast<int32_t>(values.size()));
  int32_t at = block.getElementAddress();
  for (const Dynamic& v : values) {
    if (elementType == VrkTypes::BOOLEAN)
      writeBool(at, v.toBool());
    else if (elementType == VrkTypes::INTEGER)
      writeInt(at, v.toInt());
    else if (elementType == VrkTypes::FLOAT)
      writeFloat(at, v.toFloat());
    else if (elementType == VrkTypes::STRING)
      writeString(at, v.isString() ? v.asString() : v.toString());
    else if (elementType == VrkTypes::DYNAMIC)
      writeValue(at, v);
    else
      throwText("VrkWriter: a list of " + elementType->getName() + " is built through its record views");
    at += elementType->getSize();
  }
  return block.getAddress();
}

void VrkWriter::setField(const core::VrkObject& record, const std::string& name, const Dynamic& value) {
  const core::ComposedType* type = record.getVrkType();
  if (!type) runtime::throwNullReference();
  const core::VrkField* field = type->findField(name);
  if (!field) throwText("VrkWriter: " + type->getName() + " has no field " + name);
  // The view's address is used as an address in this writer's space, so the record must have been
  // allocated here.
  int32_t at = record.getAddress() + field->getAddress();
  const core::VrkType* kind = field->getType();
  if (kind == VrkTypes::BOOLEAN) return writeBool(at, value.toBool());
  if (kind == VrkTypes::INTEGER) return writeInt(at, value.toInt());
  if (kind == VrkTypes::FLOAT) return writeFloat(at, value.toFloat());
  if (kind == VrkTypes::STRING) return writeString(at, value.isString() ? value.asString() : value.toString());
  if (kind == VrkTypes::DYNAMIC) return writeValue(at, value);
  if (kind == VrkTypes::LIST) {
    // A list field holds only the block address, without the typecode a dynamic slot carries.
    if (value.isObject())
      if (auto list = std::dynamic_pointer_cast<VrkListBase>(value.asObject())) return writeInt(at, list->getAddress());
    if (value.isNull() || value.isInt()) return writeInt(at, value.toInt());
    throwText("VrkWriter: field " + name + " takes a list view or a list address");
  }
  throwText("VrkWriter: the embedded record " + name + " is written through its own view");
}

Bytes VrkWriter::finish() const {
  // Strings and table go into a copy, so `bytes_` keeps ending where the next `allocate`
  // continues.
  Bytes out = bytes_;
  auto append = [&](int32_t v) {
    size_t at = out.size();
    out.resize(at + 4);
    bigEndian(out.data() + at, v);
  };
  std::vector<int32_t> addresses;
  addresses.reserve(strings_.size());
  for (const std::string& s : strings_) {
    // The address noted is that of the length word, not of the first character. With a 24-byte
    // header and nothing else allocated, "ab" and "c" land at 24 and 30, and the table starts at
    // 35.
    addresses.push_back(static_cast<int32_t>(out.size()));
    append(static_cast<int32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
  }
  auto table = static_cast<int32_t>(out.size());
  append(static_cast<int32_t>(strings_.size()));
  for (int32_t a : addresses) append(a);
  // The narrowing casts above could only have wrapped in a file beyond this limit, which is
  // refused here before it is returned.
  if (out.size() > size_t(INT32_MAX)) throwText("VrkWriter: the file would pass 2 GB");
  // The header is filled in last because the table's address is known only now; the root slot came
  // along with the copy.
  bigEndian(out.data() + 0, FILE_VERSION);
  bigEndian(out.data() + 4, typedefSet_->getHash());
  bigEndian(out.data() + 8, 0);
  bigEndian(out.data() + 12, table);
  return out;
}

HELIX_DEFINE_CLASS(VrkWriter, "vrk.io.VrkWriter", VrkIO) {
  c.method("setRoot", &VrkWriter::setRoot)
      .method("writeValue", &VrkWriter::writeValue)
      .method("writeNullList", &VrkWriter::writeNullList)
      .rawMethod("setField", [](VrkWriter& w, runtime::Args a) -> Dynamic {
        // Missing arguments become a null record, an empty name and a null value.
        auto record = a.size() > 0 ? a[0].as<core::VrkObject>() : nullptr;
        w.setField(*runtime::checked(record), a.size() > 1 ? a[1].toString() : "", a.size() > 2 ? a[2] : Dynamic());
        return {};
      });
}

}  // namespace vrk::io
