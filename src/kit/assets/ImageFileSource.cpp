#include "kit/assets/ImageFileSource.h"

#include <algorithm>
#include <vector>

#include "kit/gl/GLTexture.h"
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
    restoreInBands(*file, image, what);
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

void ImageFileSource::restoreInBands(PngReader& file, BitmapData& image, const std::string& what) {
  GLTexture* texture = image.beginRestoredRows();
  if (!texture) {
    runtime::trace(runtime::Dynamic(what + " cannot be drawn again"));
    return;
  }
  const int width = file.width(), height = file.height();
  const int rows = std::min(PngReader::bandRows(width), height);
  std::vector<uint32_t> band(static_cast<size_t>(rows) * width);
  for (int y = 0; y < height; y += rows) {
    const int count = std::min(rows, height - y);
    if (!file.readRows(band.data(), count)) {
      image.endRestoredRows(false);
      cannotBeDrawn(what, file.problem());
      return;
    }
    texture->uploadRows(band.data(), 0, y, width, count, width);
  }
  image.endRestoredRows(true);
}

}  // namespace kit
