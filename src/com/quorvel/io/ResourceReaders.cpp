/*
 * Turns a background or font record, handed over as a dynamic value, into a new model. Both
 * readers work alike: the value is viewed as its record type, the view is checked before use, and
 * the record's fields go to the model's constructor.
 */
#include "com/quorvel/io/ResourceReaders.h"

#include "com/quorvel/models/Font.h"
#include "com/quorvel/models/background/ScrollingBackground.h"
#include "runtime/ClassBuilder.h"
#include "runtime/DynamicCast.h"
#include "vrk/io/VrkLists.h"

namespace quorvel::io {

std::shared_ptr<models::Resource> BackgroundReader::read(const runtime::Dynamic& record) const {
  auto view = record.as<vrk::VrkBackground>();
  auto& r = *runtime::checked(view);
  const double xVelocity = r.getXVelocity(), yVelocity = r.getYVelocity();
  std::vector<int32_t> durations;
  if (r.getNumFrames() >= 1) {
    auto& list = r.getDurations();
    // `readInt` takes no index: the entries are read once each, in stored order, up to the length
    // taken at the start.
    for (int32_t i = 0, n = list.length(); i < n; ++i) durations.push_back(list.readInt());
  }
  // One moving axis is enough: velocities (0, 5) give a ScrollingBackground, (0, 0) an
  // ImageBackground that is given no velocity.
  if (xVelocity != 0 || yVelocity != 0)
    return std::make_shared<models::background::ScrollingBackground>(
        r.getId(), r.getAtlasID(), r.getName(), std::move(durations), r.getXParallaxFactor(), r.getYParallaxFactor(),
        r.getRepeats(), xVelocity, yVelocity);
  return std::make_shared<models::background::ImageBackground>(r.getId(), r.getAtlasID(), r.getName(),
                                                               std::move(durations), r.getXParallaxFactor(),
                                                               r.getYParallaxFactor(), r.getRepeats());
}

std::shared_ptr<models::Resource> FontReader::read(const runtime::Dynamic& record) const {
  auto view = record.as<vrk::VrkFont>();
  auto& r = *runtime::checked(view);
  return std::make_shared<models::Font>(r.getId(), r.getAtlasID(), r.getName(), false);
}

HELIX_DEFINE_CLASS(BackgroundReader, "com.quorvel.io.BackgroundReader", AbstractReader) { c.constructor<>(); }
HELIX_DEFINE_CLASS(FontReader, "com.quorvel.io.FontReader", AbstractReader) { c.constructor<>(); }

}  // namespace quorvel::io
