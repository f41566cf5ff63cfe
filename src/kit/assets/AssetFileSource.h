// AssetFileSource: what the texture sources that read an image file of the
// asset library again share: the file's identifier, and the file opened at
// most once per GL context, so a file that is gone or refused is told once
// and not looked for every frame. The pixels are left in the file for the
// source to read a band of rows at a time.
//
// Depends on: Assets (the file by its identifier), BitmapData, GLTexture.
// Does not: upload anything (the sources that derive from it do).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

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

 private:
  std::string assetId_;
  // The context in which the file was last read (or found missing).
  uint64_t readInGeneration_ = 0;
};

}  // namespace kit
