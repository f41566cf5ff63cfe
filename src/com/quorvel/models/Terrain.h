// Terrain: a terrain region, a static solid piece of scene geometry made of
// one or more Box2D shapes, placed by the scene loader or made at run time.
// It has a body but no sprite; its size is the extent of its shapes, and its
// position is its body's centre.
//
// Not the per-scene "Terrain" actor that carries a tile layer's collision
// grid: that one is a plain Actor with a mask (TileLayer::mountGrid).
//
// Depends on: Actor (construction, body, position), the physics wrappers,
// the engine settings. Does not: enter itself into the engine's registries
// (the engine does).
#pragma once

#include <cstdint>
#include <memory>

#include "com/quorvel/models/actor/Actor.h"

namespace quorvel::models {

class Terrain;
using TerrainPtr = std::shared_ptr<Terrain>;

class Terrain : public Actor {
  HELIX_CLASS(Terrain)
 public:
  // The empty instance; `construct` runs the construction steps.
  Terrain() : Actor(Kind::Terrain) {}

  // make_shared and construct in one. `shapes` are in metres relative to
  // the body origin; (x, y) is the body centre in pixels; fillColor is
  // packed RGB, 0 when absent.
  static TerrainPtr create(ActorEngine* engine, double x, double y, const ShapeList& shapes, int32_t groupID,
                           int32_t fillColor = 0);
  void construct(ActorEngine* engine, double x, double y, const ShapeList& shapes, int32_t groupID,
                 int32_t fillColor = 0);

  // ---- Fields, in declaration order, after the actor's -----------------
  bool isCircle = false;
  int32_t fillColor = 0;
  // The first shape given at creation.
  ShapePtr copy;
  double originalWidth = 0;
  double originalHeight = 0;
  double regionWidth = 0;
  double regionHeight = 0;

  int32_t getFillColor() const { return fillColor; }
  // Replaces every fixture by one solid box (a circle for a circular
  // terrain) of width by height pixels in the terrain's own group, keeping
  // the top-left corner where it was. A size the physics library cannot
  // build is traced and changes nothing.
  void setRegionSize(double width, double height);
  void setRegionDiameter(double diameter) { setRegionSize(diameter, diameter); }
  void resetSize() { setRegionSize(originalWidth, originalHeight); }

  // The body centre goes to the middle of the rectangle at (x, y), left-top.
  void setLocation(double x, double y) override;
  // Centres the terrain on the other actor's box.
  void follow(const ActorPtr& actor) override;
  double getWidth() override { return regionWidth; }
  double getHeight() override { return regionHeight; }
};

}  // namespace quorvel::models
