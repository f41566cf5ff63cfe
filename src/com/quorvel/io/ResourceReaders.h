// The readers of background and font records.
//
// Background durations are kept as stored (not rounded), and only when the
// record has at least one frame; a velocity makes it a scrolling one.
//
// Depends on: the record classes, the background and font models. Does
// not: load graphics (the models do when their atlas is active).
#pragma once

#include "com/quorvel/io/AbstractReader.h"
#include "com/quorvel/io/vrk/Records.h"

namespace quorvel::io {

class BackgroundReader : public RecordReader<vrk::VrkBackground> {
  HELIX_CLASS(BackgroundReader)
 public:
  std::shared_ptr<models::Resource> read(const runtime::Dynamic& record) const override;
};

class FontReader : public RecordReader<vrk::VrkFont> {
  HELIX_CLASS(FontReader)
 public:
  std::shared_ptr<models::Resource> read(const runtime::Dynamic& record) const override;
};

}  // namespace quorvel::io
