/*
 * Draws text, shapes, polygons and images in game units on the current kit graphics. An origin in
 * screen pixels is kept in x and y; drawing calls scale their arguments and add it. Shapes and
 * polygons run between startGraphics and endGraphics, which take the camera position out of the
 * origin and put it back, while text and images subtract the camera from their own coordinates.
 * Rendered text lives in a static cache shared by all instances, which visitStringCache ages and
 * resetStatics empties.
 */
#include "com/quorvel/graphics/G.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "com/quorvel/graphics/GLUtil.h"
#include "com/quorvel/settings/Config.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::graphics {

using runtime::Dynamic;

G::G()
    : defaultFont(fonts::makeDefaultFontFace()),
      scaleX(settings::EngineSettings::s.SCALE),
      scaleY(settings::EngineSettings::s.SCALE),
      font(defaultFont) {}

kit::Graphics& G::target() const {
  if (!graphics) runtime::throwNullReference();
  return *graphics;
}

// ---- origin

void G::translate(double dx, double dy) {
  // Moves add up: translate(10, 0) called twice at scale 2 shifts the origin by 40 pixels.
  x += dx * scaleX;
  y += dy * scaleY;
}

void G::translateToScreen() {
  // Besides zeroing the origin, this makes worldAnchored false, so the camera is no longer
  // subtracted.
  drawActor = false;
  actor = nullptr;
  x = y = 0;
}

void G::translateToActor(const runtime::ObjectPtr& newActor) {
  drawActor = true;
  actor = newActor;
  // With a null actor the origin stays as it was, while drawActor remains on.
  if (actor) actorAnchor(*actor, x, y);
}

void G::moveTo(double mx, double my) {
  // With an actor, the origin is taken afresh from its anchor, so repeated calls do not add up: at
  // scale 2 and an anchor x of 100, moveTo(5, 0) gives 110 each time. With drawActor on but no
  // actor the moves accumulate, 10 and then 20 from an origin of 0. In screen mode the position is
  // absolute, 10 both times.
  if (drawActor && actor) {
    actorAnchor(*actor, x, y);
    x += mx * scaleX;
    y += my * scaleY;
  } else if (drawActor) {
    x += mx * scaleX;
    y += my * scaleY;
  } else {
    x = mx * scaleX;
    y = my * scaleY;
  }
}

// The actor's drawing fields are read by name until the actor model
// exists; the engine's drawing pass computes the same anchor for each actor.
void G::actorAnchor(runtime::Object& a, double& ax, double& ay) const {
  // A smoothly moving actor is placed by its centre, so half its size and its current offset are
  // taken off. With drawX 50, cacheWidth 33, an offset of 2 and scaleX 2, ax is (50 - 16 - 2) * 2
  // = 64; the floor keeps the half size whole for odd widths. Other actors use colX and colY
  // directly.
  if (a.getField("smoothMove").toBool()) {
    const Dynamic offset = a.getField("currOffset");
    const double ox = offset.isObject() ? offset.get("x").toFloat() : 0;
    const double oy = offset.isObject() ? offset.get("y").toFloat() : 0;
    ax = (a.getField("drawX").toFloat() - std::floor(a.getField("cacheWidth").toFloat() / 2) - ox) * scaleX;
    ay = (a.getField("drawY").toFloat() - std::floor(a.getField("cacheHeight").toFloat() / 2) - oy) * scaleY;
  } else {
    ax = a.getField("colX").toFloat() * scaleX;
    ay = a.getField("colY").toFloat() * scaleY;
  }
}

// Decides whether the camera is subtracted: yes for an actor outside the HUD, and also when
// drawActor is on without an actor.
bool G::worldAnchored() const { return drawActor && (!actor || !actor->getField("isHUD").toBool()); }

// ---- settings

void G::setFont(const fonts::FontFacePtr& newFont) {
  if (newFont) font = newFont;
}

void G::resetFont() {
  font = defaultFont;
  // SCALE may have changed since the font was made, so its scale is set again here;
  // resetGraphicsSettings puts the font back without this step.
  if (defaultFont) defaultFont->fontScale = settings::EngineSettings::s.SCALE;
}

