/*
 * Draws the physics library's debug shapes onto a sprite's vector graphics. The library calls the
 * Draw methods with positions in physics units, and each position is multiplied by drawScale on
 * its way to the canvas. Drawing only adds to the canvas, so clear() has to be called between
 * frames or old shapes stay. Scripts can replace the sprite and the style values at any time, and
 * without a sprite nothing is drawn.
 */
#include "com/quorvel/physics/B2DebugDraw.h"

#include <algorithm>
#include <cmath>

#include "kit/display/Bitmap.h"
#include "kit/display/Graphics.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::physics {

namespace {

// Packs a colour as 0xRRGGBB. Clamping keeps a channel from spilling into its neighbour: (1, 0.5,
// 0) gives 255, 128 and 0, so 0xff8000.
int32_t rgb(const b2Color& c) {
  auto channel = [](float v) { return int32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

constexpr int32_t AXIS_X_COLOR = 0xff0000;
constexpr int32_t AXIS_Y_COLOR = 0x00ff00;
// A transform's axes are drawn this long, in physics units.
constexpr float AXIS_LENGTH = 0.4f;

}  // namespace

B2DebugDraw::B2DebugDraw(std::shared_ptr<kit::Sprite> canvas, double thickness, double scale, double alpha,
                         uint32_t drawFlags)
    : sprite(std::move(canvas)), lineThickness(thickness), drawScale(scale), fillAlpha(alpha) {
  // The flags are kept by the library's base class, which the world consults to choose what to
  // draw.
  SetFlags(drawFlags);
}

void B2DebugDraw::clear() {
  if (sprite) sprite->graphics->clear();
}

// Shared by both polygon callbacks. The outline is opaque; fillAlpha affects the inside only.
void B2DebugDraw::outline(const b2Vec2* vertices, int32 vertexCount, const b2Color& color, bool filled) {
  if (!sprite || vertexCount <= 0) return;
  kit::Graphics& g = *sprite->graphics;
  g.lineStyle(lineThickness, rgb(color), 1);
  if (filled) g.beginFill(rgb(color), fillAlpha);
  g.moveTo(vertices[0].x * drawScale, vertices[0].y * drawScale);
  for (int32 i = 1; i < vertexCount; ++i) g.lineTo(vertices[i].x * drawScale, vertices[i].y * drawScale);
  // The vertex list does not repeat its first point, so the shape is closed here: a triangle takes
  // one move and three lines.
  g.lineTo(vertices[0].x * drawScale, vertices[0].y * drawScale);
  if (filled) g.endFill();
}

void B2DebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
  outline(vertices, vertexCount, color, false);
}

void B2DebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
  outline(vertices, vertexCount, color, true);
}

void B2DebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
  if (!sprite) return;
  kit::Graphics& g = *sprite->graphics;
  g.lineStyle(lineThickness, rgb(color), 1);
  g.drawCircle(center.x * drawScale, center.y * drawScale, radius * drawScale);
}

void B2DebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) {
  if (!sprite) return;
  kit::Graphics& g = *sprite->graphics;
  g.lineStyle(lineThickness, rgb(color), 1);
  g.beginFill(rgb(color), fillAlpha);
  g.drawCircle(center.x * drawScale, center.y * drawScale, radius * drawScale);
  g.endFill();
  // The radius along the axis shows how the body is turned.
  g.moveTo(center.x * drawScale, center.y * drawScale);
  // The axis is a unit vector, so the line ends on the circle. With centre (2, 1), radius 0.5,
  // axis (0, 1) and scale 10, it runs from (20, 10) to (20, 15).
  g.lineTo((center.x + axis.x * radius) * drawScale, (center.y + axis.y * radius) * drawScale);
}

void B2DebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
  if (!sprite) return;
  kit::Graphics& g = *sprite->graphics;
  g.lineStyle(lineThickness, rgb(color), 1);
  g.moveTo(p1.x * drawScale, p1.y * drawScale);
  g.lineTo(p2.x * drawScale, p2.y * drawScale);
}

void B2DebugDraw::DrawTransform(const b2Transform& xf) {
  if (!sprite) return;
  kit::Graphics& g = *sprite->graphics;
  // The ends are found in physics units and scaled afterwards, so the axes grow with the drawing:
  // at scale 10 each is 4 canvas units long.
  const b2Vec2 x = xf.p + AXIS_LENGTH * xf.q.GetXAxis(), y = xf.p + AXIS_LENGTH * xf.q.GetYAxis();
  g.lineStyle(lineThickness, AXIS_X_COLOR, 1);
  g.moveTo(xf.p.x * drawScale, xf.p.y * drawScale);
  g.lineTo(x.x * drawScale, x.y * drawScale);
  g.lineStyle(lineThickness, AXIS_Y_COLOR, 1);
  g.moveTo(xf.p.x * drawScale, xf.p.y * drawScale);
  g.lineTo(y.x * drawScale, y.y * drawScale);
}

void B2DebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color) {
  if (!sprite) return;
  kit::Graphics& g = *sprite->graphics;
  g.lineStyle(0, rgb(color), 1);
  g.beginFill(rgb(color), 1);
  // The size is a diameter in canvas units and is not scaled: size 4 gives radius 2 at any
  // drawScale, so points stay visible when the scale is small.
  g.drawCircle(p.x * drawScale, p.y * drawScale, size * 0.5);
  g.endFill();
}

HELIX_DEFINE_CLASS(B2DebugDraw, "com.quorvel.physics.B2DebugDraw", runtime::Object) {
  c.field("sprite", &B2DebugDraw::sprite)
      .field("lineThickness", &B2DebugDraw::lineThickness)
      .field("drawScale", &B2DebugDraw::drawScale)
      .field("fillAlpha", &B2DebugDraw::fillAlpha)
      .method("clear", &B2DebugDraw::clear);
}

}  // namespace quorvel::physics
