// DataReaderPool: the record views through which the game data reads its
// resource records, one per record type, re-pointed at every read. Scripts
// reach it by name as the live pool the data reads through.
//
// The pool belongs to one reader and keeps it alive, so that none of its
// views can outlive the bytes they read; handed another reader, it drops
// its views and starts afresh on that one.
//
// Depends on: the resource format's reader and pooled reads. Does not: keep
// what a view read (the views are re-pointed, so nothing may keep them).
#pragma once

#include <memory>
#include <string>

#include "runtime/Object.h"
#include "vrk/io/VrkDynamicHelper.h"
#include "vrk/io/VrkReader.h"

namespace quorvel::io {

class DataReaderPool : public runtime::Object {
  HELIX_CLASS(DataReaderPool)
 public:
  // The views, ready to read through `reader`.
  ::vrk::io::VrkDynamicHelper::Pool& viewsOn(const std::shared_ptr<::vrk::io::VrkReader>& reader);
  // The pooled view of the record type of that name, or null.
  runtime::Dynamic getView(const std::string& typeName) const;
  int size() const { return static_cast<int>(views_.size()); }

 private:
  std::shared_ptr<::vrk::io::VrkReader> reader_;
  ::vrk::io::VrkDynamicHelper::Pool views_;
};

}  // namespace quorvel::io
