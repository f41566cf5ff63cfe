/*
 * Gives the transition kinds their common machinery: the screen size in device pixels, the scene
 * image, the handling of the layer and the tween that ends a transition. The kinds call these
 * helpers from `start`, `draw` and `cleanup`. Helpers that need the engine's display objects find
 * them through the static `stage`, locking its weak references at each use.
 */
#include "com/quorvel/graphics/transitions/Transition.h"

#include "com/quorvel/settings/EngineSettings.h"
#include "kit/display/Graphics.h"
#include "kit/gl/ImageDrawing.h"
#include "kit/tween/Actuate.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"

namespace quorvel::graphics::transitions {

using runtime::Dynamic;

ScreenPixels ScreenPixels::current() {
  const double scale = settings::EngineSettings::s.SCALE;
  const auto& screen = Transition::stage.screen ? *Transition::stage.screen : settings::ScreenStatics::blank();
  ScreenPixels p;
  p.width = screen.screenWidth * scale;
  p.height = screen.screenHeight * scale;
  // The scaled size is truncated, not the unscaled one: a width of 333 at scale 1.5 gives 499.5
  // and an `intWidth` of 499.
  p.intWidth = runtime::truncToInt(p.width);
  p.intHeight = runtime::truncToInt(p.height);
  p.centerX = screen.screenWidthHalf * scale;
  p.centerY = screen.screenHeightHalf * scale;
  return p;
}

// A duration of exactly 0 leaves the object active and complete as soon as it is made, with no
// `start` needed.
Transition::Transition(double duration) : duration(duration) {
  // NaN is not 0: such a transition waits for its start like any other.
  if (duration == 0) active = complete = true;
}

void Transition::tweenToEnd(const Dynamic& target, std::initializer_list<std::pair<const char*, Dynamic>> properties) {
  auto ends = Dynamic::stringMap();
  for (const auto& [name, value] : properties) ends.asStringMap().items[name] = value;
  // A negative or NaN duration would make the tween write values outside
  // the begin-to-end range (or NaN) and never end: it ends at once instead.
  const double seconds = duration > 0 ? duration : 0;
  // The callback holds a weak reference, so it does not keep a dropped transition alive and then
  // does nothing. `shared_from_this` needs an object already owned by a shared pointer, so this
  // method cannot be called from a constructor.
  const std::weak_ptr<Transition> self = std::static_pointer_cast<Transition>(shared_from_this());
  kit::Actuate::tween(target, seconds, ends)
      ->ease(kit::Linear::easeNone())
      ->onComplete(Dynamic::function([self](runtime::Args) {
        if (auto t = self.lock()) t->stop();
        return Dynamic();
      }));
}

void Transition::renderScene(kit::BitmapData& image) {
  const auto color = stage.sceneColor.lock();
  const auto scene = stage.scene.lock();
  kit::drawIntoImage(image, {color.get(), scene.get()});
}

void Transition::fillScreen(kit::Graphics& graphics, int32_t color, double width, double height) {
  graphics.beginFill(color, 1);
  graphics.drawRect(0, 0, width, height);
  graphics.endFill();
}

void Transition::addToLayer(const kit::ShapePtr& shape) {
  // With no layer the shape is not shown, but the completion tween does not depend on it and still
  // ends the transition.
  if (auto layer = stage.layer.lock()) layer->addChild(shape);
}

void Transition::removeFromLayer(kit::ShapePtr& shape) {
  // Lets `cleanup` run before `start` or a second time: the pointer is null then and there is
  // nothing to take off.
  if (!shape) return;
  // A script may have moved or removed the shape meanwhile.
  if (auto layer = stage.layer.lock(); layer && shape->parent() == layer.get()) layer->removeChild(shape);
  shape = nullptr;
}

kit::BitmapDataPtr Transition::screenImage(const ScreenPixels& screen) {
  return std::make_shared<kit::BitmapData>(screen.intWidth, screen.intHeight);
}

HELIX_DEFINE_CLASS(Transition, "com.quorvel.graphics.transitions.Transition", runtime::Object) {
  c.constructor<double>()
      .field("duration", &Transition::duration)
      .field("direction", &Transition::direction)
      .field("active", &Transition::active)
      .field("complete", &Transition::complete)
      .staticProperty("IN", [] { return IN; })
      .staticProperty("OUT", [] { return OUT; })
      .staticProperty("THROUGH", [] { return THROUGH; })
      .method("start", &Transition::start)
      .method("cleanup", &Transition::cleanup)
      .method("draw", &Transition::draw)
      .method("stop", &Transition::stop)
      .method("deactivate", &Transition::deactivate)
      .method("reset", &Transition::reset)
      .method("isActive", &Transition::isActive)
      .method("isComplete", &Transition::isComplete)
      .method("getDuration", &Transition::getDuration);
}

}  // namespace quorvel::graphics::transitions
