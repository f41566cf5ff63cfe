// BackgroundLayer: a scene layer that shows one image background. When it
// loads it picks the display once: a plain bitmap that the layer moves
// against the camera by its scroll factors, or a scrolling bitmap (one or
// nine copies) for a background that scrolls by itself or repeats. Each
// fixed step it moves that display and steps the background's frames.
//
// Depends on: RegularLayer, ScrollingBitmap, the image backgrounds, the
// game data's resources, the configuration (smoothing), the engine settings
// (scale), the screen the engine hands the layers (LayerScreen: screen and
// scene sizes). Does not: load or
// unload the background's graphics (its atlas does).
#pragma once

#include <memory>
#include <vector>

#include "com/quorvel/models/scene/layers/RegularLayer.h"

namespace quorvel::models::background {
class ImageBackground;
}

namespace quorvel::models::scene {
class ScrollingBitmap;
}

namespace quorvel::models::scene::layers {

class BackgroundLayer : public RegularLayer {
  HELIX_CLASS(BackgroundLayer)
 public:
  // Looks the background up in the game data's resources: none leaves
  // `model` null, another kind of resource is the text error "Invalid
  // Cast". Builds no display: `load` must follow.
  BackgroundLayer(int32_t ID, std::string name, int32_t order, double scrollFactorX, double scrollFactorY,
                  double opacity, kit::BlendMode blendMode, int32_t resourceID, bool customScroll);

  // Builds and shows the display; without a model or an image, traces a
  // warning and shows nothing.
  void load();
  // Shows any image through a scrolling background of its own (ID -1).
  void loadFromImg(kit::BitmapDataPtr img, bool tiled);
  // Drops the shown display, looks the background of `resourceID` up again
  // and loads it.
  void reload(int32_t resourceID);
  // Gives the plain bitmap another image until the next frame change.
  void setImage(kit::BitmapDataPtr img);
  // The display shown: the plain bitmap or the scrolling bitmap.
  kit::DisplayObjectPtr getBitmap() const { return bgChild; }
  void setScrollFactor(double x, double y);
  // Only a scrolling display has a speed; a plain one ignores this.
  void setScrollSpeed(double x, double y);
  void updatePosition(double x, double y, double elapsed) override;
  // At most one frame change per call.
  void updateAnimation(double elapsed);

  // The display shown when it is a scrolling bitmap, else null.
  std::shared_ptr<ScrollingBitmap> scrollingDisplay() const;

  std::shared_ptr<background::ImageBackground> model;
  kit::BitmapPtr bitmap;
  int32_t resourceID;
  bool customScroll;
  bool isAnimated = false;
  int32_t frameCount = 0;
  int32_t currIndex = 0;
  double currTime = 0;
  int32_t cacheIndex = 0;
  double cacheWidth = 0;
  double cacheHeight = 0;
  kit::DisplayObjectPtr bgChild;

  // The current scene's background layers, in stacking order: an image
  // background whose graphics reload asks those showing it to reload.
  // The engine's layer set-up fills it as it stacks the layers and empties
  // it when the scene is left. A restart
  // empties it, so no layer of the previous run stays alive through it.
  static inline std::vector<std::shared_ptr<BackgroundLayer>> sceneLayers{};
  static void resetStatics() { sceneLayers.clear(); }

 private:
  void lookUpModel();
};
using BackgroundLayerPtr = std::shared_ptr<BackgroundLayer>;

}  // namespace quorvel::models::scene::layers
