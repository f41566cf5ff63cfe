/*
 * Implements the engine's shared helpers and registers them, with the block of shared values `s`,
 * under names that scripts can reach. The functions that move objects read and write `x` and `y`
 * by name, so they accept different kinds of object. anchorTo and stepTowards do their vector work
 * in the scratch `s.point`, overwriting whatever it held. timeFlag and set_time share the mark
 * `_time`, and resetStatics puts the whole block back to its defaults. The saved-data names are
 * bound straight to the functions in `saved`.
 */
#include "com/quorvel/utils/Utils.h"

#include <algorithm>
#include <cmath>

#include "com/quorvel/utils/SavedData.h"
#include "kit/Lib.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::utils {

using runtime::Dynamic;

// The class table below binds addresses inside this object, so it must stay in place: a reset
// assigns over it instead of making another.
UtilsStatics Utils::s;
double Utils::time = 0;

namespace {

// Each byte is converted to its own Dynamic, so the array is a copy and changes made to it do not
// reach the source bytes.
Dynamic bytesArray(const std::vector<uint8_t>& bytes) {
  std::vector<Dynamic> items(bytes.begin(), bytes.end());
  return Dynamic::array(std::move(items));
}

}  // namespace

// Plain storage is bound by address with staticField; staticProperty is for names that need code
// on access. DEG and RAD are given a getter only. The unary plus before the byte-reading lambdas
// turns them into plain function pointers, the same form as the other methods bound here.
HELIX_DEFINE_CLASS(Utils, "com.quorvel.utils.Utils", runtime::Object) {
  c.staticField("point", &Utils::s.point)
      .staticField("point2", &Utils::s.point2)
      .staticField("zero", &Utils::s.zero)
      .staticField("camera", &Utils::s.camera)
      .staticField("rect", &Utils::s.rect)
      .staticField("matrix", &Utils::s.matrix)
      .staticField("sprite", &Utils::s.sprite)
      .staticField("_bitmap", &Utils::s._bitmap)
      .staticField("_time", &Utils::s._time)
      .staticField("rate", &Utils::s.rate)
      .staticField("elapsed", &Utils::s.elapsed)
      .staticField("width", &Utils::s.width)
      .staticField("height", &Utils::s.height)
      .staticField("_updateTime", &Utils::s._updateTime)
      .staticField("_renderTime", &Utils::s._renderTime)
      .staticField("_gameTime", &Utils::s._gameTime)
      .staticField("_flashTime", &Utils::s._flashTime)
      .staticField("_seed", &Utils::s._seed)
      .staticField("_getSeed", &Utils::s._getSeed)
      .staticField("bounds", &Utils::s.bounds)
      .staticField("stage", &Utils::s.stage)
      // Written through set_time, which stores the value in `_time`.
      .staticProperty(
          "time", [] { return Utils::time; }, [](const Dynamic& v) { Utils::set_time(v.toFloat()); })
      .staticProperty("DEG", [] { return Utils::DEG; })
      .staticProperty("RAD", [] { return Utils::RAD; })
      .staticProperty("cloner", [] { return saved::clonerObject(); })
      .staticProperty(
          "volume", [] { return Utils::get_volume(); }, [](const Dynamic& v) { Utils::set_volume(v.toFloat()); })
      .staticProperty(
          "pan", [] { return Utils::get_pan(); }, [](const Dynamic& v) { Utils::set_pan(v.toFloat()); })
      .staticField("_volume", &Utils::s._volume)
      .staticField("_pan", &Utils::s._pan)
      // The setters write into it unchecked: it is never null.
      .staticProperty(
          "_soundTransform", [] { return Dynamic(Utils::s._soundTransform); },
          [](const Dynamic& v) {
            // The conversion goes into a local first, so a null value raises the error while the
            // current transform is still in place.
            auto transform = runtime::Convert<kit::SoundTransformPtr>::from(v);
            if (!transform) runtime::throwText("Field _soundTransform of com.quorvel.utils.Utils cannot be null");
            Utils::s._soundTransform = std::move(transform);
          })
      .staticMethod("clamp", &Utils::clamp)
      .staticMethod("approach", &Utils::approach)
      .staticMethod("lerp", &Utils::lerp)
      .staticMethod("scale", &Utils::scale)
      .staticMethod("scaleClamp", &Utils::scaleClamp)
      .staticMethod("sign", &Utils::sign)
      .staticMethod("toBoolean", &Utils::toBoolean)
      .staticMethod("angle", &Utils::angle)
      .staticMethod("distance", &Utils::distance)
      .staticMethod("distanceSquared", &Utils::distanceSquared)
      .staticMethod("distanceRects", &Utils::distanceRects)
      .staticMethod("distanceRectPoint", &Utils::distanceRectPoint)
      .staticMethod("angleXY", &Utils::angleXY)
      .staticMethod("anchorTo", &Utils::anchorTo)
      .staticMethod("stepTowards", &Utils::stepTowards)
      .staticMethod("rotateAround", &Utils::rotateAround)
      .staticMethod("clampInRect", &Utils::clampInRect)
      .staticMethod("setCamera", &Utils::setCamera)
      .staticMethod("resetCamera", &Utils::resetCamera)
      .staticMethod("getColorRGB", &Utils::getColorRGB)
      .staticMethod("getRed", &Utils::getRed)
      .staticMethod("getGreen", &Utils::getGreen)
      .staticMethod("getBlue", &Utils::getBlue)
      .staticMethod("convertColor", &Utils::convertColor)
      .staticMethod("colorLerp", &Utils::colorLerp)
      .staticMethod("indexOf", &Utils::indexOf)
      .staticMethod("contains", &Utils::contains)
      .staticMethod("removeValueFromArray", &Utils::removeValueFromArray)
      .staticMethod("clear", &Utils::clear)
      .staticMethod("next", &Utils::next)
      .staticMethod("prev", &Utils::prev)
      .staticMethod("swap", &Utils::swap)
      .staticMethod("frames", &Utils::frames)
      .staticMethod("mapCount", &Utils::mapCount)
      .staticMethod("mapContainsValue", &Utils::mapContainsValue)
      .staticMethod("mapToList", &Utils::mapToList)
      .staticMethod("timeFlag", &Utils::timeFlag)
      .staticMethod("set_time", &Utils::set_time)
      .staticMethod("getConfigText", &Utils::getConfigText)
      .staticMethod("loadText", &Utils::loadText)
      // Bytes travel by name as arrays of integers 0 to 255.
      .staticMethod(
          "getConfigBytes", +[](const std::string& path) { return bytesArray(Utils::getConfigBytes(path)); })
      .staticMethod(
          "loadBytes", +[](const std::string& path) { return bytesArray(Utils::loadBytes(path)); })
      .staticMethod("loadBitmapData", &Utils::loadBitmapData)
      .staticMethod("getConfigBitmap", &Utils::getConfigBitmap)
      .staticMethod("saveImage", &Utils::saveImage)
      .staticMethod("getAnchorPoint", &Utils::getAnchorPoint)
      .staticMethod("removeAllChildren", &Utils::removeAllChildren)
      .staticMethod("removeAllTiles", &Utils::removeAllTiles)
      .staticMethod("applyToAllChildren", &Utils::applyToAllChildren)
      .staticMethod("demouse", &Utils::demouse)
      .staticMethod("get_volume", &Utils::get_volume)
      .staticMethod("set_volume", &Utils::set_volume)
      .staticMethod("get_pan", &Utils::get_pan)
      .staticMethod("set_pan", &Utils::set_pan)
      .staticMethod("resetStatics", &Utils::resetStatics)
      .staticMethod("saveToSharedObject", &saved::saveToSharedObject)
      .staticMethod("loadFromSharedObject", &saved::loadFromSharedObject)
      .staticMethod("flushSharedObject", &saved::flushSharedObject)
      .staticMethod("saveMap", &saved::saveMap)
      .staticMethod("loadMap", &saved::loadMap)
      .staticMethod("copyMap", &saved::copyMap)
      .staticMethod("clone", &saved::clone)
      .staticMethod("convertLegacySharedObject", &saved::convertLegacySharedObject);
}

