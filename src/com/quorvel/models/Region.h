// Region: an invisible actor that marks an area of the scene and tells its
// listeners which actors came in and went out.
//
// With physics a region is a sleeping, gravity-free body of sensor
// fixtures: the contact listener calls addActor when an actor starts
// touching it and removeActor when the last contact ends. Without physics
// it is a plain box: simple movement adds the actors that walk into it and
// the region's own update drops those whose boxes no longer overlap it.
// Membership changes at once; the enter and exit listeners hear of it in
// the region's next update, one event per queued actor, newest first.
//
// Depends on: Actor, the engine seam (getActor), the physics wrappers, the
// masks, the pointer and screen its engine seam
// hands over. Does not: run any of the actor's own
// step (no collisions, no position sync, no when-updated listeners).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "com/quorvel/models/actor/Actor.h"
#include "kit/geom/Point.h"

namespace quorvel::models {

class Region;
using RegionPtr = std::shared_ptr<Region>;

class Region : public Actor {
  HELIX_CLASS(Region)
 public:
  // The empty instance: no construction step runs.
  Region();

  // make_shared and construct in one. With physics the shapes (physics
  // units, relative to the body) give the form and the bounds only keep
  // their place in simpleBounds; without physics only the bounds' width
  // and height are used.
  static RegionPtr create(ActorEngine* engine, double x, double y, const ShapeList& shapes,
                          const std::shared_ptr<kit::Rectangle>& bounds);
  void constructRegion(ActorEngine* engine, double x, double y, const ShapeList& shapes,
                       const std::shared_ptr<kit::Rectangle>& bounds);

  // ---- Fields, in declaration order, after those of Actor ---------------
  bool isCircle = false;
  // Actor ID to actor ID, an int map scripts can read.
  runtime::Dynamic containedActors;
  ShapePtr copy;
  std::shared_ptr<kit::Rectangle> simpleBounds;
  double regionWidth = 0;
  double regionHeight = 0;
  double originalWidth = 0;
  double originalHeight = 0;
  runtime::Dynamic whenActorEntersListeners;
  runtime::Dynamic whenActorExitsListeners;
  std::vector<ActorPtr> justAdded;
  std::vector<ActorPtr> justRemoved;

  // ---- Membership -------------------------------------------------------
  // Null actors and actors with ID -1 are ignored by all three.
  void addActor(const ActorPtr& actor);
  // Queues an exit only for an actor the region holds, so an end of
  // contact that never counted as an entry reports nothing.
  void removeActor(const ActorPtr& actor);
  bool containsActor(const ActorPtr& actor) const;
  runtime::Dynamic getContainedActors() const { return containedActors; }
  // The contact listener's calls.
  void addActor(physics::ContactActor* actor) override;
  void removeActor(physics::ContactActor* actor) override;

  // ---- Size ---------------------------------------------------------------
  // Keeps the top-left corner. Only a region with a body and fixtures
  // changes size; without physics nothing happens.
  void setRegionSize(double width, double height);
  void setRegionDiameter(double diameter) { setRegionSize(diameter, diameter); }
  void resetSize() { setRegionSize(originalWidth, originalHeight); }

  // ---- Replaced operations of Actor -------------------------------------
  // Membership upkeep (without physics), enter and exit events, the mouse
  // state. A listener's text error is traced and the others still run.
  void innerUpdate(double elapsed, bool hudCheck) override;
  // Centres the region on the other actor's box; nothing for null.
  void follow(const ActorPtr& other) override;
  double getWidth() override { return regionWidth; }
  double getHeight() override { return regionHeight; }
  // The pointer inside the box; the right and bottom edges are outside.
  bool isMouseOver() override;
  // (x, y) becomes the top-left corner.
  void setLocation(double x, double y) override;

 private:
  void queueExit(const ActorPtr& actor);
  bool queuedToLeave(const Actor* actor) const;
};

}  // namespace quorvel::models
