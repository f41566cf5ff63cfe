// The engine's layer operations: lookups with their warnings, the stack in
// `master` and its bookkeeping, actors moving between layers (the heads-up
// layer included), the colour background, and the scene's initial stack.
#include "com/quorvel/engine/EngineLayers.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/Background.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/models/scene/Tile.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/models/scene/layers/BackgroundLayer.h"
#include "com/quorvel/models/scene/layers/RegularLayer.h"
#include "com/quorvel/physics/B2Body.h"
#include "kit/display/Graphics.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::engine {

using models::scene::Layer;
using models::scene::layers::BackgroundLayer;
using models::scene::layers::RegularLayer;
using runtime::Dynamic;
using LayerPtr = std::shared_ptr<Layer>;
using RegularLayerPtr = std::shared_ptr<RegularLayer>;

namespace {

// Traces the text and the fallback but does not carry the fallback out: each caller must return
// topLayer itself after this.
void warnMissing(const std::string& what) {
  runtime::trace(Dynamic(what));
  runtime::trace(Dynamic("Assuming top layer"));
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The leading integer of a text, as scripts read a number out of text:
// spaces, an optional sign, digits. Anything else, or a value outside 32
// bits, is no number: 0.
int32_t leadingInt(const std::string& text) {
  // For example " -7px" gives -7, "12" gives 12, and "front" or a lone "-" gives 0.
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  // Either sign is stepped over here, but only a minus is remembered.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  size_t digits = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) {
    value = value * 10 + (text[i] - '0');
    // The bound is 2147483648, one past the largest value, because that magnitude is still valid
    // after a minus sign. Testing at each digit also keeps a very long run of digits from
    // overflowing the 64-bit value.
    if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1) return 0;
  }
  if (digits == 0) return 0;
  value = negative ? -value : value;
  // Settles the one magnitude the loop lets through: "-2147483648" is kept, while "2147483648"
  // becomes 0.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return 0;
  return int32_t(value);
}

// A template because the lists hold different layer types. The comparison is by object, not by ID
// or name, and a layer that is not in the list changes nothing.
template <class Item>
void eraseItem(std::vector<Item>& items, const RegularLayerPtr& layer) {
  std::erase_if(items, [&](const Item& item) { return item == layer; });
}

// Inserting a layer that is already in the stack must not list it twice: refreshLayers takes the
// middle layer from the size of interactiveLayers.
template <class Item>
void appendOnce(std::vector<Item>& items, const Item& item) {
  if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
}

// ---- by-name helpers: the tables read as new dynamic containers, a write
// replaces the typed table.
template <class Map>
Dynamic intMapOf(const Map& map) {
  // A snapshot: adding to or removing from the returned map leaves the engine's table as it was
  // until the map is written back through the property.
  Dynamic out = Dynamic::intMap();
  for (const auto& [key, value] : map) out.asIntMap().items[key] = Dynamic(value);
  return out;
}

template <class Item>
Dynamic arrayOf(const std::vector<Item>& items) {
  Dynamic out = Dynamic::array();
  for (const auto& item : items) out.asArray().items.push_back(Dynamic(item));
  return out;
}

// Null reads as an empty list, so writing null to a property that uses this empties it.
template <class T>
std::vector<std::shared_ptr<T>> arrayFrom(const Dynamic& value) {
  std::vector<std::shared_ptr<T>> out;
  if (!value.isNull())
    for (const auto& item : value.asArray().items) out.push_back(runtime::Convert<std::shared_ptr<T>>::from(item));
  return out;
}

// The reference outlives the local pointer, so it relies on the argument list still holding the
// actor while the call runs.
models::Actor& actorArg(runtime::Args args, size_t i) {
  auto actor = runtime::argAt<std::shared_ptr<models::Actor>>(args, i);
  if (!actor) runtime::throwNullReference();
  return *actor;
}

