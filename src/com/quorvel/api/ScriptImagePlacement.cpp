// The script API's operations that put image instances on the screen and
// move them: attaching to an actor, a layer or the HUD, placing, tweens,
// stacking order and filters.
#include <algorithm>
#include <string>

#include "com/quorvel/settings/Config.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/graphics/BitmapWrapper.h"
#include "com/quorvel/models/Actor.h"
#include "com/quorvel/models/scene/Layer.h"
#include "kit/ColorMatrixFilter.h"
#include "kit/tween/Actuate.h"
#include "kit/tween/Easing.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace quorvel::behavior {

using runtime::Dynamic;

namespace {

constexpr int32_t AT_BOTTOM = 2;

void place(const Script::ImageInstance& img, int32_t x, int32_t y) {
  img->set_imgX(x);
  img->set_imgY(y);
  img->set_smoothing(settings::Config::antialias);
}

kit::EasingPtr easingOf(const Dynamic& easing) {
  if (easing.isObject())
    if (auto e = std::dynamic_pointer_cast<kit::Easing>(easing.asObject())) return e;
  if (!easing.isNull()) runtime::trace("Image tween: not an easing: " + easing.toString() + "; using linear");
  return kit::Linear::easeNone();
}

// Tweens the instance's properties by name. imgX and imgY are properties
// whose setters move the sprite, so every step of the tween places it.
// A duration that is not positive (or NaN) sets the ends at once.
void tweenImage(const Script::ImageInstance& img, double duration, const Dynamic& easing,
                std::initializer_list<std::pair<const char*, double>> ends) {
  if (!img) return;
  Dynamic properties = Dynamic::stringMap();
  for (const auto& [name, value] : ends) properties.set(name, value);
  if (duration > 0)
    kit::Actuate::tween(Dynamic(img), duration, properties, true)->ease(easingOf(easing));
  else
    kit::Actuate::apply(Dynamic(img), properties);
}

double durationOr(const Dynamic& duration) { return duration.isNull() ? 1.0 : duration.toFloat(); }
double scaleOr(const Dynamic& scale) { return scale.isNull() ? 1.0 : scale.toFloat(); }

// Moves the instance to `index` among its parent's children when it has a
// parent and the index is one of theirs.
void reorder(const Script::ImageInstance& img, int64_t index) {
  if (!img || !img->parent()) return;
  auto* parent = img->parent();
  if (index < 0 || index >= parent->numChildren()) return;
  parent->setChildIndex(img, static_cast<int>(index));
}

}  // namespace

void Script::attachImageToActor(const ImageInstance& img, const std::shared_ptr<models::Actor>& actor, int32_t x,
                                int32_t y, int32_t pos) {
  if (!img) return;
  if (!actor) {
    runtime::trace("attachImageToActor: no actor to attach the image to");
    return;
  }
  actor->addChild(img);
  if (pos == AT_BOTTOM) actor->setChildIndex(img, 0);
  img->cacheParentAnchor = actor->cacheAnchor;
  place(img, x, y);
  actor->attachedImages.push_back(img);
}

void Script::attachImageToLayer(const ImageInstance& img, const std::shared_ptr<models::scene::Layer>& layer,
                                int32_t x, int32_t y, int32_t pos) {
  if (!img) return;
  if (!layer) {
    runtime::trace("attachImageToLayer: no layer to attach the image to");
    return;
  }
  if (pos == AT_BOTTOM)
    layer->addChildAt(img, 0);
  else
    layer->addChild(img);
  auto& images = layer->attachedImages;
  if (std::find(images.begin(), images.end(), img) == images.end()) images.push_back(img);
  place(img, x, y);
}

void Script::attachImageToHUD(const ImageInstance& img, int32_t x, int32_t y) {
  if (!img) return;
  auto e = s.engine.lock();
  auto hud = e ? e->hudLayer : nullptr;
  if (!hud) {
    runtime::trace("attachImageToHUD: there is no HUD layer to attach the image to");
    return;
  }
  hud->addChild(img);
  hud->attachedImages.push_back(img);
  place(img, x, y);
}

void Script::removeImage(const ImageInstance& img) {
  if (!img) return;
  auto* parent = img->parent();
  if (!parent) return;
  if (auto* actor = dynamic_cast<models::Actor*>(parent)) {
    auto& images = actor->attachedImages;
    if (auto at = std::find(images.begin(), images.end(), img); at != images.end()) images.erase(at);
  } else if (auto* layer = dynamic_cast<models::scene::Layer*>(parent)) {
    auto& images = layer->attachedImages;
    if (auto at = std::find(images.begin(), images.end(), img); at != images.end()) images.erase(at);
  }
  parent->removeChild(img);
}

void Script::setXForImage(const ImageInstance& img, double x) {
  if (img) img->set_imgX(x);
}

void Script::setYForImage(const ImageInstance& img, double y) {
  if (img) img->set_imgY(y);
}

void Script::setOriginForImage(const ImageInstance& img, double x, double y) {
  if (img) img->setOrigin(x, y);
}