// Restores only the drawing style; the origin, the scale and the current actor stay as they are.
void G::resetGraphicsSettings() {
  alpha = 1.0;
  strokeSize = 0;
  fillColor = 0;
  strokeColor = 0;
  font = defaultFont;
}

void G::lineStyle() {
  if (strokeSize != 0)
    target().lineStyle(strokeSize, strokeColor, alpha);
  else
    target().lineStyle();
}

void G::startGraphics() {
  // The shift is kept in members so that endGraphics adds back the same amount even if the camera
  // moves in between: with x 300 and cameraX 120, drawing happens at 180 and x returns to 300. The
  // pair must not be nested, because a second start overwrites the first shift and the origin
  // would not come back fully.
  shiftX_ = shiftY_ = 0;
  if (worldAnchored()) {
    shiftX_ = screenMetrics().cameraX;
    shiftY_ = screenMetrics().cameraY;
  }
  x -= shiftX_;
  y -= shiftY_;
  lineStyle();
}

void G::endGraphics() {
  x += shiftX_;
  y += shiftY_;
  // Cleared so that an extra endGraphics leaves the origin alone.
  shiftX_ = shiftY_ = 0;
  target().lineStyle();
}

// ---- text

std::string G::getCacheKey(const std::string& text, const fonts::FontFace& f, double a) const {
  // Each part affects the rendered pixels, so dropping one would return an image made under
  // another setting; a new setting that changes the rendering has to join the key.
  return text + ":" + std::to_string(f.faceID()) + ":" + runtime::floatToString(a) + ":" +
         std::to_string(f.letterSpacing) + ":" + runtime::floatToString(settings::EngineSettings::s.SCALE);
}

void G::drawString(const std::string& text, double sx, double sy) {
  if (!font) resetFont();
  if (!font) return;
  kit::Graphics& g = target();
  double px = sx * scaleX + x, py = sy * scaleY + y;
  if (worldAnchored()) {
    px -= screenMetrics().cameraX;
    py -= screenMetrics().cameraY;
  }
  // The matrix is shared scratch space, so it is reset first. It carries the same offset as the
  // rectangle drawn below, which puts the top left corner of the text image on the corner of that
  // rectangle.
  mtx->identity();
  mtx->translate(px, py);
  const std::string key = getCacheKey(text, *font, alpha);
  kit::BitmapDataPtr img;
  if (auto at = drawnStringCache.find(key); at != drawnStringCache.end()) {
    // Each use renews the lifetime, so text that is redrawn regularly is not rendered again.
    at.value()->lifetime = TemporaryImage::LIFETIME;
    img = at->second->img;
  } else {
    // A font resource whose bitmap font never loaded draws nothing.
    const auto& bitmapFont = font->font;
    if (!bitmapFont) return;
    const int32_t width = bitmapFont->getTextWidth(text, font->letterSpacing, font->fontScale);
    const int32_t height = runtime::truncToInt(bitmapFont->getFontHeight() * font->fontScale);
    if (width < 1 || height < 1) return;
    // Tested before the image is allocated or cached, so text that is too large is measured and
    // traced again on every call.
    const int32_t limit = GLUtil::textureLimit();
    if (width > limit || height > limit) {
      runtime::trace(Dynamic("G.drawString: a text image of " + std::to_string(width) + " x " + std::to_string(height) +
                             " pixels is larger than the texture limit " + std::to_string(limit) + "; not drawn"));
      return;
    }
    img = std::make_shared<kit::BitmapData>(width, height, true, 0);
    bitmapFont->renderToImg(*img, text, 0, alpha, 0, 0, font->letterSpacing, font->fontScale, false);
    drawnStringCache[key] = std::make_shared<TemporaryImage>(TemporaryImage::LIFETIME, img);
  }
  g.beginBitmapFill(img, mtx.get(), false, settings::Config::s.antialias);
  g.drawRect(px, py, img->width(), img->height());
  g.endFill();
}

void G::visitStringCache() {
  // The keys are copied first because the second loop erases entries, which must not happen under
  // a running walk of the map.
  std::vector<std::string> keys;
  keys.reserve(drawnStringCache.size());
  for (const auto& [key, entry] : drawnStringCache) keys.push_back(key);
  for (const auto& key : keys) {
    auto at = drawnStringCache.find(key);
    if (at == drawnStringCache.end()) continue;
    const auto& entry = at->second;
    // The value before the decrement decides: an entry with lifetime 3 survives two visits and is
    // erased on the third, when before is 1.
    const int before = entry->lifetime--;
    // At or below 1 rather than exactly 1: a lifetime a script set to 0 or
    // less must not keep its image for ever.
    if (before <= 1) {
      if (entry->img) entry->img->dispose();
      drawnStringCache.erase(at);
    }
  }
}

