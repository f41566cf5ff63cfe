// AssetFileSource: what the texture sources that read an image file of the
// asset library again share: the file's identifier, and the file opened at
// most once per GL context, so a file that is gone or refused is told once
// and not looked for every frame; and the file's rows read a band at a time
// into the textures of the images they make, so no image is ever whole in
// memory.
//
// Depends on: Assets (the file by its identifier), BitmapData, GLTexture.
// Does not: choose which images a file restores (the sources that derive
// from it do).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/display/BitmapData.h"

namespace kit {

class AssetFileSource : public TextureSource {
 public:
  explicit AssetFileSource(std::string assetId) : assetId_(std::move(assetId)) {}

  const std::string& assetId() const { return assetId_; }

 protected:
  // The file, opened for the first restore in the current context; null on
  // a later one in the same context, or when the file is missing or
  // refused, which is told (see cannotBeDrawn).
  std::unique_ptr<PngReader> openOncePerContext(const std::string& whatCannotBeDrawn);
  // Traces "<whatCannotBeDrawn> cannot be drawn again: <why>".
  static void cannotBeDrawn(const std::string& whatCannotBeDrawn, const std::string& why);
  // Where the rows of a file go: a GPU-only image whose top-left lies at
  // (x, y) of the file.
  struct BandTarget {
    BitmapData* image;
    int x, y;
  };
  // Reads `file` a band of rows at a time, down to the last row a target
  // needs, and hands each band to the targets it crosses, whose textures
  // are made first: a target reaching past the file is transparent there
  // (as a cut is), one whose texture cannot be made is left out. False when
  // the file turns out damaged: the textures stay lost and the damage is
  // told as cannotBeDrawn(whatCannotBeDrawn, …).
  static bool restoreInBands(PngReader& file, const std::vector<BandTarget>& targets,
                             const std::string& whatCannotBeDrawn);

 private:
  std::string assetId_;
  // The context in which the file was last read (or found missing).
  uint64_t readInGeneration_ = 0;
};

}  // namespace kit
