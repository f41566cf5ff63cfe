/*
 * Paints a vertical blend of two stored colours into a graphics object, and registers the class so
 * that both colours can be reached by name at run time.
 */
#include "com/quorvel/models/background/GradientBackground.h"

#include "com/quorvel/models/background/BackgroundMembers.h"
#include "kit/display/Graphics.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::models::background {

// Each gradient gets the same identifier 0 and atlas -1, so the identifier cannot tell two of them
// apart.
GradientBackground::GradientBackground(int32_t topColor, int32_t bottomColor)
    : Resource(0, "Gradient Background", -1), topColor(topColor), bottomColor(bottomColor) {}

void GradientBackground::draw(kit::Graphics& graphics, int32_t, int32_t, int32_t width, int32_t height) {
  // Top to bottom over the rectangle, fully opaque, each colour held past
  // its edge.
  graphics.clear();
  // The blend runs from 0 to height, the same span as the rectangle below, so the colours reach
  // its edges exactly.
  graphics.beginVerticalGradientFill(topColor, 1, bottomColor, 1, 0, height);
  graphics.drawRect(0, 0, width, height);
  graphics.endFill();
}

HELIX_DEFINE_CLASS(GradientBackground, "com.quorvel.models.background.GradientBackground", Resource) {
  c.constructor<int32_t, int32_t>()
      .field("topColor", &GradientBackground::topColor)
      .field("bottomColor", &GradientBackground::bottomColor);
  describeBackground(c);
}

}  // namespace quorvel::models::background
