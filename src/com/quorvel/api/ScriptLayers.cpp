// The script API's operations on layers, backgrounds and display filters:
// background layers added or changed at run time, a layer's blend mode and
// scrolling, the colour behind every layer, the drawing context's target,
// and the colour-matrix filters scripts put on actors and images.
#include "com/quorvel/api/ScriptLayers.h"

#include "com/quorvel/api/ScriptImages.h"
#include "com/quorvel/behavior/Script.h"

#include <optional>

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/graphics/BlendModes.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/background/ColorBackground.h"
#include "com/quorvel/models/background/GradientBackground.h"
#include "com/quorvel/models/background/ImageBackground.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/models/scene/layers/BackgroundLayer.h"
#include "com/quorvel/utils/ColorMatrix.h"
#include "kit/ColorMatrixFilter.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace quorvel::api {

using behavior::Script;

using models::background::ColorBackground;
using models::background::GradientBackground;
using models::background::ImageBackground;
using models::scene::Layer;
using models::scene::layers::BackgroundLayer;
using runtime::Dynamic;

namespace {

// Operations that need the engine lock Script::s.engine on each call and, when it is gone, do
// nothing or answer -1. Layers arrive as a general type and are cast to BackgroundLayer or Layer
// where an operation suits only one kind; a layer of another kind is passed over. Both ways of
// adding a background meet in insertBackgroundLayer, and the three drawing-target setters in
// pointDrawingAt. The filter makers stand apart: they build a colour matrix, from fixed numbers or
// through utils::ColorMatrix, and return it as a kit filter without touching the engine.
std::shared_ptr<ImageBackground> imageBackgroundNamed(const std::string& name) {
  auto data = io::Data::get();
  return data ? std::dynamic_pointer_cast<ImageBackground>(data->resourceMap.get(name)) : nullptr;
}

// A new background layer as scripts add them: fixed in place until told
// to scroll, fully opaque, normal blending.
void insertBackgroundLayer(engine::Engine& e, int32_t resourceID, const std::string& layerName, int32_t order,
                           const ScriptImages::ImageArg& image, bool tiled) {
  // The same order goes to the layer here and to insertLayer below, so the two must be kept equal.
  auto layer = std::make_shared<BackgroundLayer>(e.layerStack.getNextLayerID(), layerName, order, 0, 0, 1,
                                                 kit::BlendMode::Normal, resourceID, false);
  // The content is loaded before the layer enters the stack. A given image is used directly, and
  // only then does tiled matter; without one, load() gets no argument and the layer has just its
  // resourceID to go by.
  if (image)
    layer->loadFromImg(image, tiled);
  else
    layer->load();
  e.layerStack.insertLayer(layer, order);
}

// The mode a script names, by code or by name; none for anything else.
std::optional<kit::BlendMode> blendModeOf(const Dynamic& mode) {
  // Strings are tested first and never fall through to the number test, so the text "3" is looked
  // up as a name, not taken as code 3.
  if (mode.isString()) {
    if (auto code = graphics::BlendModes::code(mode.toString())) return kit::blendModeFromCode(*code);
    return std::nullopt;
  }
  if (mode.isNumber()) {
    const int64_t code = mode.toInt();
    // The range is checked before the conversion, so only codes from 0 to BLEND_MODE_COUNT - 1
    // reach it.
    if (code >= 0 && code < kit::BLEND_MODE_COUNT) return kit::blendModeFromCode(code);
  }
  // Null also ends here: it does not stand for normal blending, and the caller has to deal with
  // the empty result.
  return std::nullopt;
}

// Only the graphics target of the drawing context is replaced; its other settings stay. A null
// target leaves the earlier one in place, so drawing goes on there.
void pointDrawingAt(const kit::GraphicsPtr& target) {
  auto e = Script::s.engine.lock();
  if (e && e->g && target) e->g->graphics = target;
}

// The values are four rows of five, for red, green, blue and alpha out: each row holds the weights
// of the four input channels and then an offset on the 0 to 255 scale.
ScriptLayers::FilterPtr filterOf(const utils::ColorMatrix::Values& values) {
  return std::make_shared<kit::ColorMatrixFilter>(std::vector<double>(values.begin(), values.end()));
}

}  // namespace