// A missing argument and an explicit null both mean "not given", which setLayerScrollFactor
// answers by using x for both axes.
std::optional<double> optionalNumber(runtime::Args args, size_t i) {
  if (i >= args.size() || args[i].isNull()) return std::nullopt;
  return args[i].toFloat();
}

// A move of an actor among the layers, or in its layer's drawing order, as
// scripts call it: the actor, then the layer for a move to or from one.
template <class... LayerArg>
auto actorMove(void (EngineLayers::*move)(models::Actor&, LayerArg...)) {
  // The layer is read from the fixed position 1 below, so a second layer parameter would get the
  // same argument. With no layer parameter the pack is empty and nothing is read there.
  static_assert(sizeof...(LayerArg) <= 1, "a move takes the actor and at most a layer");
  return [move](Engine& e, runtime::Args a) {
    (e.layerStack.*move)(actorArg(a, 0), runtime::argAt<std::decay_t<LayerArg>>(a, 1)...);
    return Dynamic();
  };
}

}  // namespace

// Registers the layer names in two ways. Properties and raw methods go through lambdas where a
// table must be converted, an argument may be left out or an actor is passed by reference; the
// rest are bound directly to the members of layerStack.
void EngineLayers::describe(EngineClassBuilder& c) {
  using runtime::Args;
  using runtime::argAt;
  using runtime::argOr;
  // The write goes through setTreeLayer, not straight to the field, so that the new shape takes
  // the old one's place in the display tree and the transitions are pointed at it.
  c.checkedProperty<kit::ShapePtr>(
       "colorLayer", runtime::Nulls::refused, [](Engine& e) { return e.colorLayer; },
       [](Engine& e, const kit::ShapePtr& v) { e.setTreeLayer(e.colorLayer, v, "colorLayer"); })
      .property(
          "layers", [](Engine& e) { return e.layerStack.layers ? intMapOf(*e.layerStack.layers) : Dynamic(); },
          [](Engine& e, const Dynamic& v) {
            // A null table stays null and is not turned into an empty one; the getter hands the
            // same null back.
            if (v.isNull()) return void(e.layerStack.layers = nullptr);
            auto table = std::make_shared<LayerTable>();
            // The entries go into a new table. After initLayers the engine and the scene share
            // one, and this write ends that sharing: the scene keeps its own table unchanged.
            for (const auto& [id, layer] : v.asIntMap().items) (*table)[id] = layer.as<RegularLayer>();
            e.layerStack.layers = std::move(table);
          })
      .property(
          "layersByName",
          [](Engine& e) {
            Dynamic out = Dynamic::stringMap();
            for (const auto& [name, layer] : e.layerStack.layersByName) out.asStringMap().items[name] = Dynamic(layer);
            return out;
          },
          [](Engine& e, const Dynamic& v) {
            e.layerStack.layersByName.clear();
            if (!v.isNull())
              for (const auto& [name, layer] : v.asStringMap().items)
                e.layerStack.layersByName[name] = layer.as<RegularLayer>();
          })
      // The terrain actors made for tiles, by their cell's key.
      .property(
          "dynamicTiles",
          [](Engine& e) {
            Dynamic out = Dynamic::stringMap();
            for (const auto& [key, actor] : e.layerStack.dynamicTiles) out.asStringMap().items[key] = Dynamic(actor);
            return out;
          },
          [](Engine& e, const Dynamic& v) {
            // Filled on the side and moved in at the end, so the old table stands until all
            // entries have been read. Values that give no actor are left out.
            decltype(e.layerStack.dynamicTiles) tiles;
            if (!v.isNull())
              for (const auto& [key, actor] : v.asStringMap().items)
                if (auto a = actor.as<models::Actor>()) tiles[key] = a;
            e.layerStack.dynamicTiles = std::move(tiles);
          })
      .property(
          "layersToDraw", [](Engine& e) { return intMapOf(e.layerStack.layersToDraw); },
          [](Engine& e, const Dynamic& v) {
            e.layerStack.layersToDraw.clear();
            if (!v.isNull())
              for (const auto& [order, layer] : v.asIntMap().items)
                e.layerStack.layersToDraw[order] = layer.as<RegularLayer>();
          })
      .property(
          "interactiveLayers", [](Engine& e) { return arrayOf(e.layerStack.interactiveLayers); },
          [](Engine& e, const Dynamic& v) { e.layerStack.interactiveLayers = arrayFrom<Layer>(v); })
      .property(
          "backgroundLayers", [](Engine& e) { return arrayOf(e.layerStack.backgroundLayers); },
          [](Engine& e, const Dynamic& v) { e.layerStack.backgroundLayers = arrayFrom<BackgroundLayer>(v); })
      .property(
          "actorsPerLayer", [](Engine& e) { return intMapOf(e.layerStack.actorsPerLayer); },
          [](Engine& e, const Dynamic& v) {
            e.layerStack.actorsPerLayer.clear();
            if (!v.isNull())
              for (const auto& [id, sprite] : v.asIntMap().items)
                e.layerStack.actorsPerLayer[id] = sprite.as<kit::Sprite>();
          })
      .property(
          "animatedTiles",
          [](Engine& e) { return e.layerStack.animatedTiles ? arrayOf(*e.layerStack.animatedTiles) : Dynamic(); },
          [](Engine& e, const Dynamic& v) {
            // Null is kept apart from an empty list: advanceAnimatedTiles stops at once on it, and
            // the getter returns null again.
            e.layerStack.animatedTiles =
                v.isNull() ? nullptr : std::make_shared<TileList>(arrayFrom<models::scene::Tile>(v));
          })
      .rawMethod("getLayerById",
                 [](Engine& e, Args a) {
                   // Uses findLayerById, not getLayerById, so that scripts can also get background
                   // layers. Warnings are on unless the second argument turns them off.
                   return Dynamic(e.layerStack.findLayerById(argAt<int32_t>(a, 0), argOr<bool>(a, 1, true)));
                 })
      .rawMethod("getLayerByName",
                 [](Engine& e, Args a) {
                   return Dynamic(e.layerStack.getLayerByName(argAt<std::string>(a, 0), argOr<bool>(a, 1, true)));
                 })
      .rawMethod("setLayerScrollFactor",
                 [](Engine& e, Args a) {
                   e.layerStack.setLayerScrollFactor(argAt<RegularLayerPtr>(a, 0), argAt<double>(a, 1),
                                                     optionalNumber(a, 2));
                   return Dynamic();
                 })
      .rawMethod("setScrollFactor",
                 [](Engine& e, Args a) {
                   e.layerStack.setScrollFactor(argAt<int32_t>(a, 0), argAt<double>(a, 1), optionalNumber(a, 2));
                   return Dynamic();
                 })
      .rawMethod("moveActorToLayer", actorMove(&EngineLayers::moveActorToLayer))
      .rawMethod("removeActorFromLayer", actorMove(&EngineLayers::removeActorFromLayer))
      .rawMethod("bringToFront", actorMove(&EngineLayers::bringToFront))
      .rawMethod("sendToBack", actorMove(&EngineLayers::sendToBack))
      .rawMethod("bringForward", actorMove(&EngineLayers::bringForward))
      .rawMethod("sendBackward", actorMove(&EngineLayers::sendBackward))
      .rawMethod("setColorBackground", [](Engine& e, Args a) {
        // A call without arguments counts as null, and both clear the colour.
        const Dynamic value = a.empty() ? Dynamic() : a[0];
        auto background = value.isNull() ? nullptr : std::dynamic_pointer_cast<models::Background>(value.asObject());
        // An object of another kind is an error; treating it as null would wipe the background
        // without a word.
        if (!value.isNull() && !background) runtime::throwText("Bad Cast");
        e.layerStack.setColorBackground(background);
        return Dynamic();
      });
  // A value a script writes to topLayer, middleLayer or bottomLayer lasts until the next
  // refreshLayers that finds an interactive layer in the stack, which picks all three afresh.
  c.part(&Engine::layerStack)
      .field("topLayer", &EngineLayers::topLayer)
      .field("middleLayer", &EngineLayers::middleLayer)
      .field("bottomLayer", &EngineLayers::bottomLayer)
      .method("getLayerByOrder", &EngineLayers::getLayerByOrder)
      // Scripts reach the deprecated lookup through its undeprecated body.
      .method("getLayer", &EngineLayers::layerByReference)
      .deprecated("getLayer", EngineLayers::GET_LAYER_DEPRECATION)
      .method("getTopLayer", &EngineLayers::getTopLayer)
      .method("getMiddleLayer", &EngineLayers::getMiddleLayer)
      .method("getBottomLayer", &EngineLayers::getBottomLayer)
      .method("getNextLayerID", &EngineLayers::getNextLayerID)
      .method("getOrderOfLayer", &EngineLayers::getOrderOfLayer)
      .method("getNumberOfLayers", &EngineLayers::getNumberOfLayers)
      .method("insertLayer", &EngineLayers::insertLayer)
      .method("removeLayer", &EngineLayers::removeLayer)
      .method("moveLayerToOrder", &EngineLayers::moveLayerToOrder)
      .method("refreshLayers", &EngineLayers::refreshLayers)
      .method("getNumberOfActorsWithinLayer", &EngineLayers::getNumberOfActorsWithinLayer)
      .method("initLayers", &EngineLayers::initLayers);
}

