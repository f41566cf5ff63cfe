/*
 * Shows an image that follows the camera by parallax, drifts by its own velocity, or both, and can
 * tile it as a three-by-three block of copies. `update` works out the position from the camera and
 * the accumulated drift, then `resetPositions` wraps it and places every copy relative to image1.
 * The drift (xP, yP) lasts between updates, while xPos and yPos are worked out afresh each time.
 * Single copies can be replaced by name without disturbing the others' places or drawing order.
 */
#include "com/quorvel/models/scene/ScrollingBitmap.h"

#include <cmath>
#include <string>
#include <utility>

#include "com/quorvel/settings/EngineSettings.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::models::scene {

namespace {

// Column and row offsets of each copy from image1, in copy sizes.
constexpr int OFFSET_X[ScrollingBitmap::COPIES] = {0, -1, 1, -1, 0, 1, -1, 0, 1};
// Read in pairs with OFFSET_X: entry 3 is (-1, -1), the copy up and to the left of image1.
constexpr int OFFSET_Y[ScrollingBitmap::COPIES] = {0, 0, 0, -1, -1, -1, 1, 1, 1};

// A position below minus one copy size wraps into (-size, 0]; a copy of no
// size (an empty image) has nothing to wrap by.
double wrap(double position, double size) {
  // With a size of 100, -250 becomes -50, while exactly -100 stays. Positive positions pass
  // through unchanged.
  if (size > 0 && position < -size) return std::fmod(position, size);
  return position;
}

}  // namespace

// `parallax` and `scrolling` are decided here once; a velocity or factor written later does not
// switch them.
ScrollingBitmap::ScrollingBitmap(kit::BitmapDataPtr img, double xVelocity, double yVelocity, double parallaxX,
                                 double parallaxY, int32_t backgroundID, bool repeats)
    : parallax(parallaxX != 0 || parallaxY != 0),
      scrolling(xVelocity != 0 || yVelocity != 0),
      xVelocity(xVelocity),
      yVelocity(yVelocity),
      parallaxX(parallaxX),
      parallaxY(parallaxY),
      backgroundID(backgroundID),
      repeats(repeats) {
  images[0] = std::make_shared<kit::Bitmap>(img);
  addChild(images[0]);
  cacheWidth = images[0]->width();
  cacheHeight = images[0]->height();
  // Without repeating, the other slots stay null, which the rest of the code has to allow for.
  if (repeats) {
    for (int i = 1; i < COPIES; ++i) {
      images[i] = std::make_shared<kit::Bitmap>(img);
      images[i]->x = OFFSET_X[i] * cacheWidth;
      images[i]->y = OFFSET_Y[i] * cacheHeight;
      addChild(images[i]);
    }
  }
}

void ScrollingBitmap::update(double x, double y, double) {
  bool layoutDue = false;
  // The base position comes from the camera under parallax, is 0 while running without it, and is
  // the bare drift when stopped. In the stopped case nothing is laid out, so the pictures stay
  // where they are.
  if (parallax) {
    xPos = -runtime::truncToInt(x * parallaxX);
    yPos = -runtime::truncToInt(y * parallaxY);
    layoutDue = true;
  } else if (running) {
    xPos = 0;
    yPos = 0;
  } else {
    xPos = xP;
    yPos = yP;
  }
  if (scrolling && running) {
    const double scale = settings::EngineSettings::s.SCALE;
    // The step is a tenth of the velocity per call, times the scale: a velocity of 10 at scale 2
    // moves by 2. The elapsed time plays no part.
    xP += xVelocity / 10 * scale;
    yP += yVelocity / 10 * scale;
    if (repeats) {
      // Drift past one copy size in either direction starts again at 0. This bounds positive drift
      // too, which `wrap` would not.
      if (xP < -cacheWidth || xP > cacheWidth) xP = 0;
      if (yP < -cacheHeight || yP > cacheHeight) yP = 0;
    }
    // Only the position is rounded down; the drift keeps its fraction, so slow movement still adds
    // up.
    xPos += std::floor(xP);
    yPos += std::floor(yP);
    curStep += 1;
    // From 0, each call reaches 1, lays out and falls back to 0. A curStep of -3 would hold the
    // layout back until the fourth call.
    if (curStep >= 1) {
      curStep -= std::floor(curStep);
      resetPositions();
    }
  } else if (layoutDue) {
    resetPositions();
  }
}

void ScrollingBitmap::resetPositions() {
  // Measured again each time, because image1 may have been replaced by one of another size.
  cacheWidth = images[0]->width();
  cacheHeight = images[0]->height();
  if (repeats) {
    xPos = wrap(xPos, cacheWidth);
    yPos = wrap(yPos, cacheHeight);
  }
  images[0]->x = xPos;
  images[0]->y = yPos;
  if (!repeats) return;
  for (int i = 1; i < COPIES; ++i) {
    // `repeats` can be switched on by name after a display was built with image1 alone, so a slot
    // may be empty.
    if (!images[i]) continue;
    images[i]->x = xPos + OFFSET_X[i] * cacheWidth;
    images[i]->y = yPos + OFFSET_Y[i] * cacheHeight;
  }
}

