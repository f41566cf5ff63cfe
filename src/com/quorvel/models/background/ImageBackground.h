// ImageBackground: a still or animated image, optionally tiled to cover the
// screen and with parallax factors. Its frames are loaded by atlas and tiled
// once at load, so showing them costs no per-step pixel work. With
// "disposeImages" they live on the GPU only: loading reads each file's size
// and the frame is read and tiled from its file when first drawn.
//
// Depends on: the resource base, the kit's bitmap data, the engine
// settings (scale, image folder), the screen size the engine hands the
// layers (LayerScreen). Does not: draw itself (the
// background layers that show it do) or keep frame state (the layers keep
// their own).
#pragma once

#include <utility>
#include <vector>

#include "com/quorvel/models/Background.h"
#include "com/quorvel/models/Resource.h"
#include "kit/display/BitmapData.h"

namespace quorvel::models::background {

class ImageBackground : public Resource, public Background {
  HELIX_CLASS(ImageBackground)
 public:
  // Loads its frames at once when its atlas is active.
  ImageBackground(int32_t ID, int32_t atlasID, std::string name, std::vector<int32_t> durations, double parallaxX,
                  double parallaxY, bool repeats);

  void loadGraphics() override;
  void unloadGraphics() override;
  // Reloads everything whatever the part, then asks every background layer
  // that shows this background to rebuild its display.
  void reloadGraphics(int32_t part) override;

  void update() override {}
  void draw(kit::Graphics&, int32_t, int32_t, int32_t, int32_t) override {}

  // Replaces `img` by a copy tiled from its top-left corner to cover at
  // least width × height; `repeated` becomes true. An empty image (a frame
  // that failed to load) stays as it is.
  void drawRepeated(int32_t width, int32_t height);

  // The size of a frame of iw × ih once repeated to cover width × height
  // (the screen when not given): its own when it covers them already; a
  // text error when the repeated frame would be too large.
  std::pair<int32_t, int32_t> coveringFrameSize(int32_t iw, int32_t ih) const;
  std::pair<int32_t, int32_t> coveringFrameSize(int32_t iw, int32_t ih, int32_t width, int32_t height) const;

  // "assets/graphics/<IMG_BASE>/background-<ID>-<frame>.png".
  std::string framePath(int32_t frame) const;

  int32_t currFrame = 0;
  double currTime = 0;
  kit::BitmapDataPtr img;
  // One image per frame; an entry is null when its file failed to load.
  // Empty until the graphics first load.
  std::vector<kit::BitmapDataPtr> frames;
  std::vector<int32_t> durations;
  double parallaxX;
  double parallaxY;
  bool repeats;
  bool repeated = false;
  bool graphicsLoaded = false;
};
using ImageBackgroundPtr = std::shared_ptr<ImageBackground>;

}  // namespace quorvel::models::background
