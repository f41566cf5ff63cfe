#include "kit/assets/ImageFileSource.h"

#include <utility>

#include "kit/assets/AssetLibrary.h"
#include "kit/gl/GLTexture.h"
#include "runtime/Error.h"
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
  const uint64_t generation = GLTexture::contextGeneration();
  // Once per context: a file that is gone is not looked for every frame.
  if (readInGeneration_ == generation) return;
  readInGeneration_ = generation;
  // Read while the image is drawn: a file changed since into one that is
  // refused is told, never thrown into the renderer.
  BitmapDataPtr file;
  std::string problem = "the image is missing";
  try {
    file = Assets::getBitmapData(assetId_, false);
  } catch (const runtime::Error& error) {
    problem = error.what();
  }
  if (!file) {
    runtime::trace(runtime::Dynamic("The image " + assetId_ + " cannot be drawn again: " + problem));
    return;
  }
  const bool sameSize = file->width() == image.width() && file->height() == image.height();
  const BitmapDataPtr pixels = sameSize ? file : tile(*file, image.width(), image.height());
  if (!image.uploadRestored(*pixels))
    runtime::trace(runtime::Dynamic("The image " + assetId_ + " cannot be drawn again"));
}

}  // namespace kit
