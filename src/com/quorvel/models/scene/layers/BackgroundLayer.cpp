/*
 * Shows one image background as a layer, either as a plain bitmap that the layer itself shifts
 * against the camera or as a scrolling bitmap that is handed the camera position. The constructor
 * only finds the model; load then builds the display, stores it in bgChild and sets the frame
 * state that updatePosition and updateAnimation work from. Later calls pick their branch through
 * scrollingDisplay, so the type of bgChild decides how they act. reload repeats lookup and load
 * for another resource, and loadFromImg loads from a model built on the spot.
 */
#include "com/quorvel/models/scene/layers/BackgroundLayer.h"

#include "com/quorvel/models/GameData.h"
#include "com/quorvel/models/background/ScrollingBackground.h"
#include "com/quorvel/models/scene/LayerScreen.h"
#include "com/quorvel/models/scene/ScrollingBitmap.h"
#include "com/quorvel/settings/Config.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::models::scene::layers {

namespace {

int32_t scaled(int value) { return runtime::truncToInt(value * settings::EngineSettings::s.SCALE); }

// The factor that makes an image of `image` pixels travel across the scene
// as the camera does: 0 unless the image is wider than the screen and
// narrower than the scene (so the divisor is never 0).
double computedFactor(int32_t screen, int32_t scene, int32_t image) {
  // With a screen of 640, a scene of 1280 and an image of 960 this is 1 - 320/640 = 0.5: over the
  // camera's 640 pixels of travel the layer moves 320, which brings the image's far edge to the
  // screen's far edge.
  if (screen < image && image < scene) return 1 - double(scene - image) / double(scene - screen);
  return 0;
}

}  // namespace

BackgroundLayer::BackgroundLayer(int32_t ID, std::string name, int32_t order, double scrollFactorX,
                                 double scrollFactorY, double opacity, kit::BlendMode blendMode, int32_t resourceID,
                                 bool customScroll)
    : RegularLayer(ID, std::move(name), order, scrollFactorX, scrollFactorY, opacity, blendMode),
      resourceID(resourceID),
      customScroll(customScroll) {
  lookUpModel();
}

// Run by both the constructor and reload, and reads resourceID, which must be set first. When the
// cast fails, model is already null by the time the error is thrown.
void BackgroundLayer::lookUpModel() {
  auto resource = GameData::current().resource(resourceID);
  if (!resource) {
    model = nullptr;
    return;
  }
  model = std::dynamic_pointer_cast<background::ImageBackground>(resource);
  if (!model) runtime::throwText("Invalid Cast");
}

std::shared_ptr<ScrollingBitmap> BackgroundLayer::scrollingDisplay() const {
  return std::dynamic_pointer_cast<ScrollingBitmap>(bgChild);
}

void BackgroundLayer::load() {
  // A missing background, one whose graphics are not loaded, or an image
  // with no pixels (a frame that failed to load) shows nothing.
  if (!model || !model->img || model->img->width() <= 0 || model->img->height() <= 0) {
    runtime::trace("Warning: Could not load a background. Ignoring...");
    return;
  }
  bitmap = std::make_shared<kit::Bitmap>(model->img);
  bitmap->smoothing = settings::Config::s.antialias;
  currIndex = 0;
  currTime = 0;
  frameCount = static_cast<int32_t>(model->frames.size());
  isAnimated = frameCount >= 2;

  const settings::ScreenStatics& screen = scene::LayerScreen::get();
  const int32_t sw = scaled(screen.screenWidth), sh = scaled(screen.screenHeight);
  if (model->repeats && !model->repeated) model->drawRepeated(sw, sh);

  // Read again after drawRepeated, so an image that call puts in the model is the one shown and
  // measured. A null image counts as 0 by 0, for which computedFactor gives 0.
  const kit::BitmapDataPtr image = model->img;
  const int32_t iw = image ? image->width() : 0, ih = image ? image->height() : 0;
  double px, py;
  if (customScroll) {
    px = scrollFactorX;
    py = scrollFactorY;
  } else if (model->repeats) {
    px = model->parallaxX;
    py = model->parallaxY;
  } else {
    px = computedFactor(sw, scaled(screen.sceneWidth), iw);
    py = computedFactor(sh, scaled(screen.sceneHeight), ih);
  }

  // Tested before the plain repeating case, because a scrolling model may repeat as well and that
  // branch passes velocities of 0.
  if (auto scrolling = std::dynamic_pointer_cast<background::ScrollingBackground>(model)) {
    bgChild = std::make_shared<ScrollingBitmap>(image, scrolling->xVelocity, scrolling->yVelocity, px, py, resourceID,
                                                model->repeats);
  } else if (model->repeats) {
    bgChild = std::make_shared<ScrollingBitmap>(image, 0, 0, px, py, resourceID);
  } else {
    cacheWidth = iw;
    cacheHeight = ih;
    // The layer's own factors are overwritten, since updatePosition multiplies the camera position
    // by them for a plain bitmap. With customScroll they keep their values.
    scrollFactorX = px;
    scrollFactorY = py;
    bgChild = bitmap;
  }
  addChild(bgChild);
}

