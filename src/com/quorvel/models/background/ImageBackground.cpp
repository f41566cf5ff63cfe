#include "com/quorvel/models/background/ImageBackground.h"

#include <algorithm>

#include "com/quorvel/models/background/BackgroundMembers.h"
#include "com/quorvel/models/scene/LayerScreen.h"
#include "com/quorvel/models/scene/layers/BackgroundLayer.h"
#include "com/quorvel/settings/Config.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/assets/AssetLibrary.h"
#include "kit/assets/ImageFileSource.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace quorvel::models::background {

namespace {

// The screen in screen pixels, as a repeating background is tiled to it.
int32_t scaledScreenWidth() {
  return runtime::truncToInt(scene::LayerScreen::get().screenWidth * settings::EngineSettings::s.SCALE);
}
int32_t scaledScreenHeight() {
  return runtime::truncToInt(scene::LayerScreen::get().screenHeight * settings::EngineSettings::s.SCALE);
}

// The smallest multiple of `image` above `wanted`, or `wanted` when the image
// is already at least that large.
int64_t coveringSize(int32_t wanted, int32_t image) {
  if (wanted <= image) return wanted;
  return int64_t(wanted) + image - wanted % image;
}

}  // namespace

ImageBackground::ImageBackground(int32_t ID, int32_t atlasID, std::string name, std::vector<int32_t> durations,
                                 double parallaxX, double parallaxY, bool repeats)
    : Resource(ID, std::move(name), atlasID),
      durations(std::move(durations)),
      parallaxX(parallaxX),
      parallaxY(parallaxY),
      repeats(repeats) {
  if (isAtlasActive()) loadGraphics();
  repeated = false;
}

std::string ImageBackground::framePath(int32_t frame) const {
  return settings::EngineSettings::graphicsPath("background-" + std::to_string(ID) + "-" + std::to_string(frame) +
                                                ".png");
}

void ImageBackground::loadGraphics() {
  if (graphicsLoaded) return;
  const int32_t count = std::max<int32_t>(1, static_cast<int32_t>(durations.size()));
  // Nothing reads a backdrop's pixels back: with "disposeImages" only each
  // frame file's size is read here, and the frame is read (and repeated)
  // from its file when first drawn and again when a new GL context has
  // lost it. Loading an atlas then decodes nothing.
  const bool gpuOnly = settings::Config::s.disposeImages;
  std::vector<kit::BitmapDataPtr> loaded;
  loaded.reserve(size_t(count));
  for (int32_t k = 0; k < count; ++k) {
    const std::string path = framePath(k);
    kit::BitmapDataPtr image;
    if (gpuOnly) {
      if (const auto size = kit::Assets::getImageSize(path); size && size->first > 0 && size->second > 0) {
        const auto [w, h] = repeats ? coveringFrameSize(size->first, size->second) : *size;
        image = std::make_shared<kit::BitmapData>(w, h, true, 0);
        image->disposeSoftwareBuffer();
        image->setTextureSource(std::make_shared<kit::ImageFileSource>(path));
      }
    } else {
      image = kit::Assets::getBitmapData(path, false);
    }
    if (!image) runtime::trace("Background " + sID + ": could not load its frame image " + path);
    if (repeats && gpuOnly) {
      repeated = true;
    } else if (repeats) {
      img = std::move(image);
      drawRepeated(scaledScreenWidth(), scaledScreenHeight());
      image = img;
    }
    loaded.push_back(std::move(image));
  }
  frames = std::move(loaded);
  img = frames.front();
  graphicsLoaded = true;
}

std::pair<int32_t, int32_t> ImageBackground::coveringFrameSize(int32_t iw, int32_t ih) const {
  return coveringFrameSize(iw, ih, scaledScreenWidth(), scaledScreenHeight());
}

std::pair<int32_t, int32_t> ImageBackground::coveringFrameSize(int32_t iw, int32_t ih, int32_t width,
                                                               int32_t height) const {
  if (iw >= width && ih >= height) return {iw, ih};
  const int64_t w = std::max<int64_t>(iw, coveringSize(width, iw));
  const int64_t h = std::max<int64_t>(ih, coveringSize(height, ih));
  if (w > kit::BitmapData::MAX_SIDE || h > kit::BitmapData::MAX_SIDE)
    runtime::throwText("Background " + sID + ": repeating its " + std::to_string(iw) + " x " + std::to_string(ih) +
                       " image to cover " + std::to_string(width) + " x " + std::to_string(height) +
                       " makes an image too large");
  return {int32_t(w), int32_t(h)};
}

void ImageBackground::unloadGraphics() {
  if (!graphicsLoaded) return;
  img = std::make_shared<kit::BitmapData>(1, 1);
  currFrame = 0;
  repeated = false;
  frames.assign(durations.size(), img);
  graphicsLoaded = false;
}

void ImageBackground::reloadGraphics(int32_t part) {
  Resource::reloadGraphics(part);
  // A snapshot: a layer's reload may change the list's contents.
  const auto layers = scene::layers::BackgroundLayer::sceneLayers;
  for (const auto& layer : layers)
    if (layer && layer->model.get() == this) layer->reload(layer->resourceID);
}

void ImageBackground::drawRepeated(int32_t width, int32_t height) {
  const int32_t iw = img ? img->width() : 0, ih = img ? img->height() : 0;
  // A frame that failed to load (or an empty image) has nothing to repeat:
  // it stays as it is and the layer showing it draws nothing.
  if (iw <= 0 || ih <= 0) {
    repeated = true;
    return;
  }
  const auto [w, h] = coveringFrameSize(iw, ih, width, height);
  if (w == iw && h == ih) {
    repeated = true;
    return;
  }
  // The restore of a backdrop kept on the GPU only tiles the same way.
  auto tiled = kit::ImageFileSource::tile(*img, w, h);
  img = std::move(tiled);
  repeated = true;
}

HELIX_DEFINE_CLASS(ImageBackground, "com.quorvel.models.background.ImageBackground", Resource) {
  c.factory([](runtime::Args a) -> runtime::ObjectPtr {
    auto arg = [&](size_t i) { return i < a.size() ? a[i] : runtime::Dynamic(); };
    return std::make_shared<ImageBackground>(arg(0).toInt(), arg(1).toInt(),
                                             runtime::Convert<std::string>::from(arg(2)), intsFromDynamic(arg(3)),
                                             arg(4).toFloat(), arg(5).toFloat(), arg(6).toBool());
  });
  c.field("currFrame", &ImageBackground::currFrame)
      .field("currTime", &ImageBackground::currTime)
      .field("img", &ImageBackground::img)
      .property(
          "frames", [](ImageBackground& b) { return imagesToDynamic(b.frames, b.graphicsLoaded || !b.frames.empty()); },
          [](ImageBackground& b, const runtime::Dynamic& v) { b.frames = imagesFromDynamic(v); })
      .property(
          "durations", [](ImageBackground& b) { return intsToDynamic(b.durations); },
          [](ImageBackground& b, const runtime::Dynamic& v) { b.durations = intsFromDynamic(v); })
      .field("parallaxX", &ImageBackground::parallaxX)
      .field("parallaxY", &ImageBackground::parallaxY)
      .field("repeats", &ImageBackground::repeats)
      .field("repeated", &ImageBackground::repeated)
      .field("graphicsLoaded", &ImageBackground::graphicsLoaded)
      .method("drawRepeated", &ImageBackground::drawRepeated);
  describeBackground(c);
}

}  // namespace quorvel::models::background
