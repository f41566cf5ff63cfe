/*
 * Passes graphics loading and unloading on to a sprite's animations, derives its size from the
 * default one, and describes it to the runtime. A reload runs in two stages: the animations renew
 * their images first, then matching actors pick them up, so the stages can't be swapped.
 */
#include "com/quorvel/models/actor/Sprite.h"

#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorEngine.h"
#include "com/quorvel/models/actor/ActorType.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::models::actor {

Sprite::Sprite(int32_t ID, int32_t atlasID, std::string name, int32_t defaultAnimation, bool readableImages)
    : Resource(ID, std::move(name), atlasID), defaultAnimation(defaultAnimation), readableImages(readableImages) {}

void Sprite::loadGraphics() {
  for (const auto& [id, animation] : animations)
    if (animation) animation->loadGraphics();
}

void Sprite::unloadGraphics() {
  for (const auto& [id, animation] : animations)
    if (animation) animation->unloadGraphics();
}

void Sprite::reloadGraphics(int32_t animID) {
  if (animID == -1) {
    unloadGraphics();
    loadGraphics();
  } else if (auto at = animations.find(animID); at != animations.end() && at->second) {
    // This copy of the shared pointer keeps the animation alive through both calls, even if its
    // map entry is replaced meanwhile.
    auto animation = at->second;
    animation->unloadGraphics();
    animation->loadGraphics();
  }
  // Live actors showing this sprite refresh their frame animations from the
  // reloaded images. The walk is over the engine's copy of its table, so an
  // actor that goes meanwhile does no harm.
  ActorEngine* engine = ActorEngine::current();
  // Without an engine there are no actors to refresh, but the animations above have already been
  // reloaded.
  if (!engine) return;
  for (const auto& actor : engine->allActors()) {
    if (!actor || actor->core.dead || actor->recycled) continue;
    // The match is by sprite ID, not by object, and an actor without a type is passed over.
    if (!actor->identity.type || actor->identity.type->spriteID != ID) continue;
    actor->reloadAnimationGraphics(animID);
  }
}

int32_t Sprite::get_width() const {
  auto at = animations.find(defaultAnimation);
  if (at == animations.end() || !at->second) return 0;
  // The sheet's width is shared among its columns and the fraction dropped: 100 pixels over 3
  // frames give 33.
  return runtime::truncToInt(double(at->second->imgWidth) / at->second->framesAcross);
}

int32_t Sprite::get_height() const {
  auto at = animations.find(defaultAnimation);
  if (at == animations.end() || !at->second) return 0;
  return runtime::truncToInt(double(at->second->imgHeight) / at->second->framesDown);
}

// Reading "animations" gives a new map, so adding to that map leaves the sprite unchanged until
// the map is written back. Width and height are worked out at each read and so follow a change of
// defaultAnimation.
HELIX_DEFINE_CLASS(Sprite, "com.quorvel.models.actor.Sprite", Resource) {
  c.constructor<int32_t, int32_t, std::string, int32_t, bool>()
      .field("defaultAnimation", &Sprite::defaultAnimation)
      .property(
          "animations", [](Sprite& s) { return toIntMap(s.animations); },
          [](Sprite& s, const runtime::Dynamic& v) { s.animations = fromIntMap<Animation>(v); })
      .field("readableImages", &Sprite::readableImages)
      .property(
          "width", [](Sprite& s) { return s.get_width(); },
          [](Sprite&, const runtime::Dynamic&) { runtime::throwText("Field width of Sprite is read-only"); })
      .property(
          "height", [](Sprite& s) { return s.get_height(); },
          [](Sprite&, const runtime::Dynamic&) { runtime::throwText("Field height of Sprite is read-only"); })
      .method("get_width", &Sprite::get_width)
      .method("get_height", &Sprite::get_height);
}

}  // namespace quorvel::models::actor
