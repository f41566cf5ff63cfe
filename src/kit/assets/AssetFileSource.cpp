#include "kit/assets/AssetFileSource.h"

#include "kit/assets/AssetLibrary.h"
#include "kit/gl/GLTexture.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace kit {

std::unique_ptr<PngReader> AssetFileSource::openOncePerContext(const std::string& whatCannotBeDrawn) {
  const uint64_t generation = GLTexture::contextGeneration();
  if (readInGeneration_ == generation) return nullptr;
  readInGeneration_ = generation;
  // Read while an image is drawn: a file changed since into one that is
  // refused is told, never thrown into the renderer.
  BitmapData::OpenedFile file;
  try {
    file = Assets::openImage(assetId_);
  } catch (const runtime::Error& error) {
    file.problem = error.what();
  }
  if (!file.reader) cannotBeDrawn(whatCannotBeDrawn, file.problem.empty() ? "the image is missing" : file.problem);
  return std::move(file.reader);
}

void AssetFileSource::cannotBeDrawn(const std::string& whatCannotBeDrawn, const std::string& why) {
  runtime::trace(runtime::Dynamic(whatCannotBeDrawn + " cannot be drawn again: " + why));
}

}  // namespace kit