// ---- lookups

RegularLayerPtr EngineLayers::findLayerById(int32_t id, bool warn) {
  // The ID -1 means "no layer", as getTopLayer and its siblings return it, so it gives null
  // without a warning or the fallback to the top layer.
  if (id == -1) return nullptr;
  if (layers) {
    auto found = layers->find(id);
    // A key whose entry is null counts as missing.
    if (found != layers->end() && found->second) return found->second;
  }
  if (!warn) return nullptr;
  warnMissing("Layer ID " + quoted(std::to_string(id)) + " does not exist");
  return topLayer;
}

// Unlike findLayerById, this returns a layer that can hold actors, or null. A background layer
// under the ID is treated as a miss with its own warning.
LayerPtr EngineLayers::getLayerById(int32_t id, bool warn) {
  if (id == -1) return nullptr;
  // Asked without a warning, because the miss is reported below with the right reason and must not
  // be traced twice.
  const RegularLayerPtr found = findLayerById(id, false);
  if (auto interactive = std::dynamic_pointer_cast<Layer>(found)) return interactive;
  if (!warn) return nullptr;
  // A background layer holds no actors: placing one there would lose it.
  warnMissing(found ? "Layer ID " + quoted(std::to_string(id)) + " is a background layer, which holds no actors"
                    : "Layer ID " + quoted(std::to_string(id)) + " does not exist");
  return topLayer;
}

