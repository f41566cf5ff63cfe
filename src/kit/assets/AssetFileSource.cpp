#include "kit/assets/AssetFileSource.h"

#include "kit/assets/AssetLibrary.h"
#include "kit/gl/GLTexture.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace kit {

BitmapDataPtr AssetFileSource::readOncePerContext(const std::string& whatCannotBeDrawn) {
  const uint64_t generation = GLTexture::contextGeneration();
  if (readInGeneration_ == generation) return nullptr;
  readInGeneration_ = generation;
  // Read while an image is drawn: a file changed since into one that is
  // refused is told, never thrown into the renderer.
  BitmapDataPtr file;
  std::string problem = "the image is missing";
  try {
    file = Assets::getBitmapData(assetId_, false);
  } catch (const runtime::Error& error) {
    problem = error.what();
  }
  if (!file) runtime::trace(runtime::Dynamic(whatCannotBeDrawn + " cannot be drawn again: " + problem));
  return file;
}

}  // namespace kit