// For a usable image the single frame makes load set isAnimated to false, so updatePosition does
// not step the animation. resourceID stays as it was, and a null image ends in load's warning.
void BackgroundLayer::loadFromImg(kit::BitmapDataPtr img, bool tiled) {
  auto shown =
      std::make_shared<background::ScrollingBackground>(-1, -1, "", std::vector<int32_t>{100}, 0, 0, tiled, 0, 0);
  shown->img = img;
  shown->frames = {img};
  model = std::move(shown);
  load();
}

void BackgroundLayer::reload(int32_t id) {
  if (bgChild) {
    // A display that has moved to another parent in the meantime is left there. bgChild is cleared
    // because load can return early, and getBitmap would then still give the old display.
    if (bgChild->parent() == this) removeChild(bgChild);
    bgChild = nullptr;
  }
  resourceID = id;
  lookUpModel();
  load();
}

void BackgroundLayer::setImage(kit::BitmapDataPtr img) {
  // Before a successful load there is no bitmap to give the image to; the
  // frame state is still reset, so a later load starts from frame 0 anyway.
  if (bitmap) bitmap->bitmapData = std::move(img);
  currIndex = 0;
  currTime = 0;
  // The count comes from the model, not from the new image, so an animated background goes on from
  // frame 0 and replaces this image at its next frame change.
  frameCount = model ? static_cast<int32_t>(model->frames.size()) : 0;
  isAnimated = frameCount > 1;
}

void BackgroundLayer::setScrollFactor(double x, double y) {
  scrollFactorX = x;
  scrollFactorY = y;
  if (auto display = scrollingDisplay()) {
    display->parallaxX = x;
    display->parallaxY = y;
    display->parallax = x != 0 || y != 0;
  }
}

void BackgroundLayer::setScrollSpeed(double x, double y) {
  if (auto display = scrollingDisplay()) {
    display->xVelocity = x;
    display->yVelocity = y;
    display->scrolling = x != 0 || y != 0;
  }
}

void BackgroundLayer::updatePosition(double x, double y, double elapsed) {
  if (auto display = scrollingDisplay()) {
    display->update(x, y, elapsed);
  } else {
    // The layer moves opposite to the camera, by whole pixels: x = 101 with a factor of 0.5 gives
    // 50.5, cut to 50, so the layer sits at -50.
    this->x = -runtime::truncToInt(x * scrollFactorX);
    this->y = -runtime::truncToInt(y * scrollFactorY);
  }
  if (isAnimated) updateAnimation(elapsed);
}

void BackgroundLayer::updateAnimation(double elapsed) {
  currTime += elapsed;
  if (!model) return;
  const auto& durations = model->durations;
  const double d = currIndex >= 0 && size_t(currIndex) < durations.size() ? durations[size_t(currIndex)] : 0;
  if (currTime < d) return;
  // Time beyond the duration is dropped: with a duration of 100 and steps of 30 the change comes
  // at 120, and the next frame starts from 0, not 20.
  currTime = 0;
  currIndex = currIndex + 1 < frameCount ? currIndex + 1 : 0;
  // A frame the model no longer has (its graphics were dropped since the
  // load) shows as nothing rather than reading past the list.
  auto frameAt = [&](int32_t i) {
    return i >= 0 && size_t(i) < model->frames.size() ? model->frames[size_t(i)] : kit::BitmapDataPtr();
  };
  if (auto display = scrollingDisplay()) {
    // The index is kept in cacheIndex across drawRepeated and put back after it, so the step made
    // above holds even if that call changes currIndex.
    cacheIndex = currIndex;
    if (model->repeats)
      model->drawRepeated(scaled(scene::LayerScreen::get().screenWidth),
                          scaled(scene::LayerScreen::get().screenHeight));
    currIndex = cacheIndex;
    const auto frame = frameAt(currIndex);
    display->images[0]->bitmapData = frame;
    if (!model->repeats) return;
    for (int i = 1; i < ScrollingBitmap::COPIES; ++i)
      if (display->images[i]) display->images[i]->bitmapData = frame;
  } else if (bitmap) {
    bitmap->bitmapData = frameAt(currIndex);
  }
}

