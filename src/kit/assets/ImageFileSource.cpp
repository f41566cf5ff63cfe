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
  const BitmapDataPtr file = readOncePerContext("The image " + assetId());
  if (!file) return;
  const bool sameSize = file->width() == image.width() && file->height() == image.height();
  const BitmapDataPtr pixels = sameSize ? file : tile(*file, image.width(), image.height());
  if (!image.uploadRestored(*pixels))
    runtime::trace(runtime::Dynamic("The image " + assetId() + " cannot be drawn again"));
}

}  // namespace kit
