// The scene's layers, plain background and atlases (see Scene.h).
#include "com/quorvel/graphics/BlendModes.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/background/ColorBackground.h"
#include "com/quorvel/models/background/GradientBackground.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/models/scene/layers/BackgroundLayer.h"
#include "kit/display/BlendMode.h"
#include "runtime/Trace.h"
#include "vrk/io/VrkLists.h"

namespace quorvel::models {

using namespace io::vrk;

// Turns the mixed list into layers keyed by id, in list order. Interactive layers are joined with
// the tile layer of the same id from the tile file, so that file has to be read first, and the
// scene and tile sizes must be set for numColumns and numRows. Plain backgrounds go to the member
// colorBackground and never enter the table.
std::shared_ptr<Scene::LayerTable> Scene::readAllLayers(::vrk::io::VrkDynamicList& list,
                                                        const TileLayerTable& tileLayers) {
  auto out = std::make_shared<LayerTable>();
  for (int32_t i = 0, n = list.length(); i < n; ++i) {
    const runtime::Dynamic element = list.readObject();
    const auto object = element.isObject() ? element.asObject() : nullptr;
    if (std::dynamic_pointer_cast<VrkColorBackground>(object) ||
        std::dynamic_pointer_cast<VrkGradientBackground>(object)) {
      colorBackground = readColorBackground(element);
      continue;
    }
    auto record = std::dynamic_pointer_cast<VrkLayer>(object);
    // Elements of other kinds are passed over without a trace, as is a layer record that is
    // neither interactive nor an image background.
    if (!record) continue;
    const int32_t id = record->getId(), order = record->getOrder();
    const std::string layerName = record->getName();
    const double scrollX = record->getScrollFactorX(), scrollY = record->getScrollFactorY();
    // The record holds a percentage: 75 becomes 0.75.
    const double opacity = record->getOpacity() / 100.0;
    // A name the table does not know blends normally.
    const auto code = graphics::BlendModes::code(record->getBlendmode());
    const kit::BlendMode blend = code ? kit::blendModeFromCode(*code) : kit::BlendMode::Normal;
    if (std::dynamic_pointer_cast<VrkInteractiveLayer>(object)) {
      // An interactive layer without tiles in the file still gets a tile layer, an empty one of
      // the scene's size, so its Layer is never built with null tiles.
      auto found = tileLayers.find(id);
      auto tiles = found != tileLayers.end() && found->second
                       ? found->second
                       : std::make_shared<scene::TileLayer>(id, tileWidth, tileHeight, numColumns(), numRows());
      // Gives null unless the scene is owned by a shared_ptr when the layers are read.
      tiles->scene = std::dynamic_pointer_cast<Scene>(weak_from_this().lock());
      tiles->name = layerName;
      (*out)[id] = std::make_shared<scene::Layer>(id, layerName, order, scrollX, scrollY, opacity, blend, tiles);
    } else if (auto image = std::dynamic_pointer_cast<VrkImageBackground>(object)) {
      const int32_t resourceID = image->getResourceID();
      const bool customScroll = image->getCustomScroll();
      (*out)[id] = std::make_shared<scene::layers::BackgroundLayer>(id, layerName, order, scrollX, scrollY, opacity,
                                                                    blend, resourceID, customScroll);
    }
  }
  return out;
}

std::shared_ptr<Background> Scene::readColorBackground(const runtime::Dynamic& record) {
  const auto object = record.isObject() ? record.asObject() : nullptr;
  if (auto color = std::dynamic_pointer_cast<VrkColorBackground>(object))
    return std::make_shared<background::ColorBackground>(color->getColor());
  if (auto gradient = std::dynamic_pointer_cast<VrkGradientBackground>(object)) {
    // Read into a local first because C++ does not fix the order in which call arguments are
    // evaluated; this keeps color1 ahead of color2.
    const int32_t top = gradient->getColor1();
    return std::make_shared<background::GradientBackground>(top, gradient->getColor2());
  }
  return nullptr;
}

// Keeps the list's order and any repeats. If the list is 3, 5, 9, with 5 loaded for all scenes and
// 9 unknown to the game, the result holds 3 and `missing` receives 9.
std::vector<int32_t> Scene::readAtlases(::vrk::io::VrkIntList& list, std::vector<int32_t>* missing) {
  std::vector<int32_t> out;
  const auto& known = GameModel::get()->atlases;
  for (int32_t i = 0, n = list.length(); i < n; ++i) {
    const int32_t id = list.readInt();
    auto atlas = known.find(id);
    // An entry that exists but holds null counts as missing too, which also protects the allScenes
    // test below.
    if (atlas == known.end() || !atlas->second) {
      runtime::trace("Scene - the game has no atlas " + std::to_string(id) + "; the scene does not ask for it");
      if (missing) missing->push_back(id);
      continue;
    }
    if (!atlas->second->allScenes) out.push_back(id);
  }
  return out;
}

}  // namespace quorvel::models
