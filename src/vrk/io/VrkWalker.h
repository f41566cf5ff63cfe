// VrkWalker: visits every value a file's root leads to — records with all
// their fields, embedded records, list blocks and their elements, dynamic
// slots and the records they point at — reading each through the reader.
//
// It is the whole-file check of a resource file: every fault the reader
// detects surfaces as its text error, and a list or record that leads back
// to itself is "Can't read vrk. Cyclic reference at address N." A value in
// a dynamic slot is checked by the rules the reader reads it by (a list of
// lists there has no view: refused with the reader's message). Addresses
// are summed with the reader's wrapping sums, whatever the payloads hold. A value
// reached along several paths is walked once, so the walk is linear in the
// file's size.
//
// Depends on: VrkReader, the type system. Does not: build models or keep
// any value.
#pragma once

#include <cstdint>
#include <set>
#include <utility>

#include "vrk/io/VrkReader.h"

namespace vrk::io {

class VrkWalker {
 public:
  struct Totals {
    int64_t values = 0;
    int64_t records = 0;
    int64_t stringBytes = 0;
  };

  explicit VrkWalker(VrkReader& reader) : reader_(reader) {}

  // Walks the header's root slot.
  Totals walkRoot();

 private:
  void slot(int32_t address);
  void list(int32_t address);
  void element(const core::VrkType* type, int32_t address);
  void record(const core::ComposedType& type, int32_t address);
  // Marks a block or record as being walked; false when it was walked before.
  bool enter(int32_t address, const core::VrkType* type);
  void leave(int32_t address, const core::VrkType* type);

  // Deeper nesting than any game file has is taken as a malformed file.
  static constexpr int MAX_DEPTH = 1000;

  VrkReader& reader_;
  Totals totals_;
  int depth_ = 0;
  std::set<std::pair<int32_t, const core::VrkType*>> onPath_;
  std::set<std::pair<int32_t, const core::VrkType*>> done_;
};

}  // namespace vrk::io
