/*
 * Shows the live scene through a single circle in the middle of a filled screen, driven by one
 * tweened radius. The constructor takes the begin and end radius from the screen size at that
 * moment, start creates the shape and the bitmap and sets the tween going, and each draw renders
 * the scene into the bitmap and fills the circle from it.
 */
#include "com/quorvel/graphics/transitions/CircleTransition.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"

namespace quorvel::graphics::transitions {

using runtime::Dynamic;

CircleTransition::CircleTransition(const std::string& direction, double duration, int32_t color)
    : Transition(duration), color(color) {
  this->direction = Dynamic(direction);
  const ScreenPixels screen = ScreenPixels::current();
  // Half the screen diagonal: the circle then covers the corners.
  const int32_t fullRadius = runtime::truncToInt(std::ceil(std::hypot(screen.centerX, screen.centerY)));
  // A centre at 500, 300 gives 583.1, rounded up to 584. Any other direction word leaves both
  // radii at 0, so draw paints only the colour.
  if (direction == IN) {
    endRadius = fullRadius;
  } else if (direction == OUT) {
    beginRadius = fullRadius;
  }
}

void CircleTransition::start() {
  active = true;
  const ScreenPixels screen = ScreenPixels::current();
  s = std::make_shared<kit::Shape>();
  circleImg = screenImage(screen);
  radius = beginRadius;
  // Only "in" begins covered; "out" begins with the circle at full size, where an empty shape
  // shows the same scene.
  if (directionIs(IN)) {
    fillScreen(*s->graphics, color, screen.width, screen.height);
  }
  addToLayer(s);
  tweenToEnd(Dynamic(self()), {{"radius", Dynamic(endRadius)}});
}

void CircleTransition::draw(const Dynamic&) {
  if (!s || !circleImg) return;
  const ScreenPixels screen = ScreenPixels::current();
  auto& g = *s->graphics;
  g.clear();
  g.beginFill(color, 1);
  g.drawRect(0, 0, screen.width, screen.height);
  g.endFill();
  renderScene(*circleImg);
  // At radius 0 the colour alone remains, as at the start of "in" and the end of "out".
  if (radius > 0) {
    g.beginBitmapFill(circleImg);
    g.drawCircle(screen.centerX, screen.centerY, radius);
    g.endFill();
  }
}

void CircleTransition::cleanup() { removeFromLayer(s); }

HELIX_DEFINE_CLASS(CircleTransition, "com.quorvel.graphics.transitions.CircleTransition", Transition) {
  c.factory([](runtime::Args args) -> runtime::ObjectPtr {
     return std::make_shared<CircleTransition>(runtime::argAt<std::string>(args, 0), runtime::argAt<double>(args, 1),
                                               runtime::argOr<int32_t>(args, 2, DEFAULT_COLOR));
   })
      .field("color", &CircleTransition::color)
      .field("radius", &CircleTransition::radius)
      .field("beginRadius", &CircleTransition::beginRadius)
      .field("endRadius", &CircleTransition::endRadius)
      .field("circleImg", &CircleTransition::circleImg)
      .field("s", &CircleTransition::s);
}

}  // namespace quorvel::graphics::transitions
