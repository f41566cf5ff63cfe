// The script API's operations that put image instances on the screen and
// move them: attaching to an actor, a layer or the HUD, placing, tweens,
// stacking order and filters.
#include <algorithm>
#include <string>

#include "com/quorvel/api/ScriptImagePlacement.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/settings/Config.h"

#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/graphics/BitmapWrapper.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/scene/Layer.h"
#include "kit/ColorMatrixFilter.h"
#include "kit/tween/Actuate.h"
#include "kit/tween/Easing.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace quorvel::api {

using behavior::Script;

using runtime::Dynamic;

namespace {

// Puts image instances under a parent on the screen, then moves, tweens, reorders and filters
// them. Attaching does two things, adding the instance to the parent's children and listing it in
// the parent's attachedImages, and removeImage takes it out of both. The timed operations all end
// in tweenImage, the relative ones after working out an absolute target from the current value.
// The stacking operations compute an index and leave the range check to reorder. describe() wraps
// the tweens so that arguments a script leaves null get their defaults.
constexpr int32_t AT_BOTTOM = 2;

// Shared last placing step of the three attach operations, which have already checked the instance
// for null. Smoothing is read from the configuration at this moment.
void place(const ScriptImagePlacement::ImageInstance& img, int32_t x, int32_t y) {
  img->set_imgX(x);
  img->set_imgY(y);
  img->set_smoothing(settings::Config::s.antialias);
}

// Never gives null, so tweenImage can use the result directly. A null easing is the normal way to
// ask for linear and passes silently; a value of another kind is traced first.
kit::EasingPtr easingOf(const Dynamic& easing) {
  if (easing.isObject())
    if (auto e = std::dynamic_pointer_cast<kit::Easing>(easing.asObject())) return e;
  if (!easing.isNull()) runtime::trace("Image tween: not an easing: " + easing.toString() + "; using linear");
  return kit::Linear::easeNone();
}

// Tweens the instance's properties by name. imgX and imgY are properties
// whose setters move the sprite, so every step of the tween places it.
// A duration that is not positive (or NaN) sets the ends at once.
void tweenImage(const ScriptImagePlacement::ImageInstance& img, double duration, const Dynamic& easing,
                std::initializer_list<std::pair<const char*, double>> ends) {
  // The one null check for the operations that pass their instance straight here.
  if (!img) return;
  Dynamic properties = Dynamic::stringMap();
  for (const auto& [name, value] : ends) properties.set(name, value);
  if (duration > 0)
    kit::Actuate::tween(Dynamic(img), duration, properties, true)->ease(easingOf(easing));
  else
    kit::Actuate::apply(Dynamic(img), properties);
}

// Only null is replaced. A duration of 0 stays 0 and so sets the end values at once instead of
// taking a second.
double durationOr(const Dynamic& duration) { return duration.isNull() ? 1.0 : duration.toFloat(); }
double scaleOr(const Dynamic& scale) { return scale.isNull() ? 1.0 : scale.toFloat(); }

// Moves the instance to `index` among its parent's children when it has a
// parent and the index is one of theirs.
void reorder(const ScriptImagePlacement::ImageInstance& img, int64_t index) {
  // Covers both a null instance and one not attached yet, so callers may pass either.
  if (!img || !img->parent()) return;
  auto* parent = img->parent();
  // The index is 64-bit so that callers can add or subtract 1 without overflow. Indices outside
  // the children are dropped, not clamped: with 3 children, 3 and -1 change nothing.
  if (index < 0 || index >= parent->numChildren()) return;
  parent->setChildIndex(img, static_cast<int>(index));
}

}  // namespace

void ScriptImagePlacement::attachImageToActor(const ImageInstance& img, const std::shared_ptr<models::Actor>& actor,
                                              int32_t x, int32_t y, int32_t pos) {
  if (!img) return;
  if (!actor) {
    runtime::trace("attachImageToActor: no actor to attach the image to");
    return;
  }
  // The instance must be a child before its index can be set. It lands on top, and the next line
  // moves it under the actor's other children when asked.
  actor->addChild(img);
  if (pos == AT_BOTTOM) actor->setChildIndex(img, 0);
  // Set before place(), so the actor's anchor is already known to the instance when the position
  // setters run.
  img->cacheParentAnchor = actor->drawing.cacheAnchor;
  place(img, x, y);
  actor->drawing.attachedImages.push_back(img);
}

