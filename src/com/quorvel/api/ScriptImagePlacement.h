// ScriptImagePlacement: the script API's operations on placing image instances
// on actors, layers and the HUD, and tweening them (ScriptImagePlacement.cpp),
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
class ColorMatrixFilter;
}  // namespace kit
namespace quorvel::models {
class Actor;
}  // namespace quorvel::models
namespace quorvel::models::scene {
class Layer;
}  // namespace quorvel::models::scene
namespace quorvel::graphics {
class BitmapWrapper;
}  // namespace quorvel::graphics

namespace quorvel::api {

struct ScriptImagePlacement {
  // Positions are game units. pos 2 attaches an instance at the bottom of
  // its new parent, anything else (1 when left out) on top. A null
  // instance, actor or layer makes an operation do nothing
  // (getOrderForImage answers -1).
  using ImageInstance = std::shared_ptr<graphics::BitmapWrapper>;
  static void attachImageToActor(const ImageInstance& img, const std::shared_ptr<models::Actor>& actor, int32_t x,
                                 int32_t y, int32_t pos = 1);
  static void attachImageToLayer(const ImageInstance& img, const std::shared_ptr<models::scene::Layer>& layer,
                                 int32_t x, int32_t y, int32_t pos = 1);
  static void attachImageToHUD(const ImageInstance& img, int32_t x, int32_t y);
  static void removeImage(const ImageInstance& img);
  static void setXForImage(const ImageInstance& img, double x);
  static void setYForImage(const ImageInstance& img, double y);
  static void setOriginForImage(const ImageInstance& img, double x, double y);
  // Tweens in seconds; a null easing is linear. A call without a duration
  // takes 1 second, without a scale 1. A duration that is not positive
  // sets the end values at once.
  static void moveImageTo(const ImageInstance& img, double x, double y, double duration = 1,
                          const runtime::Dynamic& easing = {});
  static void moveImageBy(const ImageInstance& img, double dx, double dy, double duration = 1,
                          const runtime::Dynamic& easing = {});
  static void spinImageTo(const ImageInstance& img, double angle, double duration = 1,
                          const runtime::Dynamic& easing = {});
  static void spinImageBy(const ImageInstance& img, double angle, double duration = 1,
                          const runtime::Dynamic& easing = {});
  static void growImageTo(const ImageInstance& img, double scaleX = 1, double scaleY = 1, double duration = 1,
                          const runtime::Dynamic& easing = {});
  static void fadeImageTo(const ImageInstance& img, double alpha, double duration = 1,
                          const runtime::Dynamic& easing = {});
  // Order is the index among the parent's children, 0 at the bottom; an
  // index outside the children changes nothing.
  static void setOrderForImage(const ImageInstance& img, int32_t order);
  static int32_t getOrderForImage(const ImageInstance& img);
  static void bringImageBack(const ImageInstance& img);
  static void bringImageForward(const ImageInstance& img);
  static void bringImageToBack(const ImageInstance& img);
  static void bringImagetoFront(const ImageInstance& img);
  // On the wrapped bitmap.
  static void setFilterForImage(const ImageInstance& img, const std::shared_ptr<kit::ColorMatrixFilter>& filter);
  static void clearFiltersForImage(const ImageInstance& img);

  // Registers these operations by name on the Script class.
  static void describe(runtime::ClassBuilder<behavior::Script>& c);
};

}  // namespace quorvel::api
