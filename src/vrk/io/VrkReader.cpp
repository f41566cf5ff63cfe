// The resource reader (see VrkReader.h).
#include "vrk/io/VrkReader.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "runtime/CheckedValue.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "vrk/core/SubstituteType.h"
#include "vrk/core/TypeValues.h"
#include "vrk/io/VrkDynamicHelper.h"

namespace vrk::io {

using runtime::throwText;

namespace {
// Reads a resource held in memory: checks its header, builds the string and type tables, and then
// serves values by address to the views. The order of loading matters. The buffer comes first,
// because the header is itself a view that reads through this reader; the tables follow, and they
// are shared with the base class for in-place reads last. Until then string and typecode reads
// take the checked operations. The type table comes from the typedef set or, if so configured,
// from type records stored in the file.
const char* const WRONG_VERSION = "Can't read vrk. Wrong version.";
const char* const WRONG_TYPEDEFS = "Can't read vrk. Wrong typedef info.";
constexpr int32_t SUPPORTED_VERSION = 1;
std::string at(int64_t address) { return " at address " + std::to_string(address); }
}  // namespace

// The header view is made once, at address 0, before there is any buffer. readData later reads
// each new file's header through it without pointing it again.
VrkReader::VrkReader(const core::VrkTypedefSet* typedefSet, bool readStoredTypeInformation, bool initStringList)
    : initStringList(initStringList), readStoredTypeInformation(readStoredTypeInformation), typedefSet(typedefSet) {
  header = std::make_shared<core::VrkHeader>(this);
  header->setAddress(0);
}

void VrkReader::setData(std::shared_ptr<const Bytes> bytes) {
  // Views keep a pointer into the bytes they were pointed at: a buffer
  // being replaced is kept, so that such a view shows the bytes it was
  // pointed at until it is pointed again instead of reaching freed memory.
  if (data && data != bytes) retired_.push_back(std::move(data));
  data = std::move(bytes);
  bytes_ = data ? data->data() : nullptr;
  // Addresses are signed 32-bit numbers, so bytes past INT32_MAX could not be addressed and are
  // left out of the size.
  size_ = data ? static_cast<uint32_t>(std::min<size_t>(data->size(), INT32_MAX)) : 0;
  // Clears the pointers to the former tables, which readData is about to empty. In-place reads of
  // strings and types stay off until shareTables runs.
  direct_ = {};
  direct_.bytes = bytes_;
  direct_.size = size_;
}

// Hands out raw pointers into the vectors, so it must run after the tables have their final size:
// a vector that grew later would leave these pointers dangling.
void VrkReader::shareTables() {
  direct_.strings = stringTable.data();
  direct_.decoded = decoded_.data();
  direct_.stringCount = static_cast<uint32_t>(stringTable.size());
  // With strings decoded on demand this stays 0, and decodedString then looks at the flag of each
  // string instead.
  direct_.allDecodedCount = initStringList ? direct_.stringCount : 0;
  typeEntries_.clear();
  for (const auto* type : typeTable) {
    int32_t size = type ? type->getSize() : 0;
    // A type of size 12 gets step 12, while one of size 0 gets step 1, the same minimum that
    // checkListBlock uses.
    typeEntries_.push_back({type, size, static_cast<uint32_t>(std::max(size, 1))});
  }
  direct_.types = typeTable.data();
  direct_.typeEntries = typeEntries_.data();
  direct_.typeCount = static_cast<uint32_t>(typeTable.size());
  bool allNamed = std::find(typeTable.begin(), typeTable.end(), nullptr) == typeTable.end();
  direct_.block = {bytes_, size_, allNamed ? direct_.typeCount : 0, typeEntries_.data()};
  // The table has 8 places, so a basic type whose typecode is 8 or higher is reported as
  // BASIC_OTHER and is read through the dynamic helper.
  direct_.basicCount = static_cast<uint32_t>(std::min(typeTable.size(), std::size(direct_.basic)));
  for (uint32_t c = 0; c < direct_.basicCount; ++c) {
    const core::VrkType* t = typeTable[c];
    direct_.basic[c] = t == core::VrkTypes::BOOLEAN   ? BASIC_BOOLEAN
                       : t == core::VrkTypes::INTEGER ? BASIC_INTEGER
                       : t == core::VrkTypes::FLOAT   ? BASIC_FLOAT
                                                      : BASIC_OTHER;
  }
}

// Takes 64-bit arguments so that products of 32-bit values from the file cannot wrap. In a buffer
// of 100 bytes, one 4-byte item fits at 96 but not at 97.
bool VrkReader::fits(int64_t address, int64_t count, int64_t itemSize) const {
  return address >= 0 && count >= 0 && address + count * itemSize <= int64_t(size_);
}

void VrkReader::readData(std::shared_ptr<const Bytes> bytes) {
  setData(std::move(bytes));
  // The former tables go before the new header is judged, so a refused file leaves the reader with
  // the new buffer and empty tables, never with tables of another file.
  stringTable.clear();
  decoded_.clear();
  typeTable.clear();
  storedTypes_.clear();
  subTypeMap.clear();
  if (header->getVersion() != SUPPORTED_VERSION) throwText(WRONG_VERSION);
  if (!typedefSet) runtime::throwNullReference();
  // Tested even when the types are then read from the file: stored type information does not
  // excuse a different hash.
  if (header->getTypeTableHash() != typedefSet->getHash()) throwText(WRONG_TYPEDEFS);

  int32_t table = header->getStringTablePointer();
  int32_t count = readInt(table);
  if (count < 0) throwText("Can't read vrk. Negative string count " + std::to_string(count) + at(table) + ".");
  // One 4-byte pointer per string follows the count. With 3 strings and the table at 200, the
  // pointers take bytes 204 to 215.
  if (!fits(table + int64_t(4), count, 4))
    throwText("Can't read vrk. String table" + at(table) + " runs past the end.");
  stringTableAddress = table;
  // Sized once, before any string is decoded, so that the references decodeString returns hold
  // until the next load.
  stringTable.assign(static_cast<size_t>(count), std::string());
  decoded_.assign(static_cast<size_t>(count), 0);
  // Decoding everything now makes a damaged string fail the load; otherwise it fails when that
  // string is first read.
  if (initStringList)
    for (int32_t i = 0; i < count; ++i) decodeString(i);

  if (!readStoredTypeInformation) {
    const auto& types = typedefSet->getTypes();
    typeTable.assign(types.size(), nullptr);
    // Turns the set's type-to-typecode mapping around, so that the typecode becomes the index: a
    // type with typecode 5 lands in place 5.
    for (const auto* type : types) typeTable[static_cast<size_t>(typedefSet->getTypecode(type))] = type;
  } else {
    readStoredTypes();
  }
  shareTables();
}

// The index must already be within the table; both callers see to that. Decodes a string at most
// once per load and afterwards returns the kept text.
const std::string& VrkReader::decodeString(int32_t index) {
  auto i = static_cast<size_t>(index);
  if (decoded_[i]) return stringTable[i];
  // Skips the count word: string 0 has its pointer at the table address plus 4, string 2 at plus
  // 12.
  int32_t entry = stringTableAddress + 4 * (index + 1);
  int32_t where = readInt(entry);
  int32_t length = readInt(where);
  // The pointer is tested as well as the length, because a length word outside the buffer would
  // read as 0 and look like a valid empty string.
  if (!fits(where, 1, 4) || length < 0 || !fits(int64_t(where) + 4, length, 1))
    throwText("Can't read vrk. String " + std::to_string(index) + at(where) + " runs past the end of the buffer.");
  stringTable[i].assign(reinterpret_cast<const char*>(bytes_) + where + 4, static_cast<size_t>(length));
  // Set only once the text is in place, so a string that failed is tried again, and fails again,
  // at the next read.
  decoded_[i] = 1;
  return stringTable[i];
}

const std::string& VrkReader::readString(int32_t address) {
  int32_t index = readInt(address);
  // As an unsigned number a negative index is huge, -1 being 4294967295, so this one compare
  // refuses both ends.
  if (static_cast<uint32_t>(index) >= stringTable.size())
    throwText("Can't read vrk. String index " + std::to_string(index) + at(address) + " out of range (" +
              std::to_string(stringTable.size()) + " strings).");
  auto i = static_cast<size_t>(index);
  return decoded_[i] ? stringTable[i] : decodeString(index);
}

// Builds the integer byte by byte, with 0 for each byte outside the buffer: if only 0x12 and 0x34
// remain, the result is 0x12340000.
int32_t VrkReader::readIntNearEnd(uint32_t a) const {
  uint32_t value = 0;
  for (uint32_t k = 0; k < 4; ++k) {
    uint32_t p = a + k;
    // The test p >= a catches wrapping. From address 0xFFFFFFFE the third byte would have p equal
    // to 0 and would otherwise be taken from the start of the buffer.
    value = value << 8 | (p >= a && p < size_ ? bytes_[p] : 0u);
  }
  return static_cast<int32_t>(value);
}

double VrkReader::readFloat(int32_t address) {
  uint32_t bits = static_cast<uint32_t>(readInt(address));
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

void VrkReader::badTypecode(int32_t code, int32_t address) const {
  throwText("Can't read vrk. Typecode " + std::to_string(code) + at(address) + " out of range (" +
            std::to_string(typeTable.size()) + " types).");
}

// A block is 8 bytes of count and typecode, then the elements. In a buffer of 100 bytes, a block
// at 80 can hold 3 elements of 4 bytes, since 80 + 8 + 12 is 100, but not 4.
void VrkReader::checkListBlock(int32_t address, int32_t length, int32_t elementSize) {
  if (length < 0) throwText("Can't read vrk. Negative list length " + std::to_string(length) + at(address) + ".");
  // Elements of size 0 still count one byte each, so that a walk of a
  // block's length is bounded by the buffer.
  if (!fits(address, 1, 8) || !fits(int64_t(address) + 8, length, std::max(elementSize, 1)))
    throwText("Can't read vrk. List of " + std::to_string(length) + " elements" + at(address) +
              " runs past the end of the buffer.");
}

void VrkReader::refuseWrite() { throwText("Can't write on an VRK reader"); }

int32_t VrkReader::allocate(int32_t) { throwText("Can't allocate on an VRK reader"); }

runtime::Dynamic VrkReader::getRoot() { return header->getRoot(); }

std::optional<std::string> VrkReader::canRead(std::shared_ptr<const Bytes> bytes) {
  const int32_t headerSize = core::VrkHeader::SIZE;
  std::optional<std::string> message;
  if (!bytes || bytes->size() < size_t(headerSize)) message = "Missing header";
  if (!bytes) return message;
  // The header is read through a reader of its own: a reader that holds a
  // file keeps it, its tables and the views pointed into it (anyone may ask
  // the game's own readers), and one that holds none still holds none.
  VrkReader probe(typedefSet, readStoredTypeInformation, false);
  // setData is enough, as only the header is looked at: no table is built, and a wrong version
  // becomes a message where readData would throw.
  probe.setData(std::move(bytes));
  const core::VrkHeader& read = *probe.header;
  // A later failing test replaces the message of an earlier one, so a file with both a wrong
  // version and a wrong hash is reported as a mismatched typetable. No message means that the
  // header is acceptable.
  if (read.getVersion() != SUPPORTED_VERSION) message = "Mismatched version -- " + std::to_string(read.getVersion());
  if (!typedefSet || read.getTypeTableHash() != typedefSet->getHash()) message = "Mismatched typetable";
  if (readStoredTypeInformation && read.getTypeTablePointer() == 0) message = "Missing required type information";
  return message;
}

// Judges a file by its header alone and does not look at the rest. A file that cannot be opened or
// is shorter than the header throws instead of giving a message.
std::optional<std::string> VrkReader::canReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throwText("Can't open " + path);
  auto bytes = std::make_shared<Bytes>(size_t(core::VrkHeader::SIZE));
  in.read(reinterpret_cast<char*>(bytes->data()), core::VrkHeader::SIZE);
  if (in.gcount() != core::VrkHeader::SIZE) throwText("Eof reading the header of " + path);
  return canRead(std::move(bytes));
}

// Needs the string table set up first, because type and field names are strings of the file. One
// pass makes an entry for each stored type, and a second one links them.
void VrkReader::readStoredTypes() {
  int32_t table = header->getTypeTablePointer();
  int32_t count = readInt(table);
  if (count < 0 || !fits(table + int64_t(4), count, 4))
    throwText("Can't read vrk. Stored type table" + at(table) + " runs past the end.");
  // A stored type with the name of a basic type is replaced by the program's own type object,
  // because the readers recognise basic types by comparing pointers.
  core::SubstituteType::TypeMap basic;
  for (const auto* t : core::VrkTypes::all()) basic[t->getName()] = t;

  core::VrkTypeInfo info(this);
  core::VrkFieldInfo fieldInfo(this);
  typeTable.assign(static_cast<size_t>(count), nullptr);
  for (int32_t j = 0; j < count; ++j) {
    // The table holds addresses of type records, not the records: entry j is at the table address
    // plus 4 plus 4 * j. The same info view is moved to each in turn.
    info.setAddress(readInt(table + 4 + 4 * j));
    const std::string& name = info.getName();
    std::vector<std::shared_ptr<core::VrkField>> fields;
    // A zero pointer means a type without fields. Otherwise the list is a count followed by the
    // field records themselves, packed one after another.
    if (int32_t list = info.getFieldsPointer(); list != 0) {
      int32_t k = readInt(list);
      if (k < 0 || !fits(list + int64_t(4), k, core::VrkFieldInfo::SIZE))
        throwText("Can't read vrk. Stored field list" + at(list) + " runs past the end.");
      for (int32_t i = 0; i < k; ++i) {
        fieldInfo.setAddress(list + 4 + core::VrkFieldInfo::SIZE * i);
        fields.push_back(std::make_shared<core::SubstituteField>(fieldInfo.getName(), fieldInfo.getType(),
                                                                 fieldInfo.getFieldAddress()));
      }
    }
    const core::VrkType* entry;
    if (auto b = basic.find(name); b != basic.end()) {
      entry = b->second;
    } else {
      auto type = std::make_shared<core::SubstituteType>(name, info.getParent(), std::move(fields), info.getSize());
      // storedTypes_ owns the new types; typeTable and subTypeMap hold plain pointers to them, so
      // all three must be emptied together.
      storedTypes_.push_back(type);
      entry = type.get();
    }
    typeTable[static_cast<size_t>(j)] = entry;
    // If a name occurs twice, the map keeps the later entry, while each typecode still has its
    // own.
    subTypeMap[name] = entry;
  }
  // Waits until the map is complete, because a type may refer to one that comes later in the
  // table.
  for (auto& t : storedTypes_) static_cast<core::SubstituteType&>(*t).mapTypes(subTypeMap);
}

// Adapts a record type to the layout stored in the file by matching fields by name: a field at
// offset 8 that the file stores at 12 is moved to 12. Fields the file does not have keep their
// offset. The type object itself is changed, so everything that uses it sees the new offsets.
void VrkReader::reconfigureComposition(core::ComposedType& type) {
  if (!readStoredTypeInformation) return;
  auto found = subTypeMap.find(type.getName());
  if (found == subTypeMap.end() || !found->second->asComposed()) return;
  const core::ComposedType* stored = found->second->asComposed();
  for (const auto& field : type.getFields()) {
    for (const auto& s : stored->getFields())
      if (s->getName() == field->getName()) field->setAddress(s->getAddress());
  }
}

namespace {

// Bytes pass by name as an array of integers from 0 to 255, as the other
// byte operations give them.
runtime::Dynamic bytesValue(const std::shared_ptr<const Bytes>& bytes) {
  if (!bytes) return {};
  return runtime::Dynamic::array(std::vector<runtime::Dynamic>(bytes->begin(), bytes->end()));
}

std::shared_ptr<const Bytes> bytesArgument(runtime::Args args, const char* operation) {
  const runtime::Dynamic value = args.empty() ? runtime::Dynamic() : args[0];
  // A missing or null argument becomes a null buffer, which canRead answers with a missing header.
  if (value.isNull()) return nullptr;
  if (!value.isArray())
    throwText(std::string("VrkReader.") + operation + " takes an array of bytes, not " + runtime::describeValue(value));
  const auto& items = value.asArray().items;
  auto bytes = std::make_shared<Bytes>();
  bytes->reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const runtime::Dynamic& item = items[i];
    // The range is tested before toInt, so that only small values are converted. The last compare
    // refuses fractions: 12.5 becomes 12, which differs.
    const bool isByte = item.isNumber() && item.toFloat() >= 0 && item.toFloat() <= 255 &&
                        item.toFloat() == static_cast<double>(item.toInt());
    if (!isByte)
      throwText(std::string("VrkReader.") + operation + " takes bytes from 0 to 255; entry " + std::to_string(i) +
                " is " + item.toString());
    bytes->push_back(static_cast<uint8_t>(item.toInt()));
  }
  return bytes;
}

// Null tells a script that there is nothing against reading the file.
runtime::Dynamic messageValue(const std::optional<std::string>& message) {
  return message ? runtime::Dynamic(*message) : runtime::Dynamic();
}

}  // namespace

