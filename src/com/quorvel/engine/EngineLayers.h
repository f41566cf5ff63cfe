// EngineLayers: the scene's layers — by ID, by name and by drawing order,
// the ones actors and tiles live on and the backgrounds between them.
//
// Two orders meet here and are kept apart by name: a scene's data (and the
// FRONT, MIDDLE, BACK constants scripts pass) count 0 as the front, while a
// layer's `order` is its child index in the engine's `master`, 0 at the
// back. `layersToDraw` always mirrors the children of `master`: every
// insert, remove or move of a layer re-reads it (`refreshLayers`).
//
// The engine holds the layers as `layerStack`; their operations are in
// EngineLayers.cpp.
//
// Depends on: the layer models (declared only). Does not: draw the layers,
// or decide when they scroll and their tiles animate (the loop does, through
// `advanceAnimatedTiles` and `scrollLayers`), or clear them when a scene is
// left (scene clean-up does, through `dropLayers`).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "com/quorvel/engine/EnginePart.h"
#include "runtime/Dynamic.h"

namespace kit {
class Sprite;
}
namespace quorvel::models {
class Actor;
class Background;
}  // namespace quorvel::models
namespace quorvel::models::scene {
class Layer;
class Tile;
namespace layers {
class BackgroundLayer;
class RegularLayer;
}  // namespace layers
}  // namespace quorvel::models::scene

namespace quorvel::engine {

class EngineLayers {
 public:
  explicit EngineLayers(Engine& engine) : engine_(engine) {}
  EngineLayers(const EngineLayers&) = delete;
  EngineLayers& operator=(const EngineLayers&) = delete;

  using RegularLayerPtr = std::shared_ptr<models::scene::layers::RegularLayer>;
  using InteractiveLayerPtr = std::shared_ptr<models::scene::Layer>;
  using BackgroundLayerPtr = std::shared_ptr<models::scene::layers::BackgroundLayer>;
  // The scene's own table type: layer ID to layer, in the scene's order.
  using LayerTable = tsl::ordered_map<int32_t, RegularLayerPtr>;
  using TileList = std::vector<std::shared_ptr<models::scene::Tile>>;

  // Every layer of the scene, interactive and background. The loaded
  // scene's table itself (layers inserted at run time join the scene's);
  // null between scenes.
  std::shared_ptr<LayerTable> layers;
  tsl::ordered_map<std::string, RegularLayerPtr> layersByName;
  // Display position (0 at the back) to the layer there; exactly the
  // children of `master`, no entry past the last.
  std::map<int32_t, RegularLayerPtr> layersToDraw;
  // In the order they were added.
  std::vector<InteractiveLayerPtr> interactiveLayers;
  std::vector<BackgroundLayerPtr> backgroundLayers;
  // Front-most, middle and back-most interactive layers. They keep their
  // values across clean-up until the next scene's layers set them; null
  // before the first scene.
  InteractiveLayerPtr topLayer, middleLayer, bottomLayer;
  // Layer ID to the actor container of the scene's interactive layers, as
  // scene loading stacked them (layers inserted later are not entered).
  tsl::ordered_map<int32_t, std::shared_ptr<kit::Sprite>> actorsPerLayer;
  // The scene's animated tiles, reset to their first frame as the layers
  // are built; the loop advances them. Null between scenes.
  std::shared_ptr<TileList> animatedTiles;
  // The terrain actors of tile collisions made at run time, by the cell's
  // key "ID-x-y-layer" (the cell's top-left pixel and the layer's ID), so
  // that removing the tile removes its actor. Dropped with the layers.
  tsl::ordered_map<std::string, std::shared_ptr<models::Actor>> dynamicTiles;

  // Registers the layer tables and operations by name on the engine's class.
  static void describe(EngineClassBuilder& c);

  // ---- layers (EngineLayers.cpp)
  // Lookups: a missing ID, name or order constant traces a warning and
  // gives the top layer (unless `warn` is off: then null); ID -1 (the
  // heads-up layer's) gives null silently.
  // The interactive layer of that ID, the one actors are placed on: a
  // background layer's ID is treated as missing.
  std::shared_ptr<models::scene::Layer> getLayerById(int32_t id, bool warn = true);
  // Any layer of that ID (by name: "getLayerById").
  std::shared_ptr<models::scene::layers::RegularLayer> findLayerById(int32_t id, bool warn = true);
  std::shared_ptr<models::scene::layers::RegularLayer> getLayerByName(const std::string& name, bool warn = true);
  // FRONT 0, MIDDLE 1, BACK 2.
  std::shared_ptr<models::scene::Layer> getLayerByOrder(int32_t order);
  // refType 0 finds by ID (ref read as an integer), any other by name.
  // Kept for old scripts: getLayerById or getLayerByName say what they mean.
  static constexpr const char* GET_LAYER_DEPRECATION = "Use getLayerById or getLayerByName";
  [[deprecated("Use getLayerById or getLayerByName")]] std::shared_ptr<models::scene::layers::RegularLayer> getLayer(
      int32_t refType, const runtime::Dynamic& ref) {
    return layerByReference(refType, ref);
  }
  // IDs of the top, middle and bottom layers; -1 while there is none.
  int32_t getTopLayer() const;
  int32_t getMiddleLayer() const;
  int32_t getBottomLayer() const;
  int32_t getNextLayerID() const;
  int32_t getOrderOfLayer(const std::shared_ptr<models::scene::layers::RegularLayer>& layer) const;
  int32_t getNumberOfLayers() const;
  void insertLayer(const std::shared_ptr<models::scene::layers::RegularLayer>& layer, int32_t order);
  void removeLayer(const std::shared_ptr<models::scene::layers::RegularLayer>& layer);
  void moveLayerToOrder(const std::shared_ptr<models::scene::layers::RegularLayer>& layer, int32_t order);
  // Re-reads the stack from the children of `master`.
  void refreshLayers();
  // y left out takes x.
  void setLayerScrollFactor(const std::shared_ptr<models::scene::layers::RegularLayer>& layer, double x,
                            std::optional<double> y = std::nullopt);
  void setScrollFactor(int32_t layerID, double x, std::optional<double> y = std::nullopt);
  int32_t getNumberOfActorsWithinLayer(const std::shared_ptr<models::scene::layers::RegularLayer>& layer) const;
  void moveActorToLayer(models::Actor& actor, const std::shared_ptr<models::scene::Layer>& layer);
  void removeActorFromLayer(models::Actor& actor, const std::shared_ptr<models::scene::Layer>& layer);
  void bringToFront(models::Actor& actor);
  void sendToBack(models::Actor& actor);
  void bringForward(models::Actor& actor);
  void sendBackward(models::Actor& actor);
  // Paints a colour or gradient background into `colorLayer` at the screen
  // size; null clears it.
  void setColorBackground(const std::shared_ptr<models::Background>& background);
  // Builds the loaded scene's layer stack (a step of scene loading).
  void initLayers();
  // Scene clean-up's share of the layers: clears the interactive and
  // heads-up layers, empties `master` and drops the layer tables; the top,
  // middle and bottom layers stay.
  void dropLayers();
  // The step's share of the layers: every animated tile advanced (a tile
  // that changed its frame has every tile layer redrawn), then every layer
  // moved for the camera.
  void advanceAnimatedTiles(double elapsed);
  void scrollLayers(double elapsed);
  // end of layers

 private:
  // getLayer's body, which its name for scripts calls.
  std::shared_ptr<models::scene::layers::RegularLayer> layerByReference(int32_t refType, const runtime::Dynamic& ref);

  Engine& engine_;
};

}  // namespace quorvel::engine
