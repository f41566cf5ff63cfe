/*
 * On-screen joysticks made of a base and a knob image, kept by ID in a map they all share.
 * `addJoystick` starts the joystick's stage listeners, enters it in the map, loads its images and
 * sets its region; the other static operations look it up there by ID. Touch and mouse events both
 * end in `onBegin`, `onMove` and `onEnd`, which let one pointer hold the joystick at a time and
 * turn its position into a distance and a direction. Centers and radii are stored multiplied by
 * the engine's SCALE, and centers exclude the view offset, which is added when they are compared
 * with a pointer.
 */
#include "com/quorvel/input/Joystick.h"

#include <cmath>
#include <string>
#include <type_traits>

#include "com/quorvel/input/InputHost.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/assets/AssetLibrary.h"
#include "kit/events/MouseEvent.h"
#include "kit/events/TouchEvent.h"
#include "kit/input/Devices.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::input {

using runtime::Dynamic;

namespace {
// A flag left out arrives as null and reads as true; a value that is given goes through the usual
// bool reading.
bool orTrue(const Dynamic& flag) { return flag.isNull() || flag.toBool(); }
}  // namespace

// Scripts and the restart registration know the class by this name, which differs from the C++
// namespace. The strings below are likewise what callers by name use, so renaming a C++ member
// must leave them alone.
HELIX_DEFINE_CLASS(Joystick, "com.quorvel.models.Joystick", kit::Sprite) {
  c.constructor<>()
      .nonNullField("center", &Joystick::center)
      .field("outerRadius", &Joystick::outerRadius)
      .field("innerRadius", &Joystick::innerRadius)
      .field("joystickBounds", &Joystick::joystickBounds)
      .field("joystickTouchID", &Joystick::joystickTouchID)
      .field("ID", &Joystick::ID)
      .field("joystickDistance", &Joystick::joystickDistance)
      .field("joystickDirection", &Joystick::joystickDirection)
      .field("joystickDefaultDirection", &Joystick::joystickDefaultDirection)
      .field("joystickType", &Joystick::joystickType)
      .field("hideWhenReleased", &Joystick::hideWhenReleased)
      .property(
          "outerImage", [](Joystick& j) { return j.outerImage; },
          [](Joystick& j, const Dynamic& v) {
            // Assignment by name goes through `replaceImage`, so that the new image takes over the
            // old one's place in the display list, its position and its alpha instead of just
            // filling the field.
            j.replaceImage(true, runtime::requiredObject<kit::Bitmap>(j, "outerImage", v));
          })
      .property(
          "innerImage", [](Joystick& j) { return j.innerImage; },
          [](Joystick& j, const Dynamic& v) {
            j.replaceImage(false, runtime::requiredObject<kit::Bitmap>(j, "innerImage", v));
          })
      .field("outerAlphaWhenReleased", &Joystick::outerAlphaWhenReleased)
      .field("outerAlphaWhenPressed", &Joystick::outerAlphaWhenPressed)
      .field("innerAlphaWhenReleased", &Joystick::innerAlphaWhenReleased)
      .field("innerAlphaWhenPressed", &Joystick::innerAlphaWhenPressed)
      .field("isPressed", &Joystick::isPressed)
      .method("start", &Joystick::start)
      .method("stop", &Joystick::stop)
      .method("onBegin", &Joystick::onBegin)
      .method("onMove", &Joystick::onMove)
      .method("onEnd", &Joystick::onEnd)
      .method("onTouchBegin", &Joystick::onTouchBegin)
      .method("onTouchMove", &Joystick::onTouchMove)
      .method("onTouchEnd", &Joystick::onTouchEnd)
      .method("onMouseDown", &Joystick::onMouseDown)
      .method("onMouseMove", &Joystick::onMouseMove)
      .method("onMouseUp", &Joystick::onMouseUp)
      .staticField("joystickMap", &Joystick::s.joystickMap)
      .staticField("fixedCenter", &Joystick::s.fixedCenter)
      .staticField("showWherePressed", &Joystick::s.showWherePressed)
      .staticField("viewOffsetX", &Joystick::s.viewOffsetX)
      .staticField("viewOffsetY", &Joystick::s.viewOffsetY)
      .staticField("initialized", &Joystick::s.initialized)
      .staticMethod("addJoystick", &Joystick::addJoystick)
      .staticMethod("removeJoystick", &Joystick::removeJoystick)
      .staticMethod("setJoystickImage", &Joystick::setJoystickImage)
      .staticMethod("setJoystickCenter", &Joystick::setJoystickCenter)
      .staticMethod("setDefaultDirection", &Joystick::setDefaultDirection)
      .staticMethod("isJoystickPressed", &Joystick::isJoystickPressed)
      .staticMethod("alwaysHideRJ", &Joystick::alwaysHideRJ)
      .staticMethod("getTouchRegionPropertyForRJ", &Joystick::getTouchRegionPropertyForRJ)
      .staticMethod("resetStatics", &Joystick::resetStatics);
  // Operations whose absent flags and values default to something else
  // than null's reading: a missing flag is true, a missing alpha 1.
  c.staticMethod(
       "setJoystickAlpha",
       +[](int id, const Dynamic& outer, const Dynamic& alpha, const Dynamic& released) {
         // With only an ID and 0.5 as the alpha, both flags read as true, so the base's released
         // alpha becomes 0.5.
         setJoystickAlpha(id, orTrue(outer), alpha.isNull() ? 1.0 : alpha.toFloat(), orTrue(released));
       })
      .staticMethod(
          "getJoystickCenter", +[](int id, const Dynamic& xAxis) { return getJoystickCenter(id, orTrue(xAxis)); })
      // (ID, radius) leaves the flag out: the outer radius.
      .staticMethod(
          "setJoystickRadius",
          +[](int id, const Dynamic& outer, const Dynamic& radius) {
            // The type of the second argument decides the form: (1, 50) sets the outer radius to
            // 50, while (1, false, 20) sets the inner one to 20. A number must therefore not be
            // read as a flag here.
            if (outer.isBool())
              setJoystickRadius(id, outer.toBool(), radius.toFloat());
            else
              setJoystickRadius(id, true, outer.toFloat());
          })
      .staticMethod(
          "getJoystickRadius", +[](int id, const Dynamic& inner) { return getJoystickRadius(id, orTrue(inner)); })
      .staticMethod(
          "getJoystickDisDir", +[](int id, const Dynamic& distance) { return getJoystickDisDir(id, orTrue(distance)); })
      .staticMethod("setTouchRegionForRJ", &Joystick::setTouchRegionForRJ);
}

