/*
 * Turns a dynamic value into bytes and back. Encoding lets a Writer append the value recursively
 * behind a reserved header, which is filled in once the payload's size and checksum are known.
 * Decoding picks the payload by version, checks it, and has a Reader consume it by the same
 * recursion. Writer and Reader must mirror each other tag for tag, and they share one depth limit,
 * so any nesting that can be written can be read back.
 */
#include "kit/SavedValueCodec.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string>

#include "runtime/Error.h"

namespace kit {

namespace {

// Four bare characters with no terminating zero, so they are compared by length and not as a C
// string.
constexpr char MAGIC[4] = {'H', 'X', 'S', 'O'};
constexpr uint8_t FIRST_VERSION = 1;
// The decoder accepts the first version and this one. Raising the number sends files of the
// present format to the unsupported branch unless they get a branch of their own.
constexpr uint8_t VERSION = SAVED_DATA_VERSION;
// Magic, version, payload length, payload CRC-32.
constexpr size_t HEADER_SIZE = 4 + 1 + 4 + 4;
// The outermost value is at depth 0, so a value inside 64 arrays is accepted and one inside 65 is
// refused. The limit also ends the writing of an array that contains itself.
constexpr int MAX_DEPTH = 64;

uint32_t crcOf(std::span<const uint8_t> bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes its length as a uInt: feed larger payloads in pieces.
  while (!bytes.empty()) {
    const size_t piece = std::min<size_t>(bytes.size(), std::numeric_limits<uInt>::max());
    crc = crc32(crc, bytes.data(), static_cast<uInt>(piece));
    bytes = bytes.subspan(piece);
  }
  return static_cast<uint32_t>(crc);
}

// Does no bounds check: the caller must already know that four bytes exist from this offset.
uint32_t u32At(std::span<const uint8_t> bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | bytes[at + i];
  return v;
}

// These numbers are stored in files. Renumbering one would make existing saves read as something
// else, so a new kind needs an unused number.
enum Tag : uint8_t {
  NUL = 0,
  FALSE = 1,
  TRUE = 2,
  INT = 3,
  FLOAT = 4,
  STRING = 5,
  ARRAY = 6,
  STRING_MAP = 7,
  INT_MAP = 8
};

class Writer {
 public:
  std::vector<uint8_t> out;

  // The highest byte goes first whatever the machine's own order: 0x01020304 is written as 01 02
  // 03 04.
  void u32(uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
  }
  void u64(uint64_t v) {
    for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
  }
  // Counts and lengths are 32 bits in the file: a larger one is refused
  // rather than written cut to a wrong value.
  void size(size_t n) {
    if (n > std::numeric_limits<uint32_t>::max()) runtime::throwText("Saved data is too large to store");
    u32(static_cast<uint32_t>(n));
  }
  void text(const std::string& s) {
    size(s.size());
    out.insert(out.end(), s.begin(), s.end());
  }

  void value(const runtime::Dynamic& v, int depth) {
    using T = runtime::Dynamic::Type;
    if (depth > MAX_DEPTH) runtime::throwText("Saved data is nested too deeply");
    switch (v.type()) {
      case T::Null: out.push_back(NUL); return;
      case T::Bool: out.push_back(v.toBool() ? TRUE : FALSE); return;
      case T::Int:
        out.push_back(INT);
        // The cast keeps the bits of a negative number: -1 becomes FF FF FF FF, and the Reader's
        // cast back gives -1 again.
        u32(static_cast<uint32_t>(v.toInt()));
        return;
      case T::Float:
        out.push_back(FLOAT);
        // Storing the bit pattern instead of a decimal text brings back every finite number
        // exactly, including -0.
        u64(std::bit_cast<uint64_t>(v.toFloat()));
        return;
      case T::String:
        out.push_back(STRING);
        text(v.asString());
        return;
      case T::Array:
        out.push_back(ARRAY);
        size(v.asArray().items.size());
        for (const auto& item : v.asArray().items) value(item, depth + 1);
        return;
      case T::StringMap:
        out.push_back(STRING_MAP);
        size(v.asStringMap().items.size());
        for (const auto& [key, item] : v.asStringMap().items) {
          text(key);
          value(item, depth + 1);
        }
        return;
      case T::IntMap:
        out.push_back(INT_MAP);
        size(v.asIntMap().items.size());
        for (const auto& [key, item] : v.asIntMap().items) {
          u32(static_cast<uint32_t>(key));
          value(item, depth + 1);
        }
        return;
      default: runtime::throwText(std::string("Cannot save a value of kind ") + runtime::Dynamic::typeName(v.type()));
    }
  }
};

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  void need(size_t n) {
    // The position never passes the end, so this subtraction cannot wrap, whereas adding n to the
    // position could.
    if (bytes_.size() - pos_ < n) runtime::throwText("Saved data is truncated at byte " + std::to_string(pos_));
  }
  uint8_t u8() {
    need(1);
    return bytes_[pos_++];
  }
  uint32_t u32() {
    need(4);
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | bytes_[pos_++];
    return v;
  }
  uint64_t u64() {
    need(8);
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | bytes_[pos_++];
    return v;
  }
  // A count of items that each take at least minSize bytes must fit in
  // what is left, so a damaged count cannot make us reserve gigabytes.
  uint32_t count(size_t minSize) {
    uint32_t n = u32();
    // Dividing what is left avoids a product that might overflow. With 10 bytes left and 5 per
    // item, a count of 2 passes and 3 is refused.
    if (n > (bytes_.size() - pos_) / minSize)
      runtime::throwText("Saved data has an impossible count " + std::to_string(n));
    return n;
  }
  std::string text() {
    uint32_t n = count(1);
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    return s;
  }

