// SheetFrames: the frames cut from one image file of the asset library,
// for frames that live on the GPU only. Each frame is a cell of the sheet;
// when a new GL context has lost their textures, the first frame drawn
// reads the sheet again, cuts every frame still alive and uploads it, so
// one file read serves them all. It holds the frames weakly and keeps no
// pixels: the sheet is read for the restore and dropped.
//
// Depends on: AssetFileSource (the sheet, read once per context), BitmapData.
// Does not: drop the frames' pixels (the caller does, once they are cut
// and handed over), or read the file again in a context where it failed.
#pragma once

#include <memory>
#include <vector>

#include "kit/assets/AssetFileSource.h"

namespace kit {

class SheetFrames : public AssetFileSource, public std::enable_shared_from_this<SheetFrames> {
 public:
  using AssetFileSource::AssetFileSource;

  // The cell of `width` by `height` at (x, y) of `sheet` as a new
  // transparent image; what lies outside the sheet stays transparent.
  static BitmapDataPtr cut(const BitmapData& sheet, int x, int y, int width, int height);
  // Serves `frame`, the cell at (x, y) of the sheet (the frame's size):
  // the frame is restored from here from now on.
  void add(const BitmapDataPtr& frame, int x, int y);
  void restore(BitmapData& image) override;

 private:
  struct Cell {
    std::weak_ptr<BitmapData> frame;
    int x, y;
  };
  std::vector<Cell> cells_;
};

}  // namespace kit