namespace {

double scale() { return settings::EngineSettings::s.SCALE; }
// The scale is used as a divisor. Zero, infinite or NaN becomes 1, which leaves the stage
// coordinate as it is.
double screenScale(double v) { return std::isfinite(v) && v != 0 ? v : 1; }

}  // namespace

std::string Joystick::imagePath(const std::string& name, double scale) {
  const char* suffix = scale == 1 ? ".png" : scale == 1.5 ? "@1.5x.png" : scale == 2 ? "@2x.png" : "@4x.png";
  return "assets/data/" + name + suffix;
}

// Null when there is no map (before the first start or after a stop) or the ID is unknown. The
// static operations rely on this: they then do nothing, or return zero or false.
JoystickPtr Joystick::get(int id) {
  if (!s.joystickMap.isIntMap()) return nullptr;
  const auto& items = s.joystickMap.asIntMap().items;
  auto at = items.find(id);
  return at == items.end() ? nullptr : at->second.as<Joystick>();
}

// Takes the point the image is to be centered on, while a Bitmap's x and y are its top left
// corner: a width of 100 around 150 gives x = 100.
void Joystick::place(const kit::BitmapPtr& image, double cx, double cy) {
  if (!image) return;
  image->x = cx - image->width() * 0.5;
  image->y = cy - image->height() * 0.5;
}

void Joystick::setImagesVisible(bool visible) {
  if (outerImage) outerImage->visible = visible;
  if (innerImage) innerImage->visible = visible;
}

void Joystick::setAlphas(bool pressed) {
  if (outerImage) outerImage->alpha = pressed ? outerAlphaWhenPressed : outerAlphaWhenReleased;
  if (innerImage) innerImage->alpha = pressed ? innerAlphaWhenPressed : innerAlphaWhenReleased;
}

