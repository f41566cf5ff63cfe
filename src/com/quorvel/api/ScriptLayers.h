// ScriptLayers: the script API's operations on background layers, blend modes,
// scrolling, the drawing layer and colour filters (ScriptLayers.cpp),
// registered by name on the Script class by describe(); the game's scripts
// reach them unqualified through the bases in GameScripts.h.
//
// Depends on: runtime, the models and the kit by forward declaration.
// Does not: include the engine, or hold state of its own (the
// class-wide values are Script::s).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Dynamic.h"

namespace runtime {
template <class Self>
class ClassBuilder;
}  // namespace runtime
namespace quorvel::behavior {
class Script;
}  // namespace quorvel::behavior
namespace kit {
class BitmapData;
class ColorMatrixFilter;
}  // namespace kit
namespace quorvel::models {
class Actor;
}  // namespace quorvel::models
namespace quorvel::models::scene::layers {
class RegularLayer;
}  // namespace quorvel::models::scene::layers

namespace quorvel::api {

struct ScriptLayers {
  using ActorArg = std::shared_ptr<models::Actor>;
  using ImageArg = std::shared_ptr<kit::BitmapData>;
  // Without an engine the changes do nothing and the layer reads answer -1.
  using RegularLayerArg = std::shared_ptr<models::scene::layers::RegularLayer>;
  using FilterPtr = std::shared_ptr<kit::ColorMatrixFilter>;
  // A new background layer of the image background of that name, loaded
  // and inserted at the order; a name of no resource adds nothing.
  static void addBackground(const std::string& backgroundName, const std::string& layerName, int32_t order);
  // A new background layer showing the image (tiled: repeated); a null
  // image adds nothing.
  static void addBackgroundFromImage(const ImageArg& image, bool tiled, const std::string& layerName, int32_t order);
  // Only a background layer changes, and only to an image background.
  static void changeBackground(const RegularLayerArg& layer, const std::string& backgroundName);
  static void changeBackgroundImage(const RegularLayerArg& layer, const ImageArg& image);
  // The mode as a code or a name ("add", "multiply", ...); an interactive
  // layer's tiles take it too. A mode that names none is traced and ignored.
  static void setBlendModeForLayer(const RegularLayerArg& layer, const runtime::Dynamic& blendMode);
  static void setScrollFactorForLayer(const RegularLayerArg& layer, double scrollFactorX, double scrollFactorY);
  // A null layer: every background layer of the scene.
  static void setScrollSpeedForBackground(const RegularLayerArg& layer, double xSpeed, double ySpeed);
  // RGB colours; TRANSPARENT (-2) as the first only clears, as the second
  // (the default) gives a plain colour, anything else a gradient.
  static void setColorBackground(int32_t color, int32_t color2 = -2);
  static int32_t getTopLayer();
  static int32_t getMiddleLayer();
  static int32_t getBottomLayer();
  // Where the drawing context draws: an interactive layer's overlay, the
  // actor's layer's overlay, or the transition layer above everything.
  static void setDrawingLayer(const RegularLayerArg& layer);
  static void setDrawingLayerToActorLayer(const ActorArg& actor);
  static void setDrawingLayerToSceneLayer();
  // Colour-matrix filters. Amounts in percent except the tint's, which is
  // a fraction (1 tints fully).
  static FilterPtr createBrightnessFilter(double amount);
  static FilterPtr createGrayscaleFilter();
  static FilterPtr createSepiaFilter();
  static FilterPtr createNegativeFilter();
  static FilterPtr createHueFilter(double angle);
  static FilterPtr createSaturationFilter(double amount);
  static FilterPtr createTintFilter(int32_t color, double amount = 1);

  // Registers these operations by name on the Script class.
  static void describe(runtime::ClassBuilder<behavior::Script>& c);
};

}  // namespace quorvel::api
