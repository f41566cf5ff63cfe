// ImageFileSource: the image file an image that lives on the GPU only was
// made from, for pictures such as backdrops that are one file each. When a
// new GL context has lost the image's texture, the first draw reads the
// file again and uploads it a band of rows at a time, so the image is never
// whole in memory; an image larger than the file (a backdrop repeated to
// cover the screen) gets the whole file repeated from its top-left corner,
// as `tile` makes it. It keeps no pixels between restores.
//
// Depends on: AssetFileSource (the file, read once per context), BitmapData.
// Does not: drop the image's pixels (the caller does), or read the file
// again in a context where it failed.
#pragma once

#include <string>

#include "kit/assets/AssetFileSource.h"

namespace kit {

class ImageFileSource : public AssetFileSource {
 public:
  using AssetFileSource::AssetFileSource;

  // A width by height image holding copies of `image` side by side from
  // its top-left corner; the copies at the right and bottom edges are cut.
  static BitmapDataPtr tile(const BitmapData& image, int width, int height);

  void restore(BitmapData& image) override;
};

}  // namespace kit