// The bounds include the view offset, so `onBegin` compares them with the pointer directly: x = 10
// at scale 2 with an offset of 5 gives 35 - 10 = 25. `joystickBounds` is a copy for readers; the
// hit test uses the four numbers, so writing the field does not move the region.
void Joystick::setRegion(double x, double y, double width, double height) {
  boundsX = x * scale() + s.viewOffsetX;
  boundsY = y * scale() + s.viewOffsetY;
  boundsWidth = width * scale();
  boundsHeight = height * scale();
  joystickBounds = Dynamic(std::make_shared<kit::Rectangle>(boundsX, boundsY, boundsWidth, boundsHeight));
}

void Joystick::start() {
  // The map and the view offsets are shared and set up once, by the first joystick started. Later
  // starts keep the offsets read then, even if the screen's have changed.
  if (!s.initialized) {
    s.initialized = true;
    s.joystickMap = Dynamic::intMap();
    s.viewOffsetX = InputHost::currentScreen().screenOffsetX;
    s.viewOffsetY = InputHost::currentScreen().screenOffsetY;
  }
  const auto stage = host.stage.lock();
  if (!stage) return;
  listened_ = stage;
  // The listeners hold the joystick weakly, so the stage does not keep a removed joystick alive;
  // once it is gone, `lock` fails and the event is ignored.
  std::weak_ptr<Joystick> weak = self<Joystick>();
  // Remembered per joystick, because `stop` must remove the same kind of listeners that were added
  // here.
  listensToTouch_ = kit::input::Multitouch::supportsTouchEvents;
  // Each listener hands its event to the matching handler of this joystick.
  const auto handler = [weak](auto fn, auto* kind) {
    using Kind = std::remove_pointer_t<decltype(kind)>;
    // The handlers take shared events. An event of another kind, or one that no shared pointer
    // owns, is dropped here.
    return kit::EventDispatcher::listener([weak, fn](kit::Event& e) {
      auto j = weak.lock();
      if (!j || !dynamic_cast<Kind*>(&e)) return;
      auto held = std::dynamic_pointer_cast<Kind>(e.weak_from_this().lock());
      if (held) ((*j).*fn)(held);
    });
  };
  if (listensToTouch_) {
    begin_ = handler(&Joystick::onTouchBegin, static_cast<kit::TouchEvent*>(nullptr));
    move_ = handler(&Joystick::onTouchMove, static_cast<kit::TouchEvent*>(nullptr));
    end_ = handler(&Joystick::onTouchEnd, static_cast<kit::TouchEvent*>(nullptr));
    stage->addEventListener(kit::TouchEvent::TOUCH_BEGIN, begin_);
    stage->addEventListener(kit::TouchEvent::TOUCH_MOVE, move_);
    stage->addEventListener(kit::TouchEvent::TOUCH_END, end_);
    kit::input::Multitouch::inputMode = kit::input::Multitouch::TOUCH_POINT;
  } else {
    begin_ = handler(&Joystick::onMouseDown, static_cast<kit::MouseEvent*>(nullptr));
    move_ = handler(&Joystick::onMouseMove, static_cast<kit::MouseEvent*>(nullptr));
    end_ = handler(&Joystick::onMouseUp, static_cast<kit::MouseEvent*>(nullptr));
    stage->addEventListener(kit::MouseEvent::MOUSE_DOWN, begin_);
    stage->addEventListener(kit::MouseEvent::MOUSE_MOVE, move_);
    stage->addEventListener(kit::MouseEvent::MOUSE_UP, end_);
  }
}

// Removal needs the very listener handles that `start` stored, and the stage they were added to.
// The map dropped at the end is the shared one, so afterwards no joystick is found by ID until
// `addJoystick` makes a new map.
void Joystick::stop() {
  if (auto stage = listened_.lock()) {
    stage->removeEventListener(listensToTouch_ ? kit::TouchEvent::TOUCH_BEGIN : kit::MouseEvent::MOUSE_DOWN, begin_);
    stage->removeEventListener(listensToTouch_ ? kit::TouchEvent::TOUCH_MOVE : kit::MouseEvent::MOUSE_MOVE, move_);
    stage->removeEventListener(listensToTouch_ ? kit::TouchEvent::TOUCH_END : kit::MouseEvent::MOUSE_UP, end_);
  }
  listened_.reset();
  s.joystickMap = Dynamic();
}

