#include "kit/assets/SheetFrames.h"

#include <algorithm>
#include <vector>

#include "kit/gl/GLTexture.h"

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
  const std::string what = "The frames of " + assetId();
  const auto sheet = openOncePerContext(what);
  if (!sheet) return;
  if (sheet->interlaced()) {
    restoreFromWhole(*sheet, what);
    return;
  }
  // Every lost frame's texture is made first; then the sheet is read a band
  // of rows at a time and each band goes to the frames it crosses.
  struct Target {
    BitmapDataPtr frame;
    GLTexture* texture;
    int x, y;
  };
  const int sheetWidth = sheet->width(), sheetHeight = sheet->height();
  std::vector<Target> targets;
  int lastRow = 0;
  for (const auto& cell : cells_) {
    auto frame = cell.frame.lock();
    if (!frame || !frame->textureLost()) continue;
    GLTexture* texture = frame->beginRestoredRows();
    if (!texture) continue;
    // A cell reaching past the sheet is transparent there, as a cut is.
    if (cell.x < 0 || cell.y < 0 || cell.x + frame->width() > sheetWidth || cell.y + frame->height() > sheetHeight)
      texture->clear(frame->width(), frame->height(), 0);
    lastRow = std::max(lastRow, std::min(sheetHeight, cell.y + frame->height()));
    targets.push_back({std::move(frame), texture, cell.x, cell.y});
  }
  const auto endAll = [&](bool complete) {
    for (const auto& target : targets) target.frame->endRestoredRows(complete);
  };
  const int rows = std::min(PngReader::bandRows(sheetWidth), sheetHeight);
  std::vector<uint32_t> band(static_cast<size_t>(std::max(rows, 0)) * sheetWidth);
  for (int y = 0; y < lastRow; y += rows) {
    const int count = std::min(rows, lastRow - y);
    if (!sheet->readRows(band.data(), count)) {
      endAll(false);
      cannotBeDrawn(what, sheet->problem());
      return;
    }
    for (const auto& target : targets) {
      const int from = std::max({y, target.y, 0}), to = std::min(y + count, target.y + target.frame->height());
      const int left = std::max(target.x, 0), right = std::min(target.x + target.frame->width(), sheetWidth);
      if (from >= to || left >= right) continue;
      const uint32_t* first = band.data() + static_cast<size_t>(from - y) * sheetWidth + left;
      target.texture->uploadRows(first, left - target.x, from - target.y, right - left, to - from, sheetWidth);
    }
  }
  endAll(true);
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
