/*
 * Registers the two background kinds by name, the scrolling one on top of the plain one, so the
 * fields of the first are declared just once. Neither registers a constructor, and `durations` has
 * no entry by name.
 */
#include "com/quorvel/models/scene/ImageBackground.h"

#include "runtime/ClassBuilder.h"

namespace quorvel::models::scene {

HELIX_DEFINE_CLASS(ImageBackground, "com.quorvel.models.scene.ImageBackground", Resource) {
  c.field("currFrame", &ImageBackground::currFrame)
      .field("currTime", &ImageBackground::currTime)
      .field("parallaxX", &ImageBackground::parallaxX)
      .field("parallaxY", &ImageBackground::parallaxY)
      .field("repeats", &ImageBackground::repeats)
      .field("repeated", &ImageBackground::repeated)
      .field("graphicsLoaded", &ImageBackground::graphicsLoaded);
}

// Adds only the velocity; naming ImageBackground as the base supplies the rest.
HELIX_DEFINE_CLASS(ScrollingBackground, "com.quorvel.models.scene.ScrollingBackground", ImageBackground) {
  c.field("xVelocity", &ScrollingBackground::xVelocity).field("yVelocity", &ScrollingBackground::yVelocity);
}

}  // namespace quorvel::models::scene