// Keeps the radii as they are, unlike `setJoystickImage`. An old image that is not shown leaves
// the new one unadded too.
void Joystick::replaceImage(bool outer, const kit::BitmapPtr& image) {
  if (!image) runtime::throwNullReference();
  kit::BitmapPtr& slot = outer ? outerImage : innerImage;
  if (image == slot) return;
  // A display object is shown once: one Bitmap cannot be base and knob.
  if (image == (outer ? innerImage : outerImage))
    runtime::throwText(std::string("Field ") + (outer ? "outerImage" : "innerImage") + " of " + getClass().name() +
                       " cannot take the Bitmap of " + (outer ? "innerImage" : "outerImage"));
  if (slot && slot->parent()) {
    kit::DisplayObjectContainer* shownIn = slot->parent();
    // Taken out first when it is shown there already, so that the index is
    // the replaced image's among the rest.
    if (image->parent() == shownIn) shownIn->removeChild(image);
    // With the new image at index 0 and the old one at 3 in the same container, taking out the new
    // one first makes this 2, which is the right place once the old one is gone as well.
    const int at = shownIn->getChildIndex(slot);
    shownIn->removeChild(slot);
    shownIn->addChildAt(image, at);
  }
  slot = image;
  place(slot, center->x, center->y);
  setAlphas(isPressed);
  if (hideWhenReleased) slot->visible = isPressed;
}

void Joystick::onBegin(double x, double y, int id) {
  // -1 means that nobody holds the joystick; while it is held, a second finger is ignored.
  if (joystickTouchID != -1) return;
  const double px = x / screenScale(InputHost::currentScreen().screenScaleX);
  const double py = y / screenScale(InputHost::currentScreen().screenScaleY);
  // A fixed joystick is taken only by a press within `outerRadius` of its center, and the knob
  // jumps to the pointer at once.
  if (joystickType == s.fixedCenter) {
    const double dx = (center->x + s.viewOffsetX) - px, dy = (center->y + s.viewOffsetY) - py;
    if (std::sqrt(dx * dx + dy * dy) > outerRadius) return;
    joystickTouchID = id;  // onMove places the knob only for the holding touch
    onMove(x, y, id);
  } else if (joystickType == s.showWherePressed) {
    // Here the joystick comes to the pointer instead: a press inside the region, edges included,
    // becomes the new center, so the distance stays 0 until the first move. Only this branch shows
    // hidden images; a fixed joystick with `hideWhenReleased` stays hidden while held.
    if (px < boundsX || px > boundsX + boundsWidth || py < boundsY || py > boundsY + boundsHeight) return;
    center->x = px - s.viewOffsetX;
    center->y = py - s.viewOffsetY;
    place(outerImage, center->x, center->y);
    place(innerImage, center->x, center->y);
    if (hideWhenReleased) setImagesVisible(true);
  } else {
    return;
  }
  joystickTouchID = id;
  isPressed = true;
  setAlphas(true);
}

void Joystick::onMove(double x, double y, int id) {
  if (id != joystickTouchID) return;
  const double px = x / screenScale(InputHost::currentScreen().screenScaleX);
  const double py = y / screenScale(InputHost::currentScreen().screenScaleY);
  // The vector runs from the pointer to the center, which is why the knob's position below
  // subtracts the cosine and sine, and why the direction adds 180.
  const double dx = (center->x + s.viewOffsetX) - px, dy = (center->y + s.viewOffsetY) - py;
  double d = std::sqrt(dx * dx + dy * dy);
  const double a = std::atan2(dy, dx);
  const double limit = outerRadius - innerRadius;
  if (d <= limit) {
    place(innerImage, px - s.viewOffsetX, py - s.viewOffsetY);
  } else {
    // Beyond the limit the knob stays on the circle, on the pointer's side. With a limit of 40 and
    // the pointer 100 to the right, the cosine is -1, the knob sits 40 to the right and the
    // distance is 40 / 40 = 1; at 10 to the right it would be 0.25.
    place(innerImage, center->x - std::cos(a) * limit, center->y - std::sin(a) * limit);
    d = limit;
  }
  // Degrees with y pointing down: below the center is 90, left 180, above 270. Exactly to the
  // right gives about 360 and slightly below that nearly 0, so the value jumps there. A pointer on
  // the center itself reads as 180.
  joystickDirection = a * 180 / 3.1415926535 + 180;
  // A knob as large as its base has no room: it counts as pushed fully.
  joystickDistance = limit > 0 ? d / limit : (d > 0 ? 1 : 0);
}