void Script::moveImageTo(const ImageInstance& img, double x, double y, double duration, const Dynamic& easing) {
  tweenImage(img, duration, easing, {{"imgX", x}, {"imgY", y}});
}

void Script::moveImageBy(const ImageInstance& img, double dx, double dy, double duration, const Dynamic& easing) {
  if (img) moveImageTo(img, img->get_imgX() + dx, img->get_imgY() + dy, duration, easing);
}

void Script::spinImageTo(const ImageInstance& img, double angle, double duration, const Dynamic& easing) {
  tweenImage(img, duration, easing, {{"rotation", angle}});
}

void Script::spinImageBy(const ImageInstance& img, double angle, double duration, const Dynamic& easing) {
  if (img) spinImageTo(img, img->rotation + angle, duration, easing);
}

void Script::growImageTo(const ImageInstance& img, double scaleX, double scaleY, double duration,
                         const Dynamic& easing) {
  tweenImage(img, duration, easing, {{"scaleX", scaleX}, {"scaleY", scaleY}});
}

void Script::fadeImageTo(const ImageInstance& img, double alpha, double duration, const Dynamic& easing) {
  tweenImage(img, duration, easing, {{"alpha", alpha}});
}

void Script::setOrderForImage(const ImageInstance& img, int32_t order) { reorder(img, order); }

int32_t Script::getOrderForImage(const ImageInstance& img) {
  if (!img || !img->parent()) return -1;
  return img->parent()->getChildIndex(img);
}

void Script::bringImageBack(const ImageInstance& img) {
  if (img && img->parent()) reorder(img, int64_t(getOrderForImage(img)) - 1);
}

void Script::bringImageForward(const ImageInstance& img) {
  if (img && img->parent()) reorder(img, int64_t(getOrderForImage(img)) + 1);
}

void Script::bringImageToBack(const ImageInstance& img) { reorder(img, 0); }

void Script::bringImagetoFront(const ImageInstance& img) {
  if (img && img->parent()) reorder(img, int64_t(img->parent()->numChildren()) - 1);
}

void Script::setFilterForImage(const ImageInstance& img, const std::shared_ptr<kit::ColorMatrixFilter>& filter) {
  if (img && img->img && filter) img->img->filters.push_back(filter);
}

void Script::clearFiltersForImage(const ImageInstance& img) {
  if (img && img->img) img->img->filters.clear();
}

void Script::describeImagePlacement(runtime::ClassBuilder<Script>& c) {
  c.staticMethod("attachImageToActor", &Script::attachImageToActor)
      .staticMethod("attachImageToLayer", &Script::attachImageToLayer)
      .staticMethod("attachImageToHUD", &Script::attachImageToHUD)
      .staticMethod("removeImage", &Script::removeImage)
      .staticMethod("setXForImage", &Script::setXForImage)
      .staticMethod("setYForImage", &Script::setYForImage)
      .staticMethod("setOriginForImage", &Script::setOriginForImage)
      .staticMethod("moveImageTo",
                    +[](const ImageInstance& img, double x, double y, const Dynamic& duration, const Dynamic& easing) {
                      moveImageTo(img, x, y, durationOr(duration), easing);
                    })
      .staticMethod("moveImageBy", +[](const ImageInstance& img, double dx, double dy, const Dynamic& duration,
                                       const Dynamic& easing) { moveImageBy(img, dx, dy, durationOr(duration), easing); })
      .staticMethod("spinImageTo",
                    +[](const ImageInstance& img, double angle, const Dynamic& duration, const Dynamic& easing) {
                      spinImageTo(img, angle, durationOr(duration), easing);
                    })
      .staticMethod("spinImageBy",
                    +[](const ImageInstance& img, double angle, const Dynamic& duration, const Dynamic& easing) {
                      spinImageBy(img, angle, durationOr(duration), easing);
                    })
      .staticMethod("growImageTo", +[](const ImageInstance& img, const Dynamic& scaleX, const Dynamic& scaleY,
                                       const Dynamic& duration, const Dynamic& easing) {
        growImageTo(img, scaleOr(scaleX), scaleOr(scaleY), durationOr(duration), easing);
      })
      .staticMethod("fadeImageTo",
                    +[](const ImageInstance& img, double alpha, const Dynamic& duration, const Dynamic& easing) {
                      fadeImageTo(img, alpha, durationOr(duration), easing);
                    })
      .staticMethod("setOrderForImage", &Script::setOrderForImage)
      .staticMethod("getOrderForImage", &Script::getOrderForImage)
      .staticMethod("bringImageBack", &Script::bringImageBack)
      .staticMethod("bringImageForward", &Script::bringImageForward)
      .staticMethod("bringImageToBack", &Script::bringImageToBack)
      .staticMethod("bringImagetoFront", &Script::bringImagetoFront)
      .staticMethod("setFilterForImage", &Script::setFilterForImage)
      .staticMethod("clearFiltersForImage", &Script::clearFiltersForImage);
}

}  // namespace quorvel::behavior