RegularLayerPtr EngineLayers::getLayerByName(const std::string& name, bool warn) {
  // Looks up with find, since indexing the map would add an empty entry for every unknown name.
  auto found = layersByName.find(name);
  if (found != layersByName.end() && found->second) return found->second;
  if (!warn) return nullptr;
  warnMissing("Layer name " + quoted(name) + " does not exist");
  return topLayer;
}

// The argument is a constant counted from the front, not a place in the stack: 0 is the front
// layer here, while a layer whose order is 0 lies at the back.
LayerPtr EngineLayers::getLayerByOrder(int32_t order) {
  switch (order) {
    case 0: return topLayer;
    case 1: return middleLayer;
    case 2: return bottomLayer;
    default:
      warnMissing("Layer order identifier " + quoted(std::to_string(order)) + " is not FRONT, MIDDLE, or BACK.");
      return topLayer;
  }
}

RegularLayerPtr EngineLayers::layerByReference(int32_t refType, const Dynamic& ref) {
  // A number is turned into text first, so 3 and "3" name the same layer.
  const std::string text = ref.isString() ? ref.asString() : ref.toString();
  // Text that does not start with a number becomes ID 0, so a name passed with reference type 0
  // asks for layer 0.
  if (refType == 0) return findLayerById(leadingInt(text), true);
  return getLayerByName(text, true);
}