void G::resetStatics() {
  for (auto& [key, entry] : drawnStringCache)
    if (entry->img) entry->img->dispose();
  drawnStringCache.clear();
}

// ---- shapes

void G::drawLine(double x1, double y1, double x2, double y2) {
  // Fetched before startGraphics, so that a missing target throws while the origin is still
  // unshifted.
  kit::Graphics& g = target();
  startGraphics();
  g.moveTo(x1 * scaleX + x, y1 * scaleY + y);
  g.lineTo(x2 * scaleX + x, y2 * scaleY + y);
  endGraphics();
}

void G::fillPixel(double px, double py) {
  kit::Graphics& g = target();
  const double scale = settings::EngineSettings::s.SCALE;
  // Size and position are cut to whole pixels and use the global SCALE, not scaleX and scaleY: at
  // SCALE 2, pixel 3 becomes a square of side 2 that starts 6 from the origin.
  const double size = runtime::truncToInt(scale);
  startGraphics();
  // Replaces the stroke that startGraphics has just set, so the pixel gets no outline.
  g.lineStyle();
  g.beginFill(fillColor, alpha);
  g.drawRect(runtime::truncToInt(scale * px) + x, runtime::truncToInt(scale * py) + y, size, size);
  g.endFill();
  endGraphics();
}

void G::drawRect(double rx, double ry, double w, double h) {
  kit::Graphics& g = target();
  startGraphics();
  g.drawRect(rx * scaleX + x, ry * scaleY + y, w * scaleX, h * scaleY);
  endGraphics();
}

void G::fillRect(double rx, double ry, double w, double h) {
  kit::Graphics& g = target();
  startGraphics();
  // The stroke set by startGraphics stays active, so a strokeSize other than 0 outlines the filled
  // shape as well.
  g.beginFill(fillColor, alpha);
  g.drawRect(rx * scaleX + x, ry * scaleY + y, w * scaleX, h * scaleY);
  g.endFill();
  endGraphics();
}

void G::drawRoundRect(double rx, double ry, double w, double h, double arc) {
  kit::Graphics& g = target();
  startGraphics();
  g.drawRoundRect(rx * scaleX + x, ry * scaleY + y, w * scaleX, h * scaleY, arc, arc);
  endGraphics();
}

void G::fillRoundRect(double rx, double ry, double w, double h, double arc) {
  kit::Graphics& g = target();
  startGraphics();
  g.beginFill(fillColor, alpha);
  g.drawRoundRect(rx * scaleX + x, ry * scaleY + y, w * scaleX, h * scaleY, arc, arc);
  g.endFill();
  endGraphics();
}

void G::drawCircle(double cx, double cy, double r) {
  kit::Graphics& g = target();
  startGraphics();
  // The radius uses scaleX alone, so the shape stays round even when the two scales differ.
  g.drawCircle(cx * scaleX + x, cy * scaleY + y, r * scaleX);
  endGraphics();
}

void G::fillCircle(double cx, double cy, double r) {
  kit::Graphics& g = target();
  startGraphics();
  g.beginFill(fillColor, alpha);
  g.drawCircle(cx * scaleX + x, cy * scaleY + y, r * scaleX);
  g.endFill();
  endGraphics();
}

// ---- polygons

void G::beginDrawPolygon() {
  // The camera shift stays in the origin from here until endDrawingPolygon. Other shape methods
  // must not be called in between, since they run their own startGraphics and endGraphics pair and
  // would overwrite the stored shift.
  drawPoly = true;
  startGraphics();
  target().moveTo(x, y);
  pointCounter = 0;
}

void G::beginFillPolygon() {
  // With drawPoly off, the first point added begins the fill and endDrawingPolygon ends it.
  drawPoly = false;
  startGraphics();
  target().moveTo(x, y);
  pointCounter = 0;
}