namespace {

// Seven characters hold the six of each name and the closing zero.
constexpr char SCROLLING_COPY_NAMES[ScrollingBitmap::COPIES][7] = {"image1", "image2", "image3", "image4", "image5",
                                                                   "image6", "image7", "image8", "image9"};

}  // namespace

// Puts `copy` in the slot at the old one's position and child index. All refusals come before the
// first change, so a refused call leaves the display as it was.
void ScrollingBitmap::replaceCopy(size_t index, const kit::BitmapPtr& copy) {
  const auto refuse = [&](const std::string& why) {
    runtime::throwText("Field " + std::string(SCROLLING_COPY_NAMES[index]) + " of " + getClass().name() + " " + why);
  };
  // Must come before any use of `refuse`, which looks the name up by the same index.
  if (index >= COPIES) runtime::throwOutOfRange();
  if (!copy) runtime::throwNullReference();
  kit::BitmapPtr& slot = images[index];
  if (copy == slot) return;
  if (!repeats && index > 0) refuse("does not exist: a display that does not repeat has image1 alone");
  // One Bitmap has a single position and parent, so it cannot stand in two places of the block.
  for (size_t other = 0; other < COPIES; ++other)
    if (images[other] == copy) refuse("cannot take the Bitmap of " + std::string(SCROLLING_COPY_NAMES[other]));
  if (slot) {
    copy->x = slot->x;
    copy->y = slot->y;
  }
  // A child of another role here first leaves, so that the index found is
  // the old copy's among the rest.
  if (copy->parent() == this) removeChild(copy);
  // Stays at the top when the slot is empty or its Bitmap is no longer a child here.
  int at = numChildren();
  if (slot && slot->parent() == this) {
    at = getChildIndex(slot);
    removeChild(slot);
  }
  addChildAt(copy, at);
  slot = copy;
}

namespace {

// The index is a template parameter because the two accessors capture nothing; each copy gets its
// own pair.
template <int I>
void describeCopy(runtime::ClassBuilder<ScrollingBitmap>& c) {
  c.property(
      SCROLLING_COPY_NAMES[I], [](ScrollingBitmap& s) { return runtime::Dynamic(s.images[I]); },
      [](ScrollingBitmap& s, const runtime::Dynamic& v) {
        s.replaceCopy(I, runtime::requiredObject<kit::Bitmap>(s, SCROLLING_COPY_NAMES[I], v));
      });
}

template <size_t... I>
void describeCopies(runtime::ClassBuilder<ScrollingBitmap>& c, std::index_sequence<I...>) {
  (describeCopy<I>(c), ...);
}

}  // namespace

HELIX_DEFINE_CLASS(ScrollingBitmap, "com.quorvel.models.scene.ScrollingBitmap", kit::Sprite) {
  // The optional arguments take their defaults when absent: repeating is on
  // unless the caller says otherwise.
  c.factory([](runtime::Args a) -> runtime::ObjectPtr {
    // An absent argument reads as null, the same as one passed as null.
    auto arg = [&](size_t i) { return i < a.size() ? a[i] : runtime::Dynamic(); };
    return std::make_shared<ScrollingBitmap>(runtime::Convert<kit::BitmapDataPtr>::from(arg(0)), arg(1).toFloat(),
                                             arg(2).toFloat(), arg(3).toFloat(), arg(4).toFloat(), arg(5).toInt(),
                                             a.size() > 6 && !a[6].isNull() ? a[6].toBool() : true);
  });
  // Expands to one property per copy, image1 to image9.
  describeCopies(c, std::make_index_sequence<COPIES>{});
  c.field("speed", &ScrollingBitmap::speed)
      .field("curStep", &ScrollingBitmap::curStep)
      .field("running", &ScrollingBitmap::running)
      .field("parallax", &ScrollingBitmap::parallax)
      .field("scrolling", &ScrollingBitmap::scrolling)
      .field("cacheWidth", &ScrollingBitmap::cacheWidth)
      .field("cacheHeight", &ScrollingBitmap::cacheHeight)
      .field("xP", &ScrollingBitmap::xP)
      .field("yP", &ScrollingBitmap::yP)
      .field("xPos", &ScrollingBitmap::xPos)
      .field("yPos", &ScrollingBitmap::yPos)
      .field("xVelocity", &ScrollingBitmap::xVelocity)
      .field("yVelocity", &ScrollingBitmap::yVelocity)
      .field("parallaxX", &ScrollingBitmap::parallaxX)
      .field("parallaxY", &ScrollingBitmap::parallaxY)
      .field("backgroundID", &ScrollingBitmap::backgroundID)
      .field("repeats", &ScrollingBitmap::repeats)
      .method("update", &ScrollingBitmap::update)
      .method("resetPositions", &ScrollingBitmap::resetPositions)
      .method("start", &ScrollingBitmap::start)
      .method("stop", &ScrollingBitmap::stop);
}

}  // namespace quorvel::models::scene
