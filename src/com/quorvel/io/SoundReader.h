// Reads a music record into a sound model; volume and pan are kept as
// stored (whole numbers, no scaling).
//
// Depends on: the record classes, the sound model. Does not: load audio.
#pragma once

#include "com/quorvel/io/AbstractReader.h"
#include "com/quorvel/io/vrk/Records.h"

namespace quorvel::io {

class SoundReader : public RecordReader<vrk::VrkMusic> {
  HELIX_CLASS(SoundReader)
 public:
  std::shared_ptr<models::Resource> read(const runtime::Dynamic& record) const override;
};

}  // namespace quorvel::io