void G::addPointToPolygon(double px, double py) {
  kit::Graphics& g = target();
  px *= scaleX;
  py *= scaleY;
  if (pointCounter == 0) {
    // The first point is kept scaled but without the origin, which is added when the closing line
    // is drawn.
    firstX = px;
    firstY = py;
    // The fill begins before the pen moves: the kit's graphics start a new
    // path (and forget the pen) when a fill begins.
    if (!drawPoly) g.beginFill(fillColor, alpha);
    g.moveTo(px + x, py + y);
  }
  ++pointCounter;
  g.lineTo(px + x, py + y);
}

void G::endDrawingPolygon() {
  kit::Graphics& g = target();
  // With fewer than two points there is nothing to close, but the fill and the camera shift must
  // still be ended below.
  if (pointCounter >= 2) g.lineTo(firstX + x, firstY + y);
  if (!drawPoly) g.endFill();
  endGraphics();
}

// ---- images

void G::drawImage(const kit::BitmapDataPtr& image, double ix, double iy, double angle) {
  kit::Graphics& g = target();
  // An image with no pixels to show (none, disposed, or of zero size) draws
  // nothing: a fill of it would be undefined.
  if (!image || image->width() < 1 || image->height() < 1) return;
  point->setTo(ix * scaleX + x, iy * scaleY + y);
  if (worldAnchored()) point->setTo(point->x - screenMetrics().cameraX, point->y - screenMetrics().cameraY);
  mtx->identity();
  // Turning before moving makes the image pivot on its own top left corner; the other order would
  // swing it around the origin of the graphics.
  mtx->rotate(angle);
  mtx->translate(point->x, point->y);
  const int w = image->width(), h = image->height();
  kit::BitmapDataPtr shown = image;
  if (alpha != 1) {
    // The mask is a uniform image whose top byte is the opacity: alpha 0.5 gives 127, or
    // 0x7F000000. Scripts can set alpha outside 0 to 1, so the clamp keeps the value within one
    // byte.
    const uint32_t maskAlpha = static_cast<uint32_t>(std::clamp(runtime::truncToInt(alpha * 255), 0, 255)) << 24;
    const kit::BitmapData mask(w, h, true, maskAlpha);
    // The faded pixels go into a new image, so the caller's image keeps its own opacity.
    auto faded = std::make_shared<kit::BitmapData>(w, h, true, 0);
    faded->copyPixels(*image, image->rect(), kit::Point(0, 0), &mask, kit::Point(0, 0), true);
    shown = faded;
  }
  if (angle == 0) {
    g.beginBitmapFill(shown, mtx.get(), true, false);
    g.drawRect(point->x, point->y, w, h);
    g.endFill();
    return;
  }
  // Turned: a copy with a one-pixel transparent border keeps the smoothed
  // edge inside the fill; the filled region is the turned bordered image.
  auto bordered = std::make_shared<kit::BitmapData>(w + 2, h + 2, true, 0);
  bordered->copyPixels(*shown, shown->rect(), kit::Point(1, 1));
  g.beginBitmapFill(bordered, mtx.get(), false, settings::Config::s.antialias);
  const double corners[4][2] = {{0, 0}, {double(w + 2), 0}, {double(w + 2), double(h + 2)}, {0, double(h + 2)}};
  double cx = 0, cy = 0;
  mtx->apply(corners[0][0], corners[0][1], cx, cy);
  g.moveTo(cx, cy);
  // Running to 4 brings i % 4 back to corner 0 and closes the outline. The corners pass through
  // the same matrix as the fill, so the region and the picture turn together.
  for (int i = 1; i <= 4; ++i) {
    mtx->apply(corners[i % 4][0], corners[i % 4][1], cx, cy);
    g.lineTo(cx, cy);
  }
  g.endFill();
}

int32_t G::toARGB(int32_t rgb, int32_t a) {
  // Unsigned arithmetic keeps the shift defined for values of 128 and more: rgb 0x112233 with a
  // 255 gives 0xFF112233. The two are added, so the top byte of rgb has to be clear.
  return static_cast<int32_t>(static_cast<uint32_t>(rgb) + (static_cast<uint32_t>(a) << 24));
}

