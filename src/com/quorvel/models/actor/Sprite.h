// The graphics resource of an actor type: its animations keyed by
// animation identifier, one of which is the default that gives the sprite
// its size. Loading, unloading and reloading the sprite's graphics passes
// to every animation; a reload also refreshes the live actors whose type
// uses the sprite.
//
// Depends on: the resource base, Animation, the actor engine seam (its table
// of all actors). Does not: hold pictures itself
// (each animation does).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "com/quorvel/models/Resource.h"
#include "com/quorvel/models/actor/Animation.h"
#include "com/quorvel/models/actor/ModelMaps.h"

namespace quorvel::models::actor {

class Sprite : public Resource {
  HELIX_CLASS(Sprite)
 public:
  Sprite(int32_t ID, int32_t atlasID, std::string name, int32_t defaultAnimation, bool readableImages);

  void loadGraphics() override;
  void unloadGraphics() override;
  // -1 reloads every animation, another identifier that animation only
  // (nothing when the sprite has no such animation); then every live actor
  // (not dead, not recycled) whose type's sprite this is reloads its frame
  // animations for that identifier.
  void reloadGraphics(int32_t animID) override;

  // The default animation's frame size; 0 when there is no such animation.
  int32_t get_width() const;
  int32_t get_height() const;

  int32_t defaultAnimation;
  ModelMap<Animation> animations;
  bool readableImages;
};

}  // namespace quorvel::models::actor
