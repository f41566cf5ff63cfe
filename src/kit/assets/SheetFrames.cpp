/*
 * Cuts frames out of a sheet and later refills the textures they lost. add records where a frame
 * lies and names this object as its texture source; restore then opens the sheet and serves the
 * lost frames together. A plain sheet goes through restoreInBands, an interlaced one is decoded
 * whole and cut again.
 */
#include "kit/assets/SheetFrames.h"

#include <vector>

namespace kit {

BitmapDataPtr SheetFrames::cut(const BitmapData& sheet, int x, int y, int width, int height) {
  auto frame = std::make_shared<BitmapData>(width, height, true, 0);
  frame->copyPixels(sheet, Rectangle(x, y, width, height), Point(0, 0));
  return frame;
}

void SheetFrames::add(const BitmapDataPtr& frame, int x, int y) {
  if (!frame) return;
  cells_.push_back({frame, x, y});
  // shared_from_this needs this object to be owned by a shared_ptr already.
  frame->setTextureSource(shared_from_this());
}

void SheetFrames::restore(BitmapData&) {
  const std::string what = "The frames of " + assetId();
  const auto sheet = openOncePerContext(what);
  if (!sheet) return;
  if (sheet->interlaced()) {
    restoreFromWhole(*sheet, what);
    return;
  }
  // Every lost frame still alive, held while the sheet is read.
  std::vector<BitmapDataPtr> lost;
  std::vector<BandTarget> targets;
  for (const auto& cell : cells_) {
    auto frame = cell.frame.lock();
    if (!frame || !frame->textureLost()) continue;
    // The raw pointer is taken before the move below, which leaves `frame` empty.
    targets.push_back({frame.get(), cell.x, cell.y});
    lost.push_back(std::move(frame));
  }
  restoreInBands(*sheet, targets, what);
}

void SheetFrames::restoreFromWhole(PngReader& file, const std::string& what) {
  const BitmapDataPtr sheet = BitmapData::decodeAll(file);
  if (!sheet) {
    cannotBeDrawn(what, file.problem());
    return;
  }
  for (const auto& cell : cells_) {
    const auto frame = cell.frame.lock();
    if (!frame || !frame->textureLost()) continue;
    frame->uploadRestored(*cut(*sheet, cell.x, cell.y, frame->width(), frame->height()));
  }
}

}  // namespace kit