// ---- arithmetic

double Utils::clamp(double value, double b1, double b2) {
  // The bounds may come in either order: clamp(12, 0, 10) and clamp(12, 10, 0) both give 10. Equal
  // bounds take the second branch and give that bound. clampInRect and scaleClamp rely on this.
  if (b2 > b1) {
    if (value >= b2) value = b2;
    if (value <= b1) value = b1;
  } else {
    if (value >= b1) value = b1;
    if (value <= b2) value = b2;
  }
  return value;
}

// Moves by `amount` without passing the target: approach(8, 10, 5) gives 10, not 13, and
// approach(8, 2, 5) gives 3. The amount is a size, not a direction; the side of the target decides
// the sign.
double Utils::approach(double value, double target, double amount) {
  if (target > value) return value + amount >= target ? target : value + amount;
  return value - amount <= target ? target : value - amount;
}

// `t` is not limited to 0..1: lerp(0, 10, 2) gives 20.
double Utils::lerp(double a, double b, double t) { return a + (b - a) * t; }

// Maps a value linearly from one range to the other without limiting it: scale(15, 0, 10, 0, 100)
// gives 150. `min` and `max` must differ, since their difference is the divisor.
double Utils::scale(double value, double min, double max, double min2, double max2) {
  return (value - min) / (max - min) * (max2 - min2) + min2;
}