  runtime::Dynamic value(int depth) {
    if (depth > MAX_DEPTH) runtime::throwText("Saved data is nested too deeply");
    uint8_t tag = u8();
    switch (tag) {
      case NUL: return {};
      case FALSE: return false;
      case TRUE: return true;
      case INT: return static_cast<int32_t>(u32());
      case FLOAT: return std::bit_cast<double>(u64());
      case STRING: return text();
      case ARRAY: {
        // The smallest value is a lone tag byte, such as null, hence 1 per item.
        uint32_t n = count(1);
        std::vector<runtime::Dynamic> items;
        items.reserve(n);
        for (uint32_t i = 0; i < n; ++i) items.push_back(value(depth + 1));
        return runtime::Dynamic::array(std::move(items));
      }
      case STRING_MAP: {
        // The smallest pair is an empty key, four bytes of length, plus a one-byte value.
        uint32_t n = count(5);
        auto map = runtime::Dynamic::stringMap();
        for (uint32_t i = 0; i < n; ++i) {
          // The key is read in a statement of its own because it precedes its value in the bytes.
          // If a key occurs twice, the later value replaces the earlier.
          std::string key = text();
          map.asStringMap().items[key] = value(depth + 1);
        }
        return map;
      }
      case INT_MAP: {
        // Four bytes of key and at least one of value.
        uint32_t n = count(5);
        auto map = runtime::Dynamic::intMap();
        for (uint32_t i = 0; i < n; ++i) {
          int32_t key = static_cast<int32_t>(u32());
          map.asIntMap().items[key] = value(depth + 1);
        }
        return map;
      }
      default:
        // Reading the tag has already moved the position on, so the tag itself lies one byte back.
        runtime::throwText("Saved data has an unknown value tag " + std::to_string(tag) + " at byte " +
                           std::to_string(pos_ - 1));
    }
  }

  bool atEnd() const { return pos_ == bytes_.size(); }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

}  // namespace

std::vector<uint8_t> encodeSavedValue(const runtime::Dynamic& value) {
  Writer w;
  // Leaves 13 bytes free at the front, so the payload is written in its final place and need not
  // be moved later.
  w.out.resize(HEADER_SIZE);
  w.value(value, 0);
  // Taken only after the last append, since a growing vector may move its storage and leave the
  // span dangling. Copying the header in below overwrites bytes without growing it.
  const std::span<const uint8_t> payload = std::span<const uint8_t>(w.out).subspan(HEADER_SIZE);
  if (payload.size() > std::numeric_limits<uint32_t>::max()) runtime::throwText("Saved data is too large to store");
  Writer header;
  for (char ch : MAGIC) header.out.push_back(static_cast<uint8_t>(ch));
  header.out.push_back(VERSION);
  header.u32(static_cast<uint32_t>(payload.size()));
  header.u32(crcOf(payload));
  std::copy(header.out.begin(), header.out.end(), w.out.begin());
  // A member is not moved implicitly on return, so without the explicit move the whole buffer
  // would be copied.
  return std::move(w.out);
}

int savedDataVersion(std::span<const uint8_t> bytes) {
  // Five bytes are the magic and the version; anything shorter counts as not being saved data.
  if (bytes.size() < 5 || std::memcmp(bytes.data(), MAGIC, 4) != 0) return -1;
  return bytes[4];
}

runtime::Dynamic decodeSavedValue(std::span<const uint8_t> bytes) {
  const int version = savedDataVersion(bytes);
  if (version < 0) runtime::throwText("Not a saved data file");
  std::span<const uint8_t> payload;
  if (version == FIRST_VERSION) {
    payload = bytes.subspan(5);
  } else if (version == VERSION) {
    // Has to come before the header fields are read and the payload is cut off, as neither step
    // checks the size itself.
    if (bytes.size() < HEADER_SIZE) runtime::throwText("Saved data is truncated in its header");
    // The length sits at byte 5 and the checksum at byte 9. A file of 20 bytes must therefore
    // state a length of 7.
    const uint32_t length = u32At(bytes, 5);
    payload = bytes.subspan(HEADER_SIZE);
    if (payload.size() < length)
      runtime::throwText("Saved data is truncated: " + std::to_string(payload.size()) + " of " +
                         std::to_string(length) + " bytes");
    if (payload.size() > length) runtime::throwText("Saved data has trailing bytes");
    // Compared once the length is known to match, so the checksum covers exactly the bytes that
    // were written.
    if (crcOf(payload) != u32At(bytes, 9))
      runtime::throwText("Saved data does not match its checksum: the file is damaged");
  } else if (version > VERSION) {
    runtime::throwText("Saved data was written by a newer version of the game (format " + std::to_string(version) +
                       ")");
  } else {
    runtime::throwText("Unsupported saved data version " + std::to_string(version));
  }
  Reader r(payload);
  runtime::Dynamic value = r.value(0);
  // The value must use up the whole payload. For the first version, which states no length, this
  // is the only check for extra bytes.
  if (!r.atEnd()) runtime::throwText("Saved data has trailing bytes");
  return value;
}

}  // namespace kit
