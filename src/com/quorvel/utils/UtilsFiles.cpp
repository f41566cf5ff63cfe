// Utils: whole-file reads, the PNG writer, display-tree walks and the global
// volume and pan.
#include <fstream>

#include "com/quorvel/utils/Utils.h"
#include "kit/system/FileSystem.h"
#include "runtime/Error.h"

namespace quorvel::utils {

using runtime::Dynamic;

// Joins folder and path as plain text without adding a separator. An absolute path such as
// "/tmp/a.png" comes back unchanged, and an empty path gives the folder itself.
std::string Utils::resolve(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  return kit::FileSystem::executableFolder() + path;
}

std::string Utils::getConfigText(const std::string& path) { return loadText(path); }
std::string Utils::loadText(const std::string& path) { return kit::FileSystem::readText(resolve(path)); }
std::vector<uint8_t> Utils::getConfigBytes(const std::string& path) { return loadBytes(path); }
std::vector<uint8_t> Utils::loadBytes(const std::string& path) { return kit::FileSystem::readBytes(resolve(path)); }

kit::BitmapDataPtr Utils::loadBitmapData(const std::string& path) { return kit::BitmapData::fromFile(resolve(path)); }

// Works in two steps: the first future loads the image and turns a null result into an error
// naming the path, so the second step wraps only an image that was loaded. The path is captured by
// copy because the job must not depend on the caller's string still existing when it runs.
kit::FuturePtr Utils::getConfigBitmap(const std::string& path) {
  auto loaded = kit::Future::later([path] {
    auto image = kit::BitmapData::fromFile(resolve(path));
    if (!image) runtime::throwText("Could not load the image " + path);
    return Dynamic(image);
  });
  // Default pixel snapping and smoothing, as a new display bitmap has.
  return loaded->then(Dynamic::function([](runtime::Args args) {
    return Dynamic(kit::Future::withValue(Dynamic(std::make_shared<kit::Bitmap>(args[0].as<kit::BitmapData>()))));
  }));
}

void Utils::saveImage(const kit::BitmapDataPtr& bitmapData, const std::string& path) {
  // Encoding comes before the file is opened: opening truncates, so an error thrown while encoding
  // leaves an existing file as it was.
  const auto png = runtime::checked(bitmapData)->encodePNG();
  std::ofstream out(resolve(path), std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // One test of the stream covers both a failed open, where the write was skipped, and a failed
  // write.
  if (!out) runtime::throwText("Could not write the image " + path);
}

// The anchor is the object's own origin measured from the top left corner of its bounds: bounds
// starting at (-20, -35) give (20, 35). Subtracting from 0.0 also turns a zero coordinate into
// plain 0 rather than -0.
kit::PointPtr Utils::getAnchorPoint(const kit::DisplayObjectPtr& object) {
  const kit::Rectangle r = runtime::checked(object)->localBounds();
  return std::make_shared<kit::Point>(0.0 - r.x, 0.0 - r.y);
}

void Utils::removeAllChildren(const kit::DisplayObjectContainerPtr& container) {
  runtime::checked(container);
  // Takes index 0 each time because a removal shifts the remaining children down. The loop ends
  // only because removeChild lowers the count.
  while (container->numChildren() > 0) {
    auto child = container->getChildAt(0);
    // Nested containers are emptied before they are detached, so the whole subtree is taken apart,
    // not just its top level.
    if (auto inner = std::dynamic_pointer_cast<kit::DisplayObjectContainer>(child)) removeAllChildren(inner);
    if (auto tiles = std::dynamic_pointer_cast<kit::Tilemap>(child)) removeAllTiles(tiles);
    container->removeChild(child);
  }
}

// The kit's tile maps hold no tile groups, so every tile goes at once.
void Utils::removeAllTiles(const kit::TilemapPtr& tiles) { runtime::checked(tiles)->removeTiles(); }

// Calls fn on each descendant, children before their parent, but not on the container passed in.
// The count is read once per level, so fn must not add or remove children of a container being
// walked.
void Utils::applyToAllChildren(const kit::DisplayObjectContainerPtr& container, const Dynamic& fn) {
  runtime::checked(container);
  const int count = container->numChildren();
  for (int i = 0; i < count; ++i) {
    auto child = container->getChildAt(i);
    if (auto inner = std::dynamic_pointer_cast<kit::DisplayObjectContainer>(child)) applyToAllChildren(inner, fn);
    fn(Dynamic(child));
  }
}

void Utils::demouse(const kit::DisplayObjectContainerPtr& container) {
  runtime::checked(container);
  const int count = container->numChildren();
  for (int i = 0; i < count; ++i) {
    auto child = container->getChildAt(i);
    if (auto inner = std::dynamic_pointer_cast<kit::DisplayObjectContainer>(child)) demouse(inner);
    container->mouseEnabled = false;
    container->mouseChildren = false;
  }
}

// Negative values become 0 and there is no upper limit: -0.5 gives 0, while 1.5 stays 1.5. An
// unchanged value returns early without touching the shared sound transform.
double Utils::set_volume(double value) {
  const double v = std::max(0.0, value);
  if (v == s._volume) return s._volume;
  s._volume = v;
  s._soundTransform->volume = v;
  return s._volume;
}

double Utils::set_pan(double value) {
  // Pan is held within -1 to 1, so 3 is stored as 1.
  const double p = std::min(1.0, std::max(-1.0, value));
  if (p == s._pan) return s._pan;
  s._pan = p;
  s._soundTransform->pan = p;
  return s._pan;
}

}  // namespace quorvel::utils