// The -1 for a missing layer is the ID that findLayerById and getLayerById answer with null.
int32_t EngineLayers::getTopLayer() const { return topLayer ? topLayer->ID : -1; }
int32_t EngineLayers::getMiddleLayer() const { return middleLayer ? middleLayer->ID : -1; }
int32_t EngineLayers::getBottomLayer() const { return bottomLayer ? bottomLayer->ID : -1; }

// One more than the largest ID in use; gaps are not filled. IDs 0, 2 and 5 give 6, and an empty or
// null table gives 0.
int32_t EngineLayers::getNextLayerID() const {
  int32_t largest = -1;
  if (layers)
    for (const auto& [id, layer] : *layers)
      if (layer) largest = std::max(largest, layer->ID);
  // No ID past the largest integer: that one is given again rather than
  // wrapping round to a negative ID.
  return largest == std::numeric_limits<int32_t>::max() ? largest : largest + 1;
}

// The child index as of the last refreshLayers, counted from the back of the stack.
int32_t EngineLayers::getOrderOfLayer(const RegularLayerPtr& layer) const {
  if (!layer) runtime::throwNullReference();
  return layer->order;
}

// Counts every child of master, background layers included.
int32_t EngineLayers::getNumberOfLayers() const { return engine_.master ? engine_.master->numChildren() : 0; }

// ---- the stack

void EngineLayers::insertLayer(const RegularLayerPtr& layer, int32_t order) {
  if (!layer) runtime::throwNullReference();
  // An order outside the stack goes to its nearest end, as a move does.
  const int32_t last = engine_.master->numChildren() - (layer->parent() == engine_.master.get() ? 1 : 0);
  // With four children in master, a new layer can go to places 0 to 4, but one that is already
  // among them only to 0 to 3, since moving it adds no child.
  engine_.master->addChildAt(layer, std::clamp(order, 0, std::max(last, 0)));
  if (auto background = std::dynamic_pointer_cast<BackgroundLayer>(layer))
    appendOnce(backgroundLayers, background);
  else if (auto interactive = std::dynamic_pointer_cast<Layer>(layer))
    appendOnce(interactiveLayers, interactive);
  // The table is null after dropLayers or after a script wrote null to it.
  if (!layers) layers = std::make_shared<LayerTable>();
  (*layers)[layer->ID] = layer;
  // A name already in use now leads to this layer, as the ID does above. The earlier holder stays
  // in the stack, but these lookups no longer find it.
  layersByName[layer->layerName] = layer;
  // Must come last: it reads both the children of master and the size of interactiveLayers, which
  // have just changed.
  refreshLayers();
}

void EngineLayers::removeLayer(const RegularLayerPtr& layer) {
  if (!layer) runtime::throwNullReference();
  // A layer that is not in the stack skips this step but is still taken out of the lists and
  // tables below.
  if (layer->parent() == engine_.master.get()) engine_.master->removeChild(layer);
  eraseItem(backgroundLayers, layer);
  eraseItem(interactiveLayers, layer);
  // Only this layer's entries: another layer that took the same ID or name
  // stays found.
  if (layers) {
    auto found = layers->find(layer->ID);
    if (found != layers->end() && found->second == layer) layers->erase(found);
  }
  auto named = layersByName.find(layer->layerName);
  if (named != layersByName.end() && named->second == layer) layersByName.erase(named);
  refreshLayers();
}