void ScriptLayers::addBackground(const std::string& backgroundName, const std::string& layerName, int32_t order) {
  auto e = Script::s.engine.lock();
  if (!e) return;
  auto data = io::Data::get();
  auto resource = data ? data->resourceMap.get(backgroundName) : nullptr;
  if (!resource) return;  // the game data has traced the missing name
  // Only an image background can be shown by a layer; the layer would
  // refuse any other kind with an error.
  if (!std::dynamic_pointer_cast<ImageBackground>(resource)) {
    runtime::trace(Dynamic("Script.addBackground: \"" + backgroundName + "\" is not an image background"));
    return;
  }
  // Only the ID is passed on; the null image selects the load() route in insertBackgroundLayer,
  // where the false for tiled has no effect.
  insertBackgroundLayer(*e, resource->ID, layerName, order, nullptr, false);
}

void ScriptLayers::addBackgroundFromImage(const ImageArg& image, bool tiled, const std::string& layerName,
                                          int32_t order) {
  auto e = Script::s.engine.lock();
  if (!e) return;
  // A null image must stop here: insertBackgroundLayer would take it as a request to load by
  // resource, with the ID -1.
  if (!image) {
    runtime::trace(Dynamic("Script.addBackgroundFromImage: no image"));
    return;
  }
  insertBackgroundLayer(*e, -1, layerName, order, image, tiled);
}

void ScriptLayers::changeBackground(const RegularLayerArg& layer, const std::string& backgroundName) {
  auto background = std::dynamic_pointer_cast<BackgroundLayer>(layer);
  if (!background) return;
  // An unknown name, or one that belongs to another kind of resource, gives null, and the layer
  // keeps the background it has.
  if (auto model = imageBackgroundNamed(backgroundName)) background->reload(model->ID);
}

void ScriptLayers::changeBackgroundImage(const RegularLayerArg& layer, const ImageArg& image) {
  auto background = std::dynamic_pointer_cast<BackgroundLayer>(layer);
  if (background && image) background->setImage(image);
}

void ScriptLayers::setBlendModeForLayer(const RegularLayerArg& layer, const Dynamic& blendMode) {
  // This comes before the mode is worked out, so a bad mode given with a null layer is not traced.
  if (!layer) return;
  const auto mode = blendModeOf(blendMode);
  if (!mode) {
    runtime::trace(Dynamic("Script.setBlendModeForLayer: " + blendMode.toString() + " names no blend mode"));
    return;
  }
  layer->blendMode = *mode;
  // The tiles of a Layer carry a blend mode of their own, so it is set in both places; otherwise
  // they would keep the old one. A Layer may have no tiles.
  if (auto interactive = std::dynamic_pointer_cast<Layer>(layer); interactive && interactive->tiles)
    interactive->tiles->blendMode = *mode;
}

void ScriptLayers::setScrollFactorForLayer(const RegularLayerArg& layer, double scrollFactorX, double scrollFactorY) {
  // A background takes its factors through a method, a Layer through two fields. A null layer
  // matches neither cast, so nothing changes.
  if (auto background = std::dynamic_pointer_cast<BackgroundLayer>(layer)) {
    background->setScrollFactor(scrollFactorX, scrollFactorY);
  } else if (auto interactive = std::dynamic_pointer_cast<Layer>(layer)) {
    interactive->scrollFactorX = scrollFactorX;
    interactive->scrollFactorY = scrollFactorY;
  }
}

