// AssetFileSource: what the texture sources that read an image file of the
// asset library again share: the file's identifier, and a read made at
// most once per GL context, so a file that is gone or refused is told once
// and not looked for every frame.
//
// Depends on: Assets (the file by its identifier), BitmapData, GLTexture.
// Does not: upload anything (the sources that derive from it do).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "kit/display/BitmapData.h"

namespace kit {

class AssetFileSource : public TextureSource {
 public:
  explicit AssetFileSource(std::string assetId) : assetId_(std::move(assetId)) {}

  const std::string& assetId() const { return assetId_; }

 protected:
  // The file, read for the first restore in the current context; null on a
  // later one in the same context, or when the file is missing or refused,
  // which is traced as "<whatCannotBeDrawn> cannot be drawn again: <why>".
  BitmapDataPtr readOncePerContext(const std::string& whatCannotBeDrawn);

 private:
  std::string assetId_;
  // The context in which the file was last read (or found missing).
  uint64_t readInGeneration_ = 0;
};

}  // namespace kit
