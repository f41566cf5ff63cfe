/*
 * Keeps a layer's three kinds of children in order (tiles, actors, overlay) and moves them with
 * the camera. The constructor sets the order, and the setters preserve it by putting each
 * replacement where the old child stood. On each camera update the layer shifts by its scroll
 * factors and compares the tile under the scrolled camera with the last one, raising `cameraMoved`
 * on a change. Tile sizes come from LayerScreen and the scale from the engine settings.
 */
#include "com/quorvel/models/scene/Layer.h"

#include <algorithm>
#include <cmath>

#include "com/quorvel/models/scene/LayerScreen.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/settings/Config.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "com/quorvel/utils/Utils.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::models::scene {

namespace {

// The tile index of a scrolled camera coordinate; a tile size of 0 or below
// (no scene loaded yet, or damaged scene data) has no tiles, so index 0.
int32_t tileIndex(int32_t scrolled, int tileSize) {
  // With tiles of 32 and a scale of 2 a tile is 64 wide, so a scrolled 130 gives index 2.
  // Truncation goes towards zero, so -63 to 63 all give 0. The negated test below also catches a
  // size that is not a number.
  const double size = tileSize * settings::EngineSettings::s.SCALE;
  if (!(size > 0)) return 0;
  return runtime::truncToInt(scrolled / size);
}

}  // namespace

Layer::Layer(int32_t ID, std::string name, int32_t order, double scrollFactorX, double scrollFactorY, double opacity,
             kit::BlendMode blendMode, std::shared_ptr<TileLayer> tiles)
    : RegularLayer(ID, std::move(name), order, scrollFactorX, scrollFactorY, opacity, blendMode),
      tiles(std::move(tiles)),
      actorContainer(std::make_shared<kit::Sprite>()),
      overlay(std::make_shared<kit::Sprite>()) {
  // `this->` is needed: the parameter of the same name has already been moved from and is empty.
  if (this->tiles) {
    this->tiles->blendMode = blendMode;
    addChild(this->tiles);
  }
  addChild(actorContainer);
  addChild(overlay);
}

namespace {

// `next` where `old` is among the layer's children, or at `index` when there
// was none. Adding first leaves the layer as it was when the add is refused.
void swapChild(Layer& layer, const kit::DisplayObjectPtr& old, const kit::DisplayObjectPtr& next, int index) {
  // Without this return, the same object would be added and then removed, and so lost from the
  // layer.
  if (old == next) return;
  const bool held = old && old->parent() == &layer;
  // Adding at the old child's index pushes the old one up by one; removing it then leaves the new
  // one at that index. The fallback index is capped at the number of children.
  if (next) layer.addChildAt(next, held ? layer.getChildIndex(old) : std::min(index, layer.numChildren()));
  if (held) layer.removeChild(old);
}

}  // namespace

void Layer::setTiles(const std::shared_ptr<TileLayer>& next) {
  swapChild(*this, tiles, next, 0);
  if (next) next->blendMode = blendMode;
  tiles = next;
}

void Layer::setActorContainer(const kit::SpritePtr& next) {
  // Also keeps the loop below from running forever, as moving a child into its own container would
  // never empty it. `next` must not be null; the registration by name refuses null.
  if (next == actorContainer) return;
  // The fallback place is just above the tiles, or the very back when there are none.
  swapChild(*this, actorContainer, next, tiles ? 1 : 0);
  while (actorContainer->numChildren() > 0) next->addChild(actorContainer->getChildAt(0));
  actorContainer = next;
}

void Layer::setOverlay(const kit::SpritePtr& next) {
  // The fallback index is the top, since the overlay is drawn over the rest.
  swapChild(*this, overlay, next, numChildren());
  overlay = next;
}

void Layer::clear() {
  // An attached image may have been moved to another parent since; only those still held here are
  // removed.
  for (const auto& image : attachedImages)
    if (image && image->parent() == this) removeChild(image);
  attachedImages = {};
  utils::Utils::removeAllChildren(actorContainer);
  overlay->graphics->clear();
  if (tiles) tiles->clear();
}