void EngineLayers::moveLayerToOrder(const RegularLayerPtr& layer, int32_t order) {
  if (!layer) runtime::throwNullReference();
  // A layer outside the stack is left alone; insertLayer is the way in.
  if (layer->parent() != engine_.master.get()) return;
  // The check above proves that master has at least one child, so the upper bound is never below
  // 0.
  const int32_t target = std::clamp(order, 0, engine_.master->numChildren() - 1);
  if (target == layer->order) return;
  engine_.master->setChildIndex(layer, target);
  refreshLayers();
}

// Rebuilds what depends on the order of master's children, walking them from back to front. Every
// change to the stack must end here, since layer->order, layersToDraw and the three named layers
// are otherwise out of date.
void EngineLayers::refreshLayers() {
  // Every entry is written anew, so that no order past the top of the
  // stack still names a layer that was removed.
  layersToDraw.clear();
  const int32_t n = engine_.master ? engine_.master->numChildren() : 0;
  // With three interactive layers this is index 1, the true middle; with four it is 2, the one
  // nearer the front; with one it is 0, so that bottom, middle and top are the same layer.
  const size_t middleCount = interactiveLayers.size() / 2;  // floor(count × 0.5)
  LayerPtr bottom, middle, top;
  size_t count = 0;
  for (int32_t i = 0; i < n; ++i) {
    auto layer = std::dynamic_pointer_cast<RegularLayer>(engine_.master->getChildAt(i));
    // Another kind of child still takes up its index, which leaves a gap in layersToDraw;
    // nextInteractive stops at such a gap.
    if (!layer) continue;
    layersToDraw[i] = layer;
    layer->order = i;
    auto interactive = std::dynamic_pointer_cast<Layer>(layer);
    // Background layers receive an order but are never chosen as bottom, middle or top.
    if (!interactive) continue;
    if (!bottom) bottom = interactive;
    if (!middle && count == middleCount) middle = interactive;
    // Overwritten at each interactive layer, so the last one met, the frontmost, remains.
    top = interactive;
    ++count;
  }
  // Without any interactive layer in the stack, the three keep the layers they had.
  if (bottom) bottomLayer = bottom;
  if (middle) middleLayer = middle;
  if (top) topLayer = top;
}

void EngineLayers::setLayerScrollFactor(const RegularLayerPtr& layer, double x, std::optional<double> y) {
  if (!layer) runtime::throwNullReference();
  layer->scrollFactorX = x;
  layer->scrollFactorY = y.value_or(x);
}

void EngineLayers::setScrollFactor(int32_t layerID, double x, std::optional<double> y) {
  // An unknown ID changes the top layer after a warning, while -1 changes nothing.
  if (auto layer = findLayerById(layerID, true)) setLayerScrollFactor(layer, x, y);
}

// Null and background layers have no actor container and count as 0.
int32_t EngineLayers::getNumberOfActorsWithinLayer(const RegularLayerPtr& layer) const {
  auto interactive = std::dynamic_pointer_cast<Layer>(layer);
  return interactive ? interactive->actorContainer->numChildren() : 0;
}

// ---- actors on layers

void EngineLayers::moveActorToLayer(models::Actor& actor, const LayerPtr& target) {
  // The heads-up layer is read at each call because setHudLayer can replace it.
  models::ActorEngine::placeOnLayer(actor, target, engine_.hudLayer);
}

void EngineLayers::removeActorFromLayer(models::Actor& actor, const LayerPtr& from) {
  models::ActorEngine::takeOffLayer(actor, from, engine_.hudLayer);
}

void EngineLayers::bringToFront(models::Actor& actor) {
  // Moves the actor to the front layer of the stack. Actors on the heads-up layer are outside the
  // stack and stay where they are.
  if (!actor.core.isHUD) moveActorToLayer(actor, topLayer);
}

void EngineLayers::sendToBack(models::Actor& actor) {
  if (!actor.core.isHUD) moveActorToLayer(actor, bottomLayer);
}