namespace {

// A display written by name takes the shown one's place among the layer's
// children, so what is written is what is shown.
void showInstead(BackgroundLayer& layer, const kit::DisplayObjectPtr& shown) {
  // The new display goes in at the old one's index, which pushes the old one up by one; removing
  // the old one then leaves the new one in its place. A null `shown` just removes the old display,
  // and when the old one is not in the layer the new one goes on top.
  const kit::DisplayObjectPtr old = layer.bgChild;
  if (shown == old) return;
  const bool oldShown = old && old->parent() == &layer;
  // Added first: a display the layer cannot hold is refused with nothing changed.
  if (shown) layer.addChildAt(shown, oldShown ? layer.getChildIndex(old) : layer.numChildren());
  if (oldShown) layer.removeChild(old);
  layer.bgChild = shown;
}

}  // namespace

HELIX_DEFINE_CLASS(BackgroundLayer, "com.quorvel.models.scene.layers.BackgroundLayer", RegularLayer) {
  c.factory([](runtime::Args a) -> runtime::ObjectPtr {
     return std::make_shared<BackgroundLayer>(runtime::argAt<int32_t>(a, 0), runtime::argAt<std::string>(a, 1),
                                              runtime::argAt<int32_t>(a, 2), runtime::argAt<double>(a, 3),
                                              runtime::argAt<double>(a, 4), runtime::argAt<double>(a, 5),
                                              kit::blendModeFromCode(runtime::argAt<int32_t>(a, 6)),
                                              runtime::argAt<int32_t>(a, 7), runtime::argAt<bool>(a, 8));
   })
      .field("model", &BackgroundLayer::model)
      .property(
          "bitmap", [](BackgroundLayer& l) { return l.bitmap; },
          [](BackgroundLayer& l, const runtime::Dynamic& v) {
            auto written = v.as<kit::Bitmap>();
            // Shown in the plain bitmap's place; a scrolling display keeps showing.
            if (l.bgChild && l.bgChild == l.bitmap) showInstead(l, written);
            // Assigned last, since the test above needs the former bitmap.
            l.bitmap = std::move(written);
          })
      .field("resourceID", &BackgroundLayer::resourceID)
      .field("customScroll", &BackgroundLayer::customScroll)
      .field("isAnimated", &BackgroundLayer::isAnimated)
      .field("frameCount", &BackgroundLayer::frameCount)
      .field("currIndex", &BackgroundLayer::currIndex)
      .field("currTime", &BackgroundLayer::currTime)
      .field("cacheIndex", &BackgroundLayer::cacheIndex)
      .field("cacheWidth", &BackgroundLayer::cacheWidth)
      .field("cacheHeight", &BackgroundLayer::cacheHeight)
      .property(
          "bgChild", [](BackgroundLayer& l) { return l.bgChild; },
          [](BackgroundLayer& l, const runtime::Dynamic& v) { showInstead(l, v.as<kit::DisplayObject>()); })
      .method("load", &BackgroundLayer::load)
      .method("loadFromImg", &BackgroundLayer::loadFromImg)
      .method("reload", &BackgroundLayer::reload)
      .method("setImage", &BackgroundLayer::setImage)
      .method("getBitmap", &BackgroundLayer::getBitmap)
      .method("setScrollFactor", &BackgroundLayer::setScrollFactor)
      .method("setScrollSpeed", &BackgroundLayer::setScrollSpeed)
      .method("updatePosition", &BackgroundLayer::updatePosition)
      .method("updateAnimation", &BackgroundLayer::updateAnimation);
}

}  // namespace quorvel::models::scene::layers