void Layer::updatePosition(double x, double y, double) {
  // The scrolled position for the tile check uses the raw camera, while the placing further down
  // uses the snapped one.
  const int32_t sx = runtime::truncToInt(x * scrollFactorX);
  const int32_t sy = runtime::truncToInt(y * scrollFactorY);
  int32_t rx, ry;
  if (settings::Config::s.pixelsnap) {
    // Rounds to the nearest whole pixel, halves upwards: 2.5 gives 3 and -2.5 gives -2.
    rx = runtime::floorToInt(x + 0.5);
    ry = runtime::floorToInt(y + 0.5);
  } else {
    rx = runtime::truncToInt(x);
    ry = runtime::truncToInt(y);
  }
  // The overlay is a child of the layer, so the two shifts add up: at a scroll factor of 1 and a
  // camera of 101 they are 101 and -101, and the overlay stays put on screen.
  overlay->x = rx;
  overlay->y = ry;
  this->x = -runtime::truncToInt(rx * scrollFactorX);
  this->y = -runtime::truncToInt(ry * scrollFactorY);
  const settings::ScreenStatics& screen = LayerScreen::get();
  const int32_t tx = tileIndex(sx, screen.sceneTileWidth);
  const int32_t ty = tileIndex(sy, screen.sceneTileHeight);
  // The flag is only ever raised here, so a crossing is not forgotten if another update comes
  // before the redraw.
  cameraMoved = cameraMoved || tx != cameraOldX || ty != cameraOldY;
  cameraOldX = tx;
  cameraOldY = ty;
}

HELIX_DEFINE_CLASS(Layer, "com.quorvel.models.scene.Layer", layers::RegularLayer) {
  c.factory([](runtime::Args a) -> runtime::ObjectPtr {
     return std::make_shared<Layer>(
         runtime::argAt<int32_t>(a, 0), runtime::argAt<std::string>(a, 1), runtime::argAt<int32_t>(a, 2),
         runtime::argAt<double>(a, 3), runtime::argAt<double>(a, 4), runtime::argAt<double>(a, 5),
         kit::blendModeFromCode(runtime::argAt<int32_t>(a, 6)), runtime::argAt<std::shared_ptr<TileLayer>>(a, 7));
   })
      .checkedProperty<std::shared_ptr<TileLayer>>(
          "tiles", runtime::Nulls::allowed, [](Layer& l) { return l.tiles; },
          [](Layer& l, const std::shared_ptr<TileLayer>& v) { l.setTiles(v); })
      .checkedProperty<kit::SpritePtr>(
          "actorContainer", runtime::Nulls::refused, [](Layer& l) { return l.actorContainer; },
          [](Layer& l, const kit::SpritePtr& v) { l.setActorContainer(v); })
      .checkedProperty<kit::SpritePtr>(
          "overlay", runtime::Nulls::refused, [](Layer& l) { return l.overlay; },
          [](Layer& l, const kit::SpritePtr& v) { l.setOverlay(v); })
      .property(
          "attachedImages",
          [](Layer& l) {
            auto out = std::make_shared<runtime::DynArray>();
            for (const auto& image : l.attachedImages) out->items.emplace_back(image);
            return runtime::Dynamic(std::move(out));
          },
          [](Layer& l, const runtime::Dynamic& v) {
            // Null writes an empty list. Only the list changes: images are neither added to nor
            // removed from the layer's children.
            std::vector<kit::DisplayObjectPtr> images;
            if (!v.isNull())
              for (const auto& item : v.asArray().items)
                images.push_back(runtime::Convert<kit::DisplayObjectPtr>::from(item));
            l.attachedImages = std::move(images);
          })
      .field("cameraMoved", &Layer::cameraMoved)
      .field("cameraOldX", &Layer::cameraOldX)
      .field("cameraOldY", &Layer::cameraOldY)
      .method("clear", &Layer::clear)
      .method("updatePosition", &Layer::updatePosition);
}

}  // namespace quorvel::models::scene