namespace {

// The first interactive layer met from the actor's order stepping by `step`
// while the stack has a layer there; backgrounds are passed over.
LayerPtr nextInteractive(const std::map<int32_t, RegularLayerPtr>& layersToDraw, int32_t from, int32_t step) {
  // Counted in 64 bits so that a step past either end of the 32-bit range ends the loop and does
  // not overflow.
  for (int64_t order = int64_t(from) + step;
       order >= std::numeric_limits<int32_t>::min() && order <= std::numeric_limits<int32_t>::max(); order += step) {
    auto found = layersToDraw.find(int32_t(order));
    // The first order without a layer ends the search. With actors' layers at 0 and 2 and a
    // background at 1, going up from 0 passes 1 and gives 2; going up from 2 finds nothing, and
    // the actor stays on its layer.
    if (found == layersToDraw.end()) return nullptr;
    if (auto interactive = std::dynamic_pointer_cast<Layer>(found->second)) return interactive;
  }
  return nullptr;
}

}  // namespace

void EngineLayers::bringForward(models::Actor& actor) {
  if (actor.core.isHUD || !actor.identity.layer) return;
  if (auto to = nextInteractive(layersToDraw, actor.identity.layer->order, 1)) moveActorToLayer(actor, to);
}

void EngineLayers::sendBackward(models::Actor& actor) {
  if (actor.core.isHUD || !actor.identity.layer) return;
  if (auto to = nextInteractive(layersToDraw, actor.identity.layer->order, -1)) moveActorToLayer(actor, to);
}

void EngineLayers::setColorBackground(const std::shared_ptr<models::Background>& background) {
  if (!engine_.colorLayer) return;
  // No background is no colour: the last scene's must not stay behind.
  if (!background) return engine_.colorLayer->graphics->clear();
  // The fill covers the scaled screen in whole pixels, rounded down: a width of 641 at a scale of
  // 1.5 gives 961.
  background->draw(*engine_.colorLayer->graphics, 0, 0,
                   runtime::floorToInt(EngineScreen::screen.screenWidth * settings::EngineSettings::s.SCALE),
                   runtime::floorToInt(EngineScreen::screen.screenHeight * settings::EngineSettings::s.SCALE));
}

// ---- the scene's stack

