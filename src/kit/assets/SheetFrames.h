// SheetFrames: the frames cut from one image file of the asset library,
// for frames that live on the GPU only. Each frame is a cell of the sheet;
// when a new GL context has lost their textures, the first frame drawn
// reads the sheet again and uploads every frame still alive, so one file
// read serves them all. The sheet is read a band of rows at a time, each
// band going to the frames it crosses: it is never whole in memory. It
// holds the frames weakly and keeps no pixels.
//
// Depends on: AssetFileSource (the sheet, read once per context), BitmapData.
// Does not: drop the frames' pixels (the caller does, once they are cut
// and handed over), or read the file again in a context where it failed.
#pragma once

#include <memory>
#include <string>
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
  // For a sheet that can only be read whole (interlaced): decoded, then
  // every lost frame cut from it.
  void restoreFromWhole(PngReader& file, const std::string& what);

  struct Cell {
    std::weak_ptr<BitmapData> frame;
    int x, y;
  };
  std::vector<Cell> cells_;
};

}  // namespace kit
