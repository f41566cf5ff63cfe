/*
 * Gives the four quarter points a text form and registers them by name. The constructor takes them
 * in the order tl, tr, bl, br, the same order the text uses.
 */
#include "com/quorvel/models/scene/Corners.h"

#include "runtime/ClassBuilder.h"

namespace quorvel::models::scene {

// Any of the four points may be null, and then prints as the word null.
static std::string pointText(const kit::PointPtr& p) { return p ? p->toString() : "null"; }

std::string Corners::toString() const {
  return "TL: " + pointText(tl) + ", TR: " + pointText(tr) + ", BL: " + pointText(bl) + ", BR: " + pointText(br);
}

HELIX_DEFINE_CLASS(Corners, "com.quorvel.models.scene.Corners", runtime::Object) {
  c.constructor<kit::PointPtr, kit::PointPtr, kit::PointPtr, kit::PointPtr>()
      .field("tl", &Corners::tl)
      .field("tr", &Corners::tr)
      .field("bl", &Corners::bl)
      .field("br", &Corners::br);
}

}  // namespace quorvel::models::scene