void ScriptLayers::setScrollSpeedForBackground(const RegularLayerArg& layer, double xSpeed, double ySpeed) {
  // A null layer means every background layer in the stack. The return stands outside the inner
  // test so that a layer that is not a background changes nothing, instead of falling through to
  // all of them.
  if (layer) {
    if (auto background = std::dynamic_pointer_cast<BackgroundLayer>(layer)) background->setScrollSpeed(xSpeed, ySpeed);
    return;
  }
  auto e = Script::s.engine.lock();
  if (!e) return;
  for (const auto& background : e->layerStack.backgroundLayers)
    if (background) background->setScrollSpeed(xSpeed, ySpeed);
}

void ScriptLayers::setColorBackground(int32_t color, int32_t color2) {
  auto e = Script::s.engine.lock();
  if (!e) return;
  // The old background is removed first, so a transparent first colour leaves none at all,
  // whatever color2 is.
  e->layerStack.setColorBackground(nullptr);
  if (color == ColorBackground::TRANSPARENT) return;
  std::shared_ptr<models::Background> background;
  // The second colour picks the kind: 0xFF0000 with TRANSPARENT makes a plain background, 0xFF0000
  // with 0x0000FF a gradient built from both.
  if (color2 == ColorBackground::TRANSPARENT)
    background = std::make_shared<ColorBackground>(color);
  else
    background = std::make_shared<GradientBackground>(color, color2);
  e->layerStack.setColorBackground(background);
}

int32_t ScriptLayers::getTopLayer() {
  auto e = Script::s.engine.lock();
  return e ? e->layerStack.getTopLayer() : -1;
}

int32_t ScriptLayers::getMiddleLayer() {
  auto e = Script::s.engine.lock();
  return e ? e->layerStack.getMiddleLayer() : -1;
}

int32_t ScriptLayers::getBottomLayer() {
  auto e = Script::s.engine.lock();
  return e ? e->layerStack.getBottomLayer() : -1;
}

void ScriptLayers::setDrawingLayer(const RegularLayerArg& layer) {
  // Only a Layer with an overlay can be drawn on; for anything else the earlier target stays in
  // use.
  if (auto interactive = std::dynamic_pointer_cast<Layer>(layer); interactive && interactive->overlay)
    pointDrawingAt(interactive->overlay->graphics);
}

void ScriptLayers::setDrawingLayerToActorLayer(const ActorArg& actor) {
  // The actor's layer is looked up once, at this call. If the actor changes layer later, drawing
  // stays on the old overlay until the target is set again.
  if (actor && actor->identity.layer && actor->identity.layer->overlay)
    pointDrawingAt(actor->identity.layer->overlay->graphics);
}

void ScriptLayers::setDrawingLayerToSceneLayer() {
  auto e = Script::s.engine.lock();
  // This target belongs to the engine itself, not to a layer of the scene.
  if (e && e->transitionLayer) pointDrawingAt(e->transitionLayer->graphics);
}

// ---- filters

ScriptLayers::FilterPtr ScriptLayers::createBrightnessFilter(double amount) {
  auto matrix = std::make_shared<utils::ColorMatrix>();
  // The amount is a percentage: 50 is passed on as 0.5.
  matrix->adjustBrightness(amount / 100);
  return matrix->getFilter();
}

// Its rows sum to 1.5, so it brightens as it greys: those are its values.
ScriptLayers::FilterPtr ScriptLayers::createGrayscaleFilter() {
  // A grey of 100 comes out as 0.5 * (100 + 100 + 100) = 150, and white passes 255 and is clamped.
  // The last row keeps alpha unchanged.
  return filterOf({0.5, 0.5, 0.5, 0, 0, 0.5, 0.5, 0.5, 0, 0, 0.5, 0.5, 0.5, 0, 0, 0, 0, 0, 1, 0});
}

ScriptLayers::FilterPtr ScriptLayers::createSepiaFilter() {
  // The weights in each colour row sum to 1, so a grey keeps its level before the offsets warm it:
  // 100 becomes red 130, green 120, blue 100.
  return filterOf({0.34, 0.33, 0.33, 0, 30, 0.33, 0.34, 0.33, 0, 20, 0.33, 0.33, 0.34, 0, 0, 0, 0, 0, 1, 0});
}

