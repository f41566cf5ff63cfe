// The interface through which the game data turns a resource record into
// its model: a reader accepts one record type name and reads such records.
//
// Readers are stateless, build a fresh model on every call and keep no
// reference to the record (the loader re-points its views afterwards).
//
// Depends on: the resource base. Does not: validate records.
#pragma once

#include <memory>
#include <string>

#include "com/quorvel/models/Resource.h"
#include "runtime/Dynamic.h"
#include "vrk/core/VrkType.h"

namespace quorvel::io {

class AbstractReader : public runtime::Object {
  HELIX_CLASS(AbstractReader)
 public:
  virtual bool accepts(const std::string& type) const = 0;
  virtual std::shared_ptr<models::Resource> read(const runtime::Dynamic& record) const = 0;

  // Frame durations of animations and tiles are kept in steps of 10 ms:
  // floor(ms / 10) * 10, kept within the 32-bit range.
  static int32_t roundDuration(int32_t ms);
};

// A reader of one record class R: accepts exactly that class's type name.
template <class R>
class RecordReader : public AbstractReader {
 public:
  bool accepts(const std::string& type) const override {
    const auto& own = R::recordType();
    return own && type == own->getName();
  }
};

}  // namespace quorvel::io