void ScriptImagePlacement::attachImageToLayer(const ImageInstance& img,
                                              const std::shared_ptr<models::scene::Layer>& layer, int32_t x, int32_t y,
                                              int32_t pos) {
  if (!img) return;
  if (!layer) {
    runtime::trace("attachImageToLayer: no layer to attach the image to");
    return;
  }
  // Inserting at 0 puts the instance below everything already on the layer.
  if (pos == AT_BOTTOM)
    layer->addChildAt(img, 0);
  else
    layer->addChild(img);
  auto& images = layer->attachedImages;
  // Attaching an instance again to the layer it is on keeps a single entry in the list.
  if (std::find(images.begin(), images.end(), img) == images.end()) images.push_back(img);
  place(img, x, y);
}

void ScriptImagePlacement::attachImageToHUD(const ImageInstance& img, int32_t x, int32_t y) {
  if (!img) return;
  // The engine is held weakly, so it may be gone; that case and an engine without a HUD layer end
  // in the same trace.
  auto e = Script::s.engine.lock();
  auto hud = e ? e->hudLayer : nullptr;
  if (!hud) {
    runtime::trace("attachImageToHUD: there is no HUD layer to attach the image to");
    return;
  }
  // There is no position argument here: the instance goes on top of the HUD's children.
  hud->addChild(img);
  hud->attachedImages.push_back(img);
  place(img, x, y);
}

void ScriptImagePlacement::removeImage(const ImageInstance& img) {
  if (!img) return;
  auto* parent = img->parent();
  // An instance that is not attached has nothing to undo, so removing twice is harmless.
  if (!parent) return;
  // Actors and layers keep their lists in different places, so the parent's real type decides
  // which one to clean. A parent of any other type has no list here and only loses the child.
  if (auto* actor = dynamic_cast<models::Actor*>(parent)) {
    auto& images = actor->drawing.attachedImages;
    if (auto at = std::find(images.begin(), images.end(), img); at != images.end()) images.erase(at);
  } else if (auto* layer = dynamic_cast<models::scene::Layer*>(parent)) {
    auto& images = layer->attachedImages;
    if (auto at = std::find(images.begin(), images.end(), img); at != images.end()) images.erase(at);
  }
  parent->removeChild(img);
}

void ScriptImagePlacement::setXForImage(const ImageInstance& img, double x) {
  if (img) img->set_imgX(x);
}

void ScriptImagePlacement::setYForImage(const ImageInstance& img, double y) {
  if (img) img->set_imgY(y);
}

void ScriptImagePlacement::setOriginForImage(const ImageInstance& img, double x, double y) {
  if (img) img->setOrigin(x, y);
}

void ScriptImagePlacement::moveImageTo(const ImageInstance& img, double x, double y, double duration,
                                       const Dynamic& easing) {
  tweenImage(img, duration, easing, {{"imgX", x}, {"imgY", y}});
}

void ScriptImagePlacement::moveImageBy(const ImageInstance& img, double dx, double dy, double duration,
                                       const Dynamic& easing) {
  // The target is fixed when the call is made: from imgX 10, a dx of 5 tweens to 15. Called while
  // another move is running, it counts from wherever the image is at that moment. The null check
  // must come first because the position is read here.
  if (img) moveImageTo(img, img->get_imgX() + dx, img->get_imgY() + dy, duration, easing);
}

void ScriptImagePlacement::spinImageTo(const ImageInstance& img, double angle, double duration, const Dynamic& easing) {
  tweenImage(img, duration, easing, {{"rotation", angle}});
}

void ScriptImagePlacement::spinImageBy(const ImageInstance& img, double angle, double duration, const Dynamic& easing) {
  // The sum is not wrapped to one turn: from 350, spinning by 20 tweens to 370, which keeps the
  // direction the script asked for.
  if (img) spinImageTo(img, img->rotation + angle, duration, easing);
}

void ScriptImagePlacement::growImageTo(const ImageInstance& img, double scaleX, double scaleY, double duration,
                                       const Dynamic& easing) {
  // The scales are end values, not factors on the present size: growing to 2 twice leaves the
  // image at 2.
  tweenImage(img, duration, easing, {{"scaleX", scaleX}, {"scaleY", scaleY}});
}

void ScriptImagePlacement::fadeImageTo(const ImageInstance& img, double alpha, double duration, const Dynamic& easing) {
  tweenImage(img, duration, easing, {{"alpha", alpha}});
}

void ScriptImagePlacement::setOrderForImage(const ImageInstance& img, int32_t order) { reorder(img, order); }

int32_t ScriptImagePlacement::getOrderForImage(const ImageInstance& img) {
  // -1 stands for both no instance and no parent; it is never a valid index.
  if (!img || !img->parent()) return -1;
  return img->parent()->getChildIndex(img);
}

void ScriptImagePlacement::bringImageBack(const ImageInstance& img) {
  // At the bottom this asks for -1, which reorder ignores, so the image stays where it is.
  if (img && img->parent()) reorder(img, int64_t(getOrderForImage(img)) - 1);
}

