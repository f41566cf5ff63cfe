/*
 * Sets up catches on a running level and reads back what the engine did with them. A catch finds
 * the level's script through the scene's behaviours, paints a new genome to match the player, lays
 * it over the player and steps the game until the script's count or the catch sound shows the
 * touch. The remaining helpers only read: they turn channels, transitions and frames into values a
 * test can compare.
 */
#include "play/levels/LevelPlay.h"

#include <cstdio>
#include <cstdlib>

#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/graphics/transitions/CircleTransition.h"
#include "com/quorvel/graphics/transitions/FadeTransitions.h"
#include "com/quorvel/models/Sound.h"
#include "com/quorvel/models/SoundChannel.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "kit/display/BitmapData.h"
#include "play/phage/PhagePlay.h"
#include "scripts/levels/LevelScene.h"
#include "scripts/phage/ViralGenomes.h"

namespace play::levels {

using quorvel::api::ScriptActors;

std::shared_ptr<scripts::levels::LevelScene> levelScript(PlayGame& game, int scene) {
  const auto& behaviors = game.engine().scenes.behaviors;
  // Gives null if the scene has no behaviours, none of this name, or a script of another class, so
  // callers must check the result.
  auto behaviour = behaviors ? behaviors->find("SceneEvents_" + std::to_string(scene)) : nullptr;
  return behaviour ? std::dynamic_pointer_cast<scripts::levels::LevelScene>(behaviour->script) : nullptr;
}

int catchGenome(PlayGame& game, int genomeType, int patience) {
  auto script = levelScript(game, game.sceneId());
  auto player = game.actor(script ? script->level().playerActor : 1);
  if (!script || !player) return -1;
  auto genome = ScriptActors::createRecycledActor(ScriptActors::getActorType(genomeType), 0, 0, ScriptActors::BACK);
  // The result is ignored on purpose: a genome without colours is refused and keeps its look,
  // which is fine for levels that have none.
  paintGenome(genome, player->getAnimation());
  genome->setXCenter(player->getXCenter());
  genome->setYCenter(player->getYCenter());
  const double before = script->_ViralGenomeCount;
  const bool won = script->_Win;
  int taken = -1;
  for (int step = 1; step <= patience; ++step) {
    game.steps(1);
    // After the win a touch counts nothing: the catch sound shows it.
    if (script->_ViralGenomeCount != before || (won && soundPlaying(game, 162))) {
      taken = step;
      break;
    }
  }
  // Done whether or not the touch was seen, so a failed wait leaves no genome behind to be caught
  // later.
  ScriptActors::recycleActor(genome);
  return taken;
}

bool paintGenome(const ActorPtr& genome, const std::string& colour) {
  auto script = play::phage::genomeScript(genome);
  if (!script) return false;
  for (const auto& kind : scripts::phage::genomeKinds) {
    if (kind.typeId != genome->core.typeID) continue;
    for (int index = 0; index < kind.colours; ++index)
      if (colour == kind.looks[static_cast<size_t>(index)]) {
        // The script counts colours from 1 and the table from 0, so the first look is stored as 1.
        // Number and animation are set together, or the genome would look one colour and be cut as
        // another.
        script->_Colorr = index + 1;
        genome->setAnimation(colour);
        return true;
      }
  }
  return false;
}

bool soundPlaying(const PlayGame& game, int soundId) {
  for (const auto& channel : game.engine().channels) {
    if (!channel || channel->isFree() || !channel->currentClip.isObject()) continue;
    auto sound = std::dynamic_pointer_cast<quorvel::models::Sound>(channel->currentClip.asObject());
    if (sound && sound->ID == soundId) return true;
  }
  return false;
}

std::string describeTransition(const runtime::ObjectPtr& transition) {
  using namespace quorvel::graphics::transitions;
  if (!transition) return "none";
  char colour[16];
  std::string kind;
  int32_t rgb = 0;
  if (auto fade = std::dynamic_pointer_cast<FadeOutTransition>(transition)) {
    kind = "fade-out", rgb = fade->color;
  } else if (auto fadeIn = std::dynamic_pointer_cast<FadeInTransition>(transition)) {
    kind = "fade-in", rgb = fadeIn->color;
  } else if (auto circle = std::dynamic_pointer_cast<CircleTransition>(transition)) {
    kind = "circle-" + (circle->direction.isString() ? circle->direction.asString() : std::string("?"));
    rgb = circle->color;
  } else {
    kind = transition->toString();
  }
  // The mask keeps the low 24 bits, so a negative value still prints six digits: -1 gives #FFFFFF.
  // A kind not recognised above prints #000000.
  std::snprintf(colour, sizeof colour, "#%06X", static_cast<unsigned>(rgb) & 0xFFFFFFu);
  const auto* base = dynamic_cast<const Transition*>(transition.get());
  return kind + " " + runtime::Dynamic(base ? base->duration : -1.0).toString() + " " + colour;
}

Box differingBox(const kit::BitmapData& a, const kit::BitmapData& b, int left, int top, int right, int bottom) {
  // Starts inside out, so the first differing pixel sets all four edges. For columns 0 to 10 it
  // begins with x0 = 10 and x1 = -1, which reads as empty if nothing differs.
  Box box{right, bottom, left - 1, top - 1};
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const uint32_t pa = a.getPixel32(x, y), pb = b.getPixel32(x, y);
      int most = 0;
      for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(int((pa >> shift) & 0xFF) - int((pb >> shift) & 0xFF)));
      // Differences of up to 8 in a colour channel count as equal, and 9 counts as a change. The
      // top byte of the pixel is not compared.
      if (most <= 8) continue;
      box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
      box.x1 = std::max(box.x1, x), box.y1 = std::max(box.y1, y);
    }
  return box;
}

}  // namespace play::levels