void Joystick::onEnd(double, double, int id) {
  if (id != joystickTouchID) return;
  joystickTouchID = -1;
  isPressed = false;
  setAlphas(false);
  if (outerImage) {
    // With `outerRadius` at half the base's width, as `setJoystickImage` leaves it, this undoes
    // `place`: 150 - 50 = 100, then 100 + 50 = 150. A base that was moved meanwhile takes the
    // center with it.
    center->x = outerImage->x + outerRadius;
    center->y = outerImage->y + outerRadius;
  }
  place(innerImage, center->x, center->y);
  if (hideWhenReleased) setImagesVisible(false);
  // At rest the joystick reports its default direction with distance 0, not the last direction
  // pushed.
  joystickDirection = joystickDefaultDirection;
  joystickDistance = 0;
}

void Joystick::onTouchBegin(const std::shared_ptr<kit::TouchEvent>& e) {
  if (e) onBegin(e->stageX, e->stageY, e->touchPointID);
}
void Joystick::onTouchMove(const std::shared_ptr<kit::TouchEvent>& e) {
  if (e) onMove(e->stageX, e->stageY, e->touchPointID);
}
void Joystick::onTouchEnd(const std::shared_ptr<kit::TouchEvent>& e) {
  if (e) onEnd(e->stageX, e->stageY, e->touchPointID);
}
void Joystick::onMouseDown(const std::shared_ptr<kit::MouseEvent>& e) {
  // The mouse has no touch ID; 0 stands for it, since -1 already means not held.
  if (e) onBegin(e->stageX, e->stageY, 0);
}
void Joystick::onMouseMove(const std::shared_ptr<kit::MouseEvent>& e) {
  if (e) onMove(e->stageX, e->stageY, 0);
}
void Joystick::onMouseUp(const std::shared_ptr<kit::MouseEvent>& e) {
  if (e) onEnd(e->stageX, e->stageY, 0);
}

void Joystick::addJoystick(int id, double x, double y, int type, double regionX, double regionY, double regionWidth,
                           double regionHeight, bool hide) {
  // An ID in use is replaced: the old joystick leaves the map and its images leave the screen.
  if (get(id)) removeJoystick(id);
  auto joystick = std::make_shared<Joystick>();
  joystick->start();
  // After a stop the map is gone; a new one keeps the call from failing.
  if (!s.joystickMap.isIntMap()) s.joystickMap = Dynamic::intMap();
  joystick->ID = id;
  joystick->joystickTouchID = -1;
  joystick->joystickType = type;
  joystick->center->x = x * scale();
  joystick->center->y = y * scale();
  // Must come before the images are set, because `setJoystickImage` finds the joystick through the
  // map.
  s.joystickMap.asIntMap().items[id] = Dynamic(joystick);
  // The base goes first: the knob's `innerRadius` is computed from `outerRadius`, and the image
  // added later is drawn on top.
  setJoystickImage(id, true, "outer-joystick");
  setJoystickImage(id, false, "inner-joystick");
  joystick->outerAlphaWhenReleased = joystick->outerAlphaWhenPressed = 1;
  joystick->innerAlphaWhenReleased = joystick->innerAlphaWhenPressed = 1;
  if (type == s.showWherePressed) joystick->setRegion(regionX, regionY, regionWidth, regionHeight);
  if (hide) {
    joystick->hideWhenReleased = true;
    joystick->setImagesVisible(false);
  }
}

void Joystick::removeJoystick(int id) {
  auto joystick = get(id);
  if (!joystick) return;
  // The local pointer keeps the joystick alive after the erase, so its images can still be taken
  // off the screen.
  s.joystickMap.asIntMap().items.erase(id);
  for (const auto& image : {joystick->outerImage, joystick->innerImage})
    if (image && image->parent()) image->parent()->removeChild(image);
}

void Joystick::setJoystickImage(int id, bool outer, const std::string& name) {
  auto joystick = get(id);
  if (!joystick) return;
  kit::BitmapDataPtr data;
  const std::string path = imagePath(name, scale());
  try {
    data = kit::Assets::getBitmapData(path, true);
  } catch (const runtime::Error& e) {
    // A failed load is traced and goes on with null data, so the slot still gets a Bitmap and
    // later calls need not treat this joystick differently.
    runtime::trace("Joystick image " + path + " could not be loaded: " + e.value().toString());
  }
  auto& slot = outer ? joystick->outerImage : joystick->innerImage;
  if (slot && slot->parent()) slot->parent()->removeChild(slot);
  slot = std::make_shared<kit::Bitmap>(data);
  joystick->place(slot, joystick->center->x, joystick->center->y);
  // Without a root the image is made and placed but not shown.
  if (auto root = host.root.lock()) root->addChild(slot);
  if (outer)
    joystick->outerRadius = slot->width() * 0.5;
  else
    joystick->innerRadius = joystick->outerRadius - slot->width() * 0.5;
}

