#include "kit/assets/SheetFrames.h"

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
  const BitmapDataPtr sheet = readOncePerContext("The frames of " + assetId());
  if (!sheet) return;
  for (const auto& cell : cells_) {
    const auto frame = cell.frame.lock();
    if (!frame || !frame->textureLost()) continue;
    frame->uploadRestored(*cut(*sheet, cell.x, cell.y, frame->width(), frame->height()));
  }
  sheet->dispose();
}

}  // namespace kit