ScriptLayers::FilterPtr ScriptLayers::createNegativeFilter() {
  // Each colour channel becomes 255 minus itself, so 200 gives 55; alpha is kept.
  return filterOf({-1, 0, 0, 0, 255, 0, -1, 0, 0, 255, 0, 0, -1, 0, 255, 0, 0, 0, 1, 0});
}

ScriptLayers::FilterPtr ScriptLayers::createHueFilter(double angle) {
  auto matrix = std::make_shared<utils::ColorMatrix>();
  matrix->adjustHue(angle);
  // This 1 is the value createSaturationFilter passes for an amount of 100.
  matrix->adjustSaturation(1);
  return matrix->getFilter();
}

ScriptLayers::FilterPtr ScriptLayers::createSaturationFilter(double amount) {
  auto matrix = std::make_shared<utils::ColorMatrix>();
  matrix->adjustSaturation(amount / 100);
  return matrix->getFilter();
}

ScriptLayers::FilterPtr ScriptLayers::createTintFilter(int32_t color, double amount) {
  auto matrix = std::make_shared<utils::ColorMatrix>();
  // The amount is not divided by 100 as for brightness and saturation: 1 is already the full tint,
  // so 50 would not mean half.
  matrix->colorize(color, amount);
  return matrix->getFilter();
}

void ScriptLayers::describe(runtime::ClassBuilder<Script>& c) {
  c.staticMethod("addBackground", &ScriptLayers::addBackground)
      .staticMethod("addBackgroundFromImage", &ScriptLayers::addBackgroundFromImage)
      .staticMethod("changeBackground", &ScriptLayers::changeBackground)
      .staticMethod("changeBackgroundImage", &ScriptLayers::changeBackgroundImage)
      .staticMethod("setBlendModeForLayer", &ScriptLayers::setBlendModeForLayer)
      .staticMethod("setScrollFactorForLayer", &ScriptLayers::setScrollFactorForLayer)
      .staticMethod("setScrollSpeedForBackground", &ScriptLayers::setScrollSpeedForBackground)
      // A missing second colour is no colour: a plain background.
      .staticMethod(
          "setColorBackground",
          +[](int32_t color, const Dynamic& color2) {
            // Null is tested before toInt(), since an int32_t parameter could not tell a missing
            // colour from a given one. The plus sign turns the lambda into a plain function
            // pointer, like the other entries.
            setColorBackground(color, color2.isNull() ? ColorBackground::TRANSPARENT : color2.toInt());
          })
      .staticMethod("getTopLayer", &ScriptLayers::getTopLayer)
      .staticMethod("getMiddleLayer", &ScriptLayers::getMiddleLayer)
      .staticMethod("getBottomLayer", &ScriptLayers::getBottomLayer)
      .staticMethod("setDrawingLayer", &ScriptLayers::setDrawingLayer)
      .staticMethod("setDrawingLayerToActorLayer", &ScriptLayers::setDrawingLayerToActorLayer)
      .staticMethod("setDrawingLayerToSceneLayer", &ScriptLayers::setDrawingLayerToSceneLayer)
      .staticMethod("createBrightnessFilter", &ScriptLayers::createBrightnessFilter)
      .staticMethod("createGrayscaleFilter", &ScriptLayers::createGrayscaleFilter)
      .staticMethod("createSepiaFilter", &ScriptLayers::createSepiaFilter)
      .staticMethod("createNegativeFilter", &ScriptLayers::createNegativeFilter)
      .staticMethod("createHueFilter", &ScriptLayers::createHueFilter)
      .staticMethod("createSaturationFilter", &ScriptLayers::createSaturationFilter)
      // A missing amount tints fully.
      .staticMethod(
          "createTintFilter", +[](int32_t color, const Dynamic& amount) {
            // An explicit 0 is not null, so it is passed on as 0 and does not become the full
            // tint.
            return createTintFilter(color, amount.isNull() ? 1.0 : amount.toFloat());
          });
}

}  // namespace quorvel::api