// The output range may run downwards: scaleClamp(15, 0, 10, 100, 0) scales to -50, and clamp,
// which takes bounds in either order, brings it to 0.
double Utils::scaleClamp(double value, double min, double max, double min2, double max2) {
  return clamp(scale(value, min, max, min2, max2), min2, max2);
}

int Utils::sign(double value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

bool Utils::toBoolean(const Dynamic& value) { return runtime::toBoolean(value); }

// ---- angles and distances

double Utils::angle(double x1, double y1, double x2, double y2) {
  // atan2 gives -180 to 180 degrees, so negative results are shifted up a full turn: from (0, 0)
  // to (0, -1) is -90, returned as 270.
  double a = std::atan2(y2 - y1, x2 - x1) * DEG;
  return a < 0 ? a + 360 : a;
}

double Utils::distance(double x1, double y1, double x2, double y2) {
  return std::sqrt(distanceSquared(x1, y1, x2, y2));
}

// Leaves out the square root, so a result must be compared with a squared limit: for a range of 5,
// compare with 25.
double Utils::distanceSquared(double x1, double y1, double x2, double y2) {
  return (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
}

double Utils::distanceRects(double x1, double y1, double w1, double h1, double x2, double y2, double w2, double h2) {
  // The comparisons are strict, so rectangles that only touch do not count as overlapping here;
  // their gap then works out as 0 anyway.
  const bool horizontal = x1 < x2 + w2 && x2 < x1 + w1;
  const bool vertical = y1 < y2 + h2 && y2 < y1 + h1;
  if (horizontal && vertical) return 0;
  // A gap is negative on an axis where the rectangles overlap, so each is used only when its own
  // axis is apart. When both are apart, the corners decide: gaps of 3 and 4 give 5.
  const double dy = y1 <= y2 ? y2 - (y1 + h1) : y1 - (y2 + h2);
  const double dx = x1 <= x2 ? x2 - (x1 + w1) : x1 - (x2 + w2);
  if (horizontal) return dy;
  if (vertical) return dx;
  return std::sqrt(dx * dx + dy * dy);
}

double Utils::distanceRectPoint(double px, double py, double rx, double ry, double rw, double rh) {
  const double right = rx + rw, bottom = ry + rh;
  // Edges count as inside. A point level with the rectangle on one axis is measured straight to
  // the nearer side.
  if (px >= rx && px <= right) {
    if (py >= ry && py <= bottom) return 0;
    return py > bottom ? py - bottom : ry - py;
  }
  if (py >= ry && py <= bottom) return px < rx ? rx - px : px - right;
  // Past the far side the difference is negative, which does no harm because it is squared below.
  const double dx = px < rx ? rx - px : right - px;
  const double dy = py < ry ? ry - py : bottom - py;
  return std::sqrt(dx * dx + dy * dy);
}

// ---- moving objects

namespace {
double getX(const Dynamic& o) { return o.get("x").toFloat(); }
double getY(const Dynamic& o) { return o.get("y").toFloat(); }
void setXY(const Dynamic& o, double x, double y) {
  o.set("x", x);
  o.set("y", y);
}
// Scales `p` to `length` (a zero vector stays zero).
void normalize(kit::Point& p, double length) {
  const double current = p.length();
  // A zero vector has no direction, and dividing by its length would turn both parts into NaN.
  if (current == 0) return;
  p.x *= length / current;
  p.y *= length / current;
}
}  // namespace

void Utils::angleXY(const Dynamic& object, double degrees, double length, double x, double y) {
  const double r = degrees * RAD;
  setXY(object, std::cos(r) * length + x, std::sin(r) * length + y);
}

// Works like a leash: an object within `distance` of the anchor keeps its place, and one farther
// out is pulled in along the same line. With the anchor at (0, 0) and distance 4, an object at
// (10, 0) moves to (4, 0).
void Utils::anchorTo(const Dynamic& object, const Dynamic& anchor, double distance) {
  const double ax = getX(anchor), ay = getY(anchor);
  s.point->setTo(getX(object) - ax, getY(object) - ay);
  if (s.point->length() > distance) normalize(*s.point, distance);
  setXY(object, ax + s.point->x, ay + s.point->y);
}

void Utils::stepTowards(const Dynamic& object, double x, double y, double distance) {
  const double ox = getX(object), oy = getY(object);
  s.point->setTo(x - ox, y - oy);
  // A step that would reach or pass the target lands on it exactly, so repeated calls settle there
  // instead of swinging around it.
  if (distance >= s.point->length()) {
    setXY(object, x, y);
    return;
  }
  normalize(*s.point, distance);
  setXY(object, ox + s.point->x, oy + s.point->y);
}

// The distance to the anchor is kept and only the angle changes. When `relative` is set, `degrees`
// is added to the current angle; otherwise it is the final angle. An object at (0, 10) around (0,
// 0) stands at 90, so a relative 90 takes it to 180, about (-10, 0).
void Utils::rotateAround(const Dynamic& object, const Dynamic& anchor, double degrees, bool relative) {
  const double ox = getX(object), oy = getY(object), ax = getX(anchor), ay = getY(anchor);
  if (relative) {
    double current = std::atan2(oy - ay, ox - ax) * DEG;
    if (current < 0) current += 360;
    degrees += current;
  }
  const double d = std::sqrt((ox - ax) * (ox - ax) + (oy - ay) * (oy - ay));
  const double r = degrees * RAD;
  setXY(object, ax + std::cos(r) * d, ay + std::sin(r) * d);
}

// A margin over half the size makes the bounds cross, which clamp accepts: x 0, width 10 and
// margin 6 give bounds 6 and 4, so the object is held between 4 and 6.
void Utils::clampInRect(const Dynamic& object, double x, double y, double w, double h, double margin) {
  setXY(object, clamp(getX(object), x + margin, x + w - margin), clamp(getY(object), y + margin, y + h - margin));
}

void Utils::setCamera(double x, double y) { s.camera->setTo(x, y); }
void Utils::resetCamera() { s.camera->setTo(0, 0); }

// ---- colours

int32_t Utils::getColorRGB(int32_t r, int32_t g, int32_t b) {
  // No masking: parts outside 0..255 spill into their neighbours, as packed
  // integers do.
  return static_cast<int32_t>((static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
                              static_cast<uint32_t>(b));
}

// Adds 2^24 to a negative colour, so -1 becomes 16777215, or 0xFFFFFF. Colours that are not
// negative pass unchanged.
int32_t Utils::convertColor(int32_t color) {
  return color < 0 ? static_cast<int32_t>(int64_t(color) + 16777216) : color;
}

int32_t Utils::colorLerp(int32_t from, int32_t to, const Dynamic& t) {
  if (t.isNull()) return to;
  const double f = t.toFloat();
  // At or beyond either end the exact colour is returned, so the blend below only sees fractions
  // between 0 and 1.
  if (f <= 0) return from;
  if (f >= 1) return to;
  uint32_t result = 0;
  // Each of the four bytes, the top one included, is blended alone so that no channel carries into
  // the next: 0 to 200 at 0.5 gives 100.
  for (int shift : {24, 16, 8, 0}) {
    const int a = (from >> shift) & 255, b = (to >> shift) & 255;
    const int channel = a + runtime::truncToInt((b - a) * f);
    result |= static_cast<uint32_t>(channel & 255) << shift;
  }
  return static_cast<int32_t>(result);
}

// ---- lists and maps

int Utils::indexOf(const Dynamic& list, const Dynamic& value) { return runtime::indexOf(list.asArray().items, value); }

bool Utils::contains(const Dynamic& list, const Dynamic& value) {
  // A null list simply contains nothing, so callers need not test for it first.
  if (list.isNull()) return false;
  const auto& items = list.asArray().items;
  for (size_t i = items.size(); i-- > 0;)
    if (items[i] == value) return true;
  return false;
}

void Utils::removeValueFromArray(const Dynamic& list, const Dynamic& value) {
  auto& items = list.asArray().items;
  // Every equal entry goes, not just the first. Walking backwards means an erase shifts only
  // entries already visited, so none is skipped.
  for (size_t i = items.size(); i-- > 0;)
    if (items[i] == value) items.erase(items.begin() + i);
}

void Utils::clear(const Dynamic& list) { list.asArray().items.clear(); }

Dynamic Utils::next(const Dynamic& current, const Dynamic& options, bool loop) {
  const auto& items = options.asArray().items;
  const int n = static_cast<int>(items.size());
  // This must come before the index arithmetic, where an empty list would mean a remainder by
  // zero.
  if (n == 0) return Dynamic();
  const int i = runtime::indexOf(items, current);
  // With three options, the last index 2 wraps to 3 % 3 = 0 when looping; otherwise it stays at 2.
  return loop ? items[(i + 1) % n] : items[std::min(i + 1, n - 1)];
}

Dynamic Utils::prev(const Dynamic& current, const Dynamic& options, bool loop) {
  const auto& items = options.asArray().items;
  const int n = static_cast<int>(items.size());
  if (n == 0) return Dynamic();
  const int i = runtime::indexOf(items, current);
  // A C++ remainder keeps the sign of its left side, so `n` is added back: from index 0 of three,
  // -1 % 3 is -1, then 2, the last option. Without looping, index 0 stays put.
  return loop ? items[((i - 1) % n + n) % n] : items[std::max(i - 1, 0)];
}

// Toggles between two values; a current value equal to neither gives `a`.
Dynamic Utils::swap(const Dynamic& current, const Dynamic& a, const Dynamic& b) { return current == a ? b : a; }

// Lists the frames from `from` to `to`, counting down when `from` is larger. Both ends are
// included if the step lands on them: frames(1, 7, 1) gives 1, 3, 5, 7, but frames(0, 5, 1) gives
// 0, 2, 4. Equal ends give one frame.
Dynamic Utils::frames(int from, int to, int skip) {
  auto list = Dynamic::array();
  auto& items = list.asArray().items;
  // 64-bit counting lets the loop step past the largest or smallest int and stop, where a 32-bit
  // counter would overflow.
  const int64_t step = int64_t(std::max(skip, 0)) + 1;
  if (from < to) {
    for (int64_t v = from; v <= to; v += step) items.push_back(static_cast<int32_t>(v));
  } else {
    for (int64_t v = from; v >= to; v -= step) items.push_back(static_cast<int32_t>(v));
  }
  return list;
}

int Utils::mapCount(const Dynamic& map) { return static_cast<int>(map.asStringMap().items.size()); }

bool Utils::mapContainsValue(const Dynamic& map, const Dynamic& value) {
  for (const auto& [key, v] : map.asStringMap().items)
    if (v == value) return true;
  return false;
}

Dynamic Utils::mapToList(const Dynamic& map, const Dynamic& kind) {
  auto list = Dynamic::array();
  // Only the exact string "keys" selects the keys; any other kind, null included, gives the
  // values.
  const bool keys = kind.isString() && kind.asString() == "keys";
  for (const auto& [key, v] : map.asStringMap().items) list.asArray().items.push_back(keys ? Dynamic(key) : v);
  return list;
}

// ---- time

double Utils::timeFlag() {
  // The 64-bit count, so that two marks on either side of the 32-bit
  // timer's wrap are the true time apart.
  const double now = static_cast<double>(kit::Lib::getTimer64()) / 1000.0;
  // The span is taken before the mark moves, so successive calls measure adjoining stretches.
  // After a reset the mark is 0, so the next call gives the timer's whole count in seconds.
  const double result = now - s._time;
  s._time = now;
  return result;
}

// Moves the mark that the next timeFlag measures from.
double Utils::set_time(double value) {
  s._time = value;
  return value;
}

// Assigns a freshly built block, so the scratch objects and the sound transform are new ones; a
// pointer taken before the reset still refers to the old object and no longer follows `s`.
void Utils::resetStatics() { s = {}; }

}  // namespace quorvel::utils