void EngineLayers::initLayers() {
  // The scene must already be set in engine_.scenes. If there is none, or it is of another class,
  // the stack is built from an empty table.
  auto loaded = std::dynamic_pointer_cast<models::Scene>(engine_.scenes.scene);
  setColorBackground(loaded ? loaded->colorBackground : nullptr);

  animatedTiles = loaded ? loaded->animatedTiles : nullptr;
  if (animatedTiles)
    for (const auto& tile : *animatedTiles)
      if (tile) {
        // The tiles are the scene's own objects, not copies, so a frame and time left from earlier
        // play would carry over without this reset.
        tile->currFrame = 0;
        tile->currTime = 0;
        tile->updateSource = true;
      }

  if (loaded && !loaded->layers) loaded->layers = std::make_shared<LayerTable>();
  // The engine shares the scene's table, so later calls of insertLayer and removeLayer change the
  // scene's layers too.
  layers = loaded ? loaded->layers : std::make_shared<LayerTable>();
  layersToDraw.clear();
  layersByName.clear();
  interactiveLayers.clear();
  backgroundLayers.clear();
  actorsPerLayer.clear();
  // This list is static and belongs to no engine, so it has to be emptied by hand.
  BackgroundLayer::sceneLayers.clear();
  // Whatever the last scene left in the stack is not this scene's.
  engine_.master->removeChildren();

  // A scene without layers gets one, so that actors have somewhere to go. It enters the shared
  // table, and the scene therefore keeps it.
  if (layers->empty() && loaded) {
    auto tiles = std::make_shared<models::scene::TileLayer>(0, loaded->tileWidth, loaded->tileHeight,
                                                            loaded->numColumns(), loaded->numRows());
    tiles->scene = loaded;
    tiles->name = "default";
    (*layers)[0] = std::make_shared<Layer>(0, "default", 0, 1.0, 1.0, 1.0, kit::BlendMode::Normal, tiles);
  }

  std::vector<RegularLayerPtr> stack;
  for (const auto& [id, layer] : *layers) {
    // Empty entries stay in the table but get no place in the stack.
    if (!layer) continue;
    stack.push_back(layer);
    layersByName[layer->layerName] = layer;
    // interactiveLayers has to be complete before refreshLayers at the end, which takes the middle
    // layer from its size.
    if (auto interactive = std::dynamic_pointer_cast<Layer>(layer))
      interactiveLayers.push_back(interactive);
    else if (auto background = std::dynamic_pointer_cast<BackgroundLayer>(layer))
      backgroundLayers.push_back(background);
  }
  // Stored order 0 is the front: the largest stored order goes in first, at
  // the back. Sorting rather than indexing by the stored order keeps every
  // layer of a scene whose orders have gaps or repeats; repeats keep the
  // table's order.
  std::stable_sort(stack.begin(), stack.end(),
                   [](const RegularLayerPtr& a, const RegularLayerPtr& b) { return a->order > b->order; });
  // Stored orders 0, 5, 5 and 9 are added as 9, 5, 5, 0 and so end up with child indices 0 to 3
  // from back to front.
  for (const auto& layer : stack) {
    if (auto background = std::dynamic_pointer_cast<BackgroundLayer>(layer)) {
      // Backgrounds are loaded before they join the stack, and sceneLayers lists them from back to
      // front.
      background->load();
      engine_.master->addChild(background);
      BackgroundLayer::sceneLayers.push_back(background);
      continue;
    }
    engine_.master->addChild(layer);
    auto interactive = std::dynamic_pointer_cast<Layer>(layer);
    if (!interactive) continue;
    actorsPerLayer[interactive->ID] = interactive->actorContainer;
    if (settings::EngineSettings::s.NO_PHYSICS && interactive->tiles) interactive->tiles->mountGrid();
  }
  // Orders become child indices, and the top, middle and bottom layers
  // follow the same rule as any later change of the stack.
  refreshLayers();
}

void EngineLayers::dropLayers() {
  // The layers must be cleared first, while interactiveLayers still names them.
  for (const auto& layer : interactiveLayers)
    if (layer) layer->clear();
  if (engine_.hudLayer) engine_.hudLayer->clear();
  if (engine_.master) engine_.master->removeChildren();
  // Lets go of the table without emptying it: the scene may share it, and clearing it would take
  // the scene's layers away.
  layers = nullptr;
  layersByName.clear();
  layersToDraw.clear();
  interactiveLayers.clear();
  backgroundLayers.clear();
  actorsPerLayer.clear();
  animatedTiles = nullptr;
  dynamicTiles.clear();
  BackgroundLayer::sceneLayers.clear();
}

void EngineLayers::advanceAnimatedTiles(double elapsed) {
  if (!animatedTiles) return;
  for (const auto& tile : *animatedTiles) {
    if (!tile) continue;
    tile->update(elapsed);
    // One tile due for an update is enough. The flag is raised here but never lowered.
    if (tile->updateSource) settings::EngineSettings::s.tileUpdated = true;
  }
}

void EngineLayers::scrollLayers(double elapsed) {
  if (!layers) return;
  // A copy: the table may change while the layers move.
  const auto held = *layers;
  // The copy also keeps each layer alive during the walk. A layer removed meanwhile is still moved
  // this once, and one added waits for the next call.
  for (const auto& [id, layer] : held)
    if (layer) layer->updatePosition(EngineScreen::screen.cameraX, EngineScreen::screen.cameraY, elapsed);
}

}  // namespace quorvel::engine
