#include "kit/assets/ImageFileSource.h"

#include "runtime/Trace.h"

namespace kit {

BitmapDataPtr ImageFileSource::tile(const BitmapData& image, int width, int height) {
  auto tiled = std::make_shared<BitmapData>(width, height, true, 0);
  const int iw = image.width(), ih = image.height();
  if (iw <= 0 || ih <= 0) return tiled;
  // Copies along the first row, then that row down the image: rows plus
  // columns copies, not their product.
  const Rectangle whole = image.rect();
  for (int x = 0; x < width; x += iw) tiled->copyPixels(image, whole, Point(x, 0));
  const Rectangle firstRow(0, 0, width, ih);
  for (int y = ih; y < height; y += ih) tiled->copyPixels(*tiled, firstRow, Point(0, y));
  return tiled;
}

void ImageFileSource::restore(BitmapData& image) {
  const std::string what = "The image " + assetId();
  const auto file = openOncePerContext(what);
  if (!file) return;
  const bool sameSize = file->width() == image.width() && file->height() == image.height();
  if (sameSize && !file->interlaced()) {
    // Straight from the file to the texture; a texture that cannot be made
    // is told here, a damage by the reading.
    if (restoreInBands(*file, {{&image, 0, 0}}, what) && image.textureLost())
      runtime::trace(runtime::Dynamic(what + " cannot be drawn again"));
    return;
  }
  // A repeated image is made from the whole file.
  const BitmapDataPtr whole = BitmapData::decodeAll(*file);
  if (!whole) {
    cannotBeDrawn(what, file->problem());
    return;
  }
  const BitmapDataPtr pixels = sameSize ? whole : tile(*whole, image.width(), image.height());
  if (!image.uploadRestored(*pixels)) runtime::trace(runtime::Dynamic(what + " cannot be drawn again"));
}

}  // namespace kit
