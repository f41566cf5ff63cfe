// The physics world's debug picture: every shape and joint as lines on a
// sprite's vector graphics, in screen pixels (physics units times the draw
// scale). The engine places the sprite over the scene and follows the camera.
//
// Depends on: Box2D's drawing interface, the kit's sprite and graphics.
// Does not: decide when to draw (the engine's step does, when debug drawing
// is on) or move the sprite.
#pragma once

#include <box2d/b2_draw.h>

#include <cstdint>
#include <memory>

#include "runtime/Object.h"

namespace kit {
class Sprite;
}

namespace quorvel::physics {

class B2DebugDraw : public runtime::Object, public b2Draw {
  HELIX_CLASS(B2DebugDraw)
 public:
  B2DebugDraw(std::shared_ptr<kit::Sprite> sprite, double lineThickness, double drawScale, double fillAlpha,
              uint32_t flags);

  std::shared_ptr<kit::Sprite> sprite;
  double lineThickness;
  double drawScale;
  double fillAlpha;

  // Forgets the last picture; each drawing of the world starts from none.
  void clear();

  void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
  void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
  void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
  void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override;
  void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
  void DrawTransform(const b2Transform& xf) override;
  void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

 private:
  void outline(const b2Vec2* vertices, int32 vertexCount, const b2Color& color, bool filled);
};

}  // namespace quorvel::physics
