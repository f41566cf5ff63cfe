/*
 * Adds two velocities to an image background and makes the class constructible by name from a list
 * of loosely typed arguments. Loading, tiling and unloading of the frames all stay with the base
 * class.
 */
#include "com/quorvel/models/background/ScrollingBackground.h"

#include "com/quorvel/models/background/BackgroundMembers.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::models::background {

// The base constructor runs first and loads the frames when the atlas is active, so loading
// happens before the velocities are set and cannot depend on them.
ScrollingBackground::ScrollingBackground(int32_t ID, int32_t atlasID, std::string name, std::vector<int32_t> durations,
                                         double parallaxX, double parallaxY, bool repeats, double xVelocity,
                                         double yVelocity)
    : ImageBackground(ID, atlasID, std::move(name), std::move(durations), parallaxX, parallaxY, repeats),
      xVelocity(xVelocity),
      yVelocity(yVelocity) {}

HELIX_DEFINE_CLASS(ScrollingBackground, "com.quorvel.models.background.ScrollingBackground", ImageBackground) {
  c.factory([](runtime::Args a) -> runtime::ObjectPtr {
    // An argument beyond the end of the list becomes a null value, so a short list is never read
    // out of bounds.
    auto arg = [&](size_t i) { return i < a.size() ? a[i] : runtime::Dynamic(); };
    return std::make_shared<ScrollingBackground>(
        arg(0).toInt(), arg(1).toInt(), runtime::Convert<std::string>::from(arg(2)), intsFromDynamic(arg(3)),
        arg(4).toFloat(), arg(5).toFloat(), arg(6).toBool(), arg(7).toFloat(), arg(8).toFloat());
  });
  c.field("xVelocity", &ScrollingBackground::xVelocity).field("yVelocity", &ScrollingBackground::yVelocity);
}

}  // namespace quorvel::models::background