HELIX_DEFINE_CLASS(VrkIO, "vrk.io.VrkIO", runtime::Object) {
  c.method("readBool", &VrkIO::readBool)
      .method("readFloat", &VrkIO::readFloat)
      .method("readInt", &VrkIO::readInt)
      .method("readString", &VrkIO::readString)
      .method("writeInt", &VrkIO::writeInt)
      .method("writeBool", &VrkIO::writeBool)
      .method("writeFloat", &VrkIO::writeFloat)
      .method("writeString", &VrkIO::writeString)
      .method("isReader", &VrkIO::isReader)
      .method("isWriter", &VrkIO::isWriter)
      .method("allocate", &VrkIO::allocate)
      .method("writeTypecode", &VrkIO::writeTypecode)
      .method("readTypecode", &VrkIO::readTypecode);
}

HELIX_DEFINE_CLASS(VrkReader, "vrk.io.VrkReader", VrkIO) {
  // The data, table and map properties build a new value at each access, so a script that changes
  // the result does not change the reader, and repeated access to a large file's bytes is costly.
  c.readOnlyProperty("data", [](VrkReader& r) { return bytesValue(r.data); })
      .readOnlyProperty(
          "stringTable",
          [](VrkReader& r) {
            return runtime::Dynamic::array(std::vector<runtime::Dynamic>(r.stringTable.begin(), r.stringTable.end()));
          })
      .readOnlyProperty("typeTable", [](VrkReader& r) { return core::typeArray(r.typeTable); })
      .readOnlyProperty("subTypeMap",
                        [](VrkReader& r) {
                          runtime::Dynamic map = runtime::Dynamic::stringMap();
                          for (const auto& [name, type] : r.subTypeMap)
                            map.asStringMap().items[name] = core::typeValue(type);
                          return map;
                        })
      .readOnly("initStringList", &VrkReader::initStringList)
      .readOnly("stringTableAddress", &VrkReader::stringTableAddress)
      .readOnly("readStoredTypeInformation", &VrkReader::readStoredTypeInformation)
      .readOnlyProperty("typedefSet", [](VrkReader& r) { return core::objectValue(r.typedefSet); })
      .readOnly("header", &VrkReader::header)
      .rawMethod("readData",
                 [](VrkReader& r, runtime::Args a) -> runtime::Dynamic {
                   r.readData(bytesArgument(a, "readData"));
                   return {};
                 })
      .rawMethod("canRead",
                 [](VrkReader& r, runtime::Args a) { return messageValue(r.canRead(bytesArgument(a, "canRead"))); })
      .rawMethod(
          "canReadFile",
          [](VrkReader& r, runtime::Args a) { return messageValue(r.canReadFile(runtime::argAt<std::string>(a, 0))); })
      .method("getRoot", &VrkReader::getRoot)
      .rawMethod("getTypeTable", [](VrkReader& r, runtime::Args) { return core::typeArray(r.getTypeTable()); })
      .rawMethod("reconfigureComposition", [](VrkReader& r, runtime::Args a) -> runtime::Dynamic {
        auto type = runtime::argAt<std::shared_ptr<core::ComposedType>>(a, 0);
        r.reconfigureComposition(*runtime::checked(type));
        return {};
      });
}

}  // namespace vrk::io