void ScriptImagePlacement::bringImageForward(const ImageInstance& img) {
  // At the top this asks for an index equal to the child count, which reorder ignores as well.
  if (img && img->parent()) reorder(img, int64_t(getOrderForImage(img)) + 1);
}

// Needs no check of its own: reorder handles a null or unattached instance.
void ScriptImagePlacement::bringImageToBack(const ImageInstance& img) { reorder(img, 0); }

void ScriptImagePlacement::bringImagetoFront(const ImageInstance& img) {
  // The last child is the top one: with 4 children the index is 3. The parent is checked here
  // because its child count is read before reorder runs.
  if (img && img->parent()) reorder(img, int64_t(img->parent()->numChildren()) - 1);
}

void ScriptImagePlacement::setFilterForImage(const ImageInstance& img,
                                             const std::shared_ptr<kit::ColorMatrixFilter>& filter) {
  // Filters add up: each call appends to the list and replaces none. The wrapped bitmap is checked
  // too, as an instance may have none.
  if (img && img->img && filter) img->img->filters.push_back(filter);
}

void ScriptImagePlacement::clearFiltersForImage(const ImageInstance& img) {
  // Drops the whole list; there is no removal of a single filter here.
  if (img && img->img) img->img->filters.clear();
}

void ScriptImagePlacement::describe(runtime::ClassBuilder<Script>& c) {
  // A function pointer carries no default arguments, so the defaults in the header do not reach
  // scripts. The tweens are therefore registered as lambdas that take Dynamic, where a null can be
  // told from a number. The strings are the names scripts call, so bringImagetoFront must keep its
  // lower-case t.
  c.staticMethod("attachImageToActor", &ScriptImagePlacement::attachImageToActor)
      .staticMethod("attachImageToLayer", &ScriptImagePlacement::attachImageToLayer)
      .staticMethod("attachImageToHUD", &ScriptImagePlacement::attachImageToHUD)
      .staticMethod("removeImage", &ScriptImagePlacement::removeImage)
      .staticMethod("setXForImage", &ScriptImagePlacement::setXForImage)
      .staticMethod("setYForImage", &ScriptImagePlacement::setYForImage)
      .staticMethod("setOriginForImage", &ScriptImagePlacement::setOriginForImage)
      .staticMethod(
          "moveImageTo", +[](const ImageInstance& img, double x, double y, const Dynamic& duration,
                             const Dynamic& easing) { moveImageTo(img, x, y, durationOr(duration), easing); })
      .staticMethod(
          "moveImageBy", +[](const ImageInstance& img, double dx, double dy, const Dynamic& duration,
                             const Dynamic& easing) { moveImageBy(img, dx, dy, durationOr(duration), easing); })
      .staticMethod(
          "spinImageTo", +[](const ImageInstance& img, double angle, const Dynamic& duration,
                             const Dynamic& easing) { spinImageTo(img, angle, durationOr(duration), easing); })
      .staticMethod(
          "spinImageBy", +[](const ImageInstance& img, double angle, const Dynamic& duration,
                             const Dynamic& easing) { spinImageBy(img, angle, durationOr(duration), easing); })
      .staticMethod(
          "growImageTo",
          +[](const ImageInstance& img, const Dynamic& scaleX, const Dynamic& scaleY, const Dynamic& duration,
              const Dynamic& easing) {
            // Both scales and the duration may be null here, so each is filled in on its own: a
            // call giving only scaleX as 2 keeps scaleY at 1 and takes one second.
            growImageTo(img, scaleOr(scaleX), scaleOr(scaleY), durationOr(duration), easing);
          })
      .staticMethod(
          "fadeImageTo", +[](const ImageInstance& img, double alpha, const Dynamic& duration,
                             const Dynamic& easing) { fadeImageTo(img, alpha, durationOr(duration), easing); })
      .staticMethod("setOrderForImage", &ScriptImagePlacement::setOrderForImage)
      .staticMethod("getOrderForImage", &ScriptImagePlacement::getOrderForImage)
      .staticMethod("bringImageBack", &ScriptImagePlacement::bringImageBack)
      .staticMethod("bringImageForward", &ScriptImagePlacement::bringImageForward)
      .staticMethod("bringImageToBack", &ScriptImagePlacement::bringImageToBack)
      .staticMethod("bringImagetoFront", &ScriptImagePlacement::bringImagetoFront)
      .staticMethod("setFilterForImage", &ScriptImagePlacement::setFilterForImage)
      .staticMethod("clearFiltersForImage", &ScriptImagePlacement::clearFiltersForImage);
}

}  // namespace quorvel::api