void Joystick::setJoystickAlpha(int id, bool outer, double alpha, bool released) {
  auto joystick = get(id);
  if (!joystick) return;
  auto& stored = outer ? (released ? joystick->outerAlphaWhenReleased : joystick->outerAlphaWhenPressed)
                       : (released ? joystick->innerAlphaWhenReleased : joystick->innerAlphaWhenPressed);
  stored = alpha;
  // A released alpha shows at once, even during a hold; a pressed one is only stored, and
  // `setAlphas` applies it at the next press.
  if (released) {
    if (auto& image = outer ? joystick->outerImage : joystick->innerImage) image->alpha = alpha;
  }
}

void Joystick::setJoystickCenter(int id, double x, double y) {
  auto joystick = get(id);
  if (!joystick) return;
  joystick->center->x = x * scale();
  joystick->center->y = y * scale();
  joystick->place(joystick->outerImage, joystick->center->x, joystick->center->y);
  joystick->place(joystick->innerImage, joystick->center->x, joystick->center->y);
}

// Divides out the scale that `setJoystickCenter` multiplied in: 50 at scale 2 is stored as 100 and
// read back as 50. For a joystick shown where pressed, this is the latest press point, not the
// position it was added at.
double Joystick::getJoystickCenter(int id, bool xAxis) {
  auto joystick = get(id);
  if (!joystick) return 0;
  return (xAxis ? joystick->center->x : joystick->center->y) / scale();
}

// Changes the numbers, not the images. The knob's travel in `onMove` is the outer radius less the
// inner one, so 60 and 20 let it move 40.
void Joystick::setJoystickRadius(int id, bool outer, double radius) {
  auto joystick = get(id);
  if (!joystick) return;
  (outer ? joystick->outerRadius : joystick->innerRadius) = radius * scale();
}

double Joystick::getJoystickRadius(int id, bool inner) {
  auto joystick = get(id);
  if (!joystick) return 0;
  return (inner ? joystick->innerRadius : joystick->outerRadius) / scale();
}

double Joystick::getJoystickDisDir(int id, bool distance) {
  auto joystick = get(id);
  if (!joystick) return 0;
  return distance ? joystick->joystickDistance : joystick->joystickDirection;
}

void Joystick::setDefaultDirection(int id, double direction) {
  // Sets the current direction as well, so a reader sees the new default without waiting for a
  // release.
  if (auto joystick = get(id)) joystick->joystickDirection = joystick->joystickDefaultDirection = direction;
}

bool Joystick::isJoystickPressed(int id) {
  auto joystick = get(id);
  return joystick && joystick->isPressed;
}

// A joystick shown where pressed still appears while it is held; `onEnd` hides it again.
void Joystick::alwaysHideRJ(int id) {
  if (auto joystick = get(id)) {
    joystick->hideWhenReleased = true;
    joystick->setImagesVisible(false);
  }
}

void Joystick::setTouchRegionForRJ(int id, double x, double y, double width, double height) {
  auto joystick = get(id);
  if (joystick && joystick->joystickType == s.showWherePressed) joystick->setRegion(x, y, width, height);
}

double Joystick::getTouchRegionPropertyForRJ(int id, int property) {
  auto joystick = get(id);
  if (!joystick || joystick->joystickType != s.showWherePressed) return 0;
  switch (property) {
    case 1: return joystick->boundsX - s.viewOffsetX;
    case 2: return joystick->boundsY - s.viewOffsetY;
    case 3: return joystick->boundsWidth / scale();
    // Any number other than 1, 2 and 3 gives the height.
    default: return joystick->boundsHeight / scale();
  }
}

// The host's stage and root are forgotten too. Until they are set again, `start` adds no listeners
// and new images are not shown.
void Joystick::resetStatics() {
  s = Statics{};
  host = Host{};
}

}  // namespace quorvel::input