HELIX_DEFINE_CLASS(TemporaryImage, "com.quorvel.graphics._G.TemporaryImage", runtime::Object) {
  // A cached text is drawn from its image untested.
  c.constructor<int, kit::BitmapDataPtr>()
      .field("lifetime", &TemporaryImage::lifetime)
      .nonNullField("img", &TemporaryImage::img);
}

namespace {
double num(runtime::Args a, size_t i, double fallback = 0) {
  // A script argument that is missing or null becomes the fallback, so trailing coordinates may be
  // left out.
  return i < a.size() && !a[i].isNull() ? a[i].toFloat() : fallback;
}
}  // namespace

HELIX_DEFINE_CLASS(G, "com.quorvel.graphics.G", runtime::Object) {
  // The default font and the scratch geometry are used untested: writing
  // null to them is refused. A null font falls back to the default one, a
  // null actor is the screen, and drawing without graphics is a text error.
  c.constructor<>()
      .nonNullField("defaultFont", &G::defaultFont)
      .field("graphics", &G::graphics)
      .field("x", &G::x)
      .field("y", &G::y)
      .field("scaleX", &G::scaleX)
      .field("scaleY", &G::scaleY)
      .field("alpha", &G::alpha)
      .field("strokeSize", &G::strokeSize)
      .field("fillColor", &G::fillColor)
      .field("strokeColor", &G::strokeColor)
      .field("font", &G::font)
      .nonNullField("mtx", &G::mtx)
      .nonNullField("rect", &G::rect)
      .nonNullField("rect2", &G::rect2)
      .nonNullField("point", &G::point)
      .nonNullField("point2", &G::point2)
      .field("drawPoly", &G::drawPoly)
      .field("pointCounter", &G::pointCounter)
      .field("firstX", &G::firstX)
      .field("firstY", &G::firstY)
      .field("drawActor", &G::drawActor)
      .field("actor", &G::actor)
      .staticProperty("drawnStringCache",
                      [] {
                        // The map is new on each read, so adding or removing keys leaves the cache
                        // alone, but its entries are the cached objects themselves and a lifetime
                        // written there counts.
                        auto map = Dynamic::stringMap();
                        for (const auto& [key, entry] : G::drawnStringCache) map.asStringMap().items[key] = entry;
                        return map;
                      })
      .method("translate", &G::translate)
      .method("translateToScreen", &G::translateToScreen)
      .method("translateToActor", &G::translateToActor)
      .method("moveTo", &G::moveTo)
      .method("setFont", &G::setFont)
      .method("resetFont", &G::resetFont)
      .method("resetGraphicsSettings", &G::resetGraphicsSettings)
      .method("startGraphics", &G::startGraphics)
      .method("endGraphics", &G::endGraphics)
      .method("drawString", &G::drawString)
      .rawMethod("getCacheKey",
                 [](G& g, runtime::Args a) -> Dynamic {
                   auto f = a.size() > 1 ? a[1].as<fonts::FontFace>() : nullptr;
                   if (!f) runtime::throwNullReference();
                   return g.getCacheKey(a.empty() ? std::string() : runtime::Convert<std::string>::from(a[0]), *f,
                                        num(a, 2));
                 })
      .method("drawLine", &G::drawLine)
      .method("fillPixel", &G::fillPixel)
      .method("drawRect", &G::drawRect)
      .method("fillRect", &G::fillRect)
      .method("drawRoundRect", &G::drawRoundRect)
      .method("fillRoundRect", &G::fillRoundRect)
      .method("drawCircle", &G::drawCircle)
      .method("fillCircle", &G::fillCircle)
      .method("beginDrawPolygon", &G::beginDrawPolygon)
      .method("beginFillPolygon", &G::beginFillPolygon)
      .method("addPointToPolygon", &G::addPointToPolygon)
      .method("endDrawingPolygon", &G::endDrawingPolygon)
      .rawMethod("drawImage",
                 [](G& g, runtime::Args a) -> Dynamic {
                   // A missing image is passed on as null, which drawImage skips; the graphics
                   // must be set even then, because drawImage fetches its target first.
                   g.drawImage(a.empty() ? nullptr : a[0].as<kit::BitmapData>(), num(a, 1), num(a, 2), num(a, 3));
                   return Dynamic();
                 })
      .staticMethod("toARGB", &G::toARGB)
      .staticMethod("visitStringCache", &G::visitStringCache);
}

}  // namespace quorvel::graphics
