// Layer: an interactive layer of a scene: its tiles, the display objects of
// its actors and a drawing overlay, children in that order from the back,
// plus the images scripts attached to it. Moving with the camera, it notes
// when the scrolled camera crosses into another tile so that the engine
// redraws the tiles only then.
//
// Depends on: RegularLayer, the tile layer (declared only), the
// configuration (pixel snapping), the engine settings (scale), the screen
// the engine hands the layers (LayerScreen: the scene's tile size). Does
// not: draw its tiles (the engine's drawing pass asks the tile layer to).
#pragma once

#include <memory>
#include <vector>

#include "com/quorvel/models/scene/layers/RegularLayer.h"

namespace quorvel::models::scene {

class TileLayer;

class Layer : public layers::RegularLayer {
  HELIX_CLASS(Layer)
 public:
  // `tiles` may be null (the heads-up layer has none); when present it
  // takes the layer's blend mode too.
  Layer(int32_t ID, std::string name, int32_t order, double scrollFactorX, double scrollFactorY, double opacity,
        kit::BlendMode blendMode, std::shared_ptr<TileLayer> tiles);

  // Drops the attached images, the actors' display objects, the overlay's
  // drawing and the tiles' contents.
  void clear();
  // Places the overlay at the (snapped) camera and the layer against it by
  // the scroll factors; sets `cameraMoved` when the scrolled camera is in
  // another tile column or row than at the last update.
  void updatePosition(double x, double y, double elapsed) override;
  // Writes by name: each takes the old one's place among the layer's
  // children (tiles at the back, then the actors, then the overlay). The new
  // tiles take the layer's blend mode; the new actor container receives the
  // actors' display objects of the old one.
  void setTiles(const std::shared_ptr<TileLayer>& next);
  void setActorContainer(const kit::SpritePtr& next);
  void setOverlay(const kit::SpritePtr& next);

  std::shared_ptr<TileLayer> tiles;
  kit::SpritePtr actorContainer;
  kit::SpritePtr overlay;
  std::vector<kit::DisplayObjectPtr> attachedImages;
  // The tiles must be redrawn; starts true so the first pass draws them.
  bool cameraMoved = true;
  // Tile column and row of the scrolled camera at the last update.
  int32_t cameraOldX = -1;
  int32_t cameraOldY = -1;
};
using LayerPtr = std::shared_ptr<Layer>;

}  // namespace quorvel::models::scene
