/*
 * Refills the textures of GPU-only images from their asset file after the GL context was replaced.
 * A deriving source first asks for the opened file, which it gets at most once per context
 * generation, then passes the reader with its targets to the band loop. Both steps report failure
 * through the same trace line, so drawing goes on without the image.
 */
#include "kit/assets/AssetFileSource.h"

#include <algorithm>

#include "kit/assets/AssetLibrary.h"
#include "kit/gl/GLTexture.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace kit {

std::unique_ptr<PngReader> AssetFileSource::openOncePerContext(const std::string& whatCannotBeDrawn) {
  const uint64_t generation = GLTexture::contextGeneration();
  if (readInGeneration_ == generation) return nullptr;
  // Noted before the open, so a failed attempt counts too and is not repeated until the generation
  // changes.
  readInGeneration_ = generation;
  // Read while an image is drawn: a file changed since into one that is
  // refused is told, never thrown into the renderer.
  BitmapData::OpenedFile file;
  try {
    file = Assets::openImage(assetId_);
  } catch (const runtime::Error& error) {
    file.problem = error.what();
  }
  // An open without a reader and without a problem means there was no such image, so a reason is
  // supplied here.
  if (!file.reader) cannotBeDrawn(whatCannotBeDrawn, file.problem.empty() ? "the image is missing" : file.problem);
  return std::move(file.reader);
}

bool AssetFileSource::restoreInBands(PngReader& file, const std::vector<BandTarget>& targets,
                                     const std::string& whatCannotBeDrawn) {
  struct Started {
    BitmapData* image;
    int x, y;
  };
  const int fileWidth = file.width(), fileHeight = file.height();
  std::vector<Started> started;
  int lastRow = 0;
  for (const auto& target : targets) {
    BitmapData& image = *target.image;
    GLTexture* texture = image.beginRestoredRows();
    if (!texture) continue;
    // The bands write only pixels the file has, so the rest must be cleared first. In a file 100
    // wide, an image 20 wide at x = 90 gets columns 90 to 99; its last 10 stay transparent.
    if (target.x < 0 || target.y < 0 || target.x + image.width() > fileWidth || target.y + image.height() > fileHeight)
      texture->clear(image.width(), image.height(), 0);
    lastRow = std::max(lastRow, std::min(fileHeight, target.y + image.height()));
    started.push_back({&image, target.x, target.y});
  }
  // Each image whose restore was begun must be ended, on success and on failure alike.
  const auto endAll = [&](bool complete) {
    for (const auto& target : started) target.image->endRestoredRows(complete);
  };
  const int rows = std::min(GLTexture::bandRows(fileWidth), fileHeight);
  std::vector<uint32_t> band(static_cast<size_t>(std::max(rows, 0)) * fileWidth);
  // The reader moves forward only, so rows between targets are read as well. With bands of 64 and
  // a last row of 150 the counts are 64, 64 and 22.
  for (int y = 0; y < lastRow; y += rows) {
    const int count = std::min(rows, lastRow - y);
    if (!file.readRows(band.data(), count)) {
      endAll(false);
      cannotBeDrawn(whatCannotBeDrawn, file.problem());
      return false;
    }
    for (const auto& target : started) {
      // Clips the target to this band and to the file, in file coordinates. A target at y = 100,
      // 50 high, takes rows 100 to 127 from the band starting at 64 (its own rows 0 to 27), and
      // the rest from the next band.
      const int from = std::max({y, target.y, 0}), to = std::min(y + count, target.y + target.image->height());
      const int left = std::max(target.x, 0), right = std::min(target.x + target.image->width(), fileWidth);
      if (from >= to || left >= right) continue;
      // The band keeps the file's full width, hence `fileWidth` as the stride between rows of the
      // narrower piece.
      const uint32_t* first = band.data() + static_cast<size_t>(from - y) * fileWidth + left;
      target.image->uploadRestoredRows(first, left - target.x, from - target.y, right - left, to - from, fileWidth);
    }
  }
  endAll(true);
  return true;
}

void AssetFileSource::cannotBeDrawn(const std::string& whatCannotBeDrawn, const std::string& why) {
  runtime::trace(runtime::Dynamic(whatCannotBeDrawn + " cannot be drawn again: " + why));
}

}  // namespace kit
