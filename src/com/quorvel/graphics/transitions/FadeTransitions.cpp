#include "com/quorvel/graphics/transitions/FadeTransitions.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"

namespace quorvel::graphics::transitions {

using runtime::Dynamic;

FadeTransition::FadeTransition(double duration, int32_t color) : Transition(duration), color(color) {
  direction = Dynamic(IN);
}

void FadeTransition::fade(double alpha, double endAlpha) {
  active = true;
  const ScreenPixels screen = ScreenPixels::current();
  rect = std::make_shared<kit::Shape>();
  rect->alpha = alpha;
  // A little beyond the right and bottom edges, so that no rounding at the
  // edges lets the scene show through.
  rect->graphics->beginFill(color, 1);
  rect->graphics->drawRect(0, 0, screen.width + 4, screen.height + 4);
  rect->graphics->endFill();
  addToLayer(rect);
  tweenToEnd(Dynamic(rect), {{"alpha", Dynamic(endAlpha)}});
}

void FadeTransition::cleanup() { removeFromLayer(rect); }

void FadeOutTransition::start() { fade(0, 1); }

void FadeInTransition::start() { fade(1, 0); }

namespace {

// (duration, color = opaque black): a missing or null colour is black.
template <class Kind>
runtime::ObjectPtr makeFade(runtime::Args args) {
  return std::make_shared<Kind>(runtime::argAt<double>(args, 0),
                                runtime::argOr<int32_t>(args, 1, FadeTransition::DEFAULT_COLOR));
}

}  // namespace

HELIX_DEFINE_CLASS(FadeOutTransition, "com.quorvel.graphics.transitions.FadeOutTransition", Transition) {
  c.factory(&makeFade<FadeOutTransition>)
      .field("color", &FadeOutTransition::color)
      .field("rect", &FadeOutTransition::rect);
}

HELIX_DEFINE_CLASS(FadeInTransition, "com.quorvel.graphics.transitions.FadeInTransition", Transition) {
  c.factory(&makeFade<FadeInTransition>)
      .field("color", &FadeInTransition::color)
      .field("rect", &FadeInTransition::rect);
}

}  // namespace quorvel::graphics::transitions
