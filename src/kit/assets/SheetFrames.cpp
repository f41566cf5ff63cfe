#include "kit/assets/SheetFrames.h"

#include <utility>

#include "kit/assets/AssetLibrary.h"
#include "kit/gl/GLTexture.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace kit {

BitmapDataPtr SheetFrames::cut(const BitmapData& sheet, int x, int y, int width, int height) {
  auto frame = std::make_shared<BitmapData>(width, height, true, 0);
  frame->copyPixels(sheet, Rectangle(x, y, width, height), Point(0, 0));
  return frame;
}

void SheetFrames::add(const BitmapDataPtr& frame, int x, int y) {
  if (!frame) return;
  cells_.push_back({frame, x, y});
  frame->setTextureSource(shared_from_this());
}

void SheetFrames::restore(BitmapData&) {
  const uint64_t generation = GLTexture::contextGeneration();
  // Once per context: a sheet that is gone is not looked for every frame.
  if (readInGeneration_ == generation) return;
  readInGeneration_ = generation;
  // Read while a frame is drawn: a file changed since into one that is
  // refused is told, never thrown into the renderer.
  BitmapDataPtr sheet;
  std::string problem = "the image is missing";
  try {
    sheet = Assets::getBitmapData(assetId_, false);
  } catch (const runtime::Error& error) {
    problem = error.what();
  }
  if (!sheet) {
    runtime::trace(runtime::Dynamic("The frames of " + assetId_ + " cannot be drawn again: " + problem));
    return;
  }
  for (const auto& cell : cells_) {
    const auto frame = cell.frame.lock();
    if (!frame || !frame->textureLost()) continue;
    frame->uploadRestored(*cut(*sheet, cell.x, cell.y, frame->width(), frame->height()));
  }
  sheet->dispose();
}

}  // namespace kit
