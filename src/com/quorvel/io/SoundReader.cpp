/*
 * Views the dynamic record as a music record and builds one sound from its fields in a single
 * constructor call.
 */
#include "com/quorvel/io/SoundReader.h"

#include "com/quorvel/models/Sound.h"
#include "runtime/ClassBuilder.h"
#include "runtime/DynamicCast.h"

namespace quorvel::io {

std::shared_ptr<models::Resource> SoundReader::read(const runtime::Dynamic& record) const {
  auto music = record.as<vrk::VrkMusic>();
  auto& r = *runtime::checked(music);
  // The casts change only the type: a stored pan of 50 arrives as 50.0.
  return std::make_shared<models::Sound>(r.getId(), r.getName(), r.getStream(), r.getLoop(), double(r.getPan()),
                                         double(r.getVolume()), r.getType(), r.getAtlasID());
}

HELIX_DEFINE_CLASS(SoundReader, "com.quorvel.io.SoundReader", AbstractReader) { c.constructor<>(); }

}  // namespace quorvel::io
