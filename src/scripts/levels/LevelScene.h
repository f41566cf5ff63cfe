// LevelScene: the frame every level scene runs, with the values of its own
// row (LevelValues). `init` sets the level's game attributes, sends the
// level-start hit, registers the level's listeners and starts the spawn
// tick; from then on:
// - every spawn tick lets a corner marker and a viral genome in at a random
//   corner, while the level is not won and fewer than the cap are on stage;
// - a genome touching the player's actor is a catch: the count rises (not
//   after the win), the catch light flashes, the catch sound plays;
// - an escaping actor leaving region 0 costs a life (not after the win),
//   with a sound, a shake and a shrink, and is recycled 4 s later; one that
//   drifts back in and out again meanwhile is the same escape, not another;
// - reaching the goal wins: the banner grows once, the level-complete hit
//   goes once, the next scene follows 2 s later (at once in the levels that
//   leave at once); no lives left leads to the result screen instead;
// - "Next/Start" pauses and resumes, with a half-dark shade while paused;
// - the heads-up display draws the lives, the phase label and the count
//   against the goal, and keeps the player's actor on the top layer;
// - the touch of the drag-stop pair holds the first actor still briefly;
// - in the levels with colours, the number keys and the on-screen selectors
//   give the player's actor its colour (ColourSelection.h);
// - the endless bonus round has no goal and no win: it counts its catches
//   while lives remain and hands them to the result screen at the end.
//
// Every listener and task holds the script and the actors it names weakly
// or by id: a scene that is gone leaves nothing behind that runs on it.
//
// Each level is a class of its own name (SceneEvents_<scene>) over this
// frame, its row found by its scene (PhaseOneLevels.h, PhaseTwoLevels.h,
// PhaseThreeLevels.h, PhaseFourLevels.h, BonusRound.h).
//
// Depends on: the game script bases (api/GameScripts.h), the declaration
// form, the table of levels. Does not: know any one level's values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"
#include "com/quorvel/models/Region.h"  // its attribute declarations convert regions
#include "scripts/levels/LevelValues.h"

namespace scripts::levels {

class LevelScene : public quorvel::api::GameSceneScript {
 public:
  // The scene attributes, in declaration order. Those no listener uses are
  // still reachable by name, as the game data may set them.
  double _Life = 0;
  double _PhageCount = 0;
  bool _Win = false;  // true once the goal is reached; never false again
  double _Time = 0;
  double _ViralGenomeCount = 0;  // catches so far
  RegionArg _Region0;
  ActorArg _RNGx;
  double _16 = 0;  // the corner of the last spawn tick, 1 to 4
  double _13 = 0;
  double _WinCount = 0;  // how often _Win was announced true
  // The win banner, held by the levels that keep it on top (declared by
  // their classes alone).
  ActorArg _SuccessWindow;
  // The bonus round's own (declared by its class alone): a stopwatch slot
  // nothing fills, and a value its seconds timer lowers that nothing reads.
  ActorArg _Stopwatch;
  double _Seconds = 0;

  void init() override;

  // Declares the attributes above on a level's class.
  template <class Self>
  static void declareAttributes(quorvel::behavior::ScriptBuilder<Self>& c) {
    declareLeadingAttributes(c);
    c.attribute("Win Count", &LevelScene::_WinCount);
  }
  // The same, for a level that keeps its banner.
  template <class Self>
  static void declareAttributesKeepingBanner(quorvel::behavior::ScriptBuilder<Self>& c) {
    declareAttributes(c);
    c.attribute("Success Window", &LevelScene::_SuccessWindow);
  }
  // The bonus round's: no "Win Count", its stopwatch and seconds instead.
  template <class Self>
  static void declareBonusRoundAttributes(quorvel::behavior::ScriptBuilder<Self>& c) {
    declareLeadingAttributes(c);
    c.attribute("Stopwatch", &LevelScene::_Stopwatch).attribute("Seconds", &LevelScene::_Seconds);
  }
  // The attributes before "Win Count", for a level that declares its own
  // between them and the rest.
  template <class Self>
  static void declareLeadingAttributes(quorvel::behavior::ScriptBuilder<Self>& c) {
    c.attribute("Life", &LevelScene::_Life)
        .attribute("Phage Count", &LevelScene::_PhageCount)
        .attribute("Win?", &LevelScene::_Win)
        .attribute("Time", &LevelScene::_Time)
        .attribute("Viral Genome Count", &LevelScene::_ViralGenomeCount)
        .attribute("Region 0", &LevelScene::_Region0)
        .attribute("RNGx", &LevelScene::_RNGx)
        .attribute("1-6", &LevelScene::_16)
        .attribute("1-3", &LevelScene::_13);
  }

  const LevelValues& level() const { return level_; }

  // Fixed identifiers, the same in every level.
  static constexpr int32_t REGION = 0;
  static constexpr int32_t ESCAPING_TYPE = 3;
  static constexpr int32_t CORNER_MARKER_TYPE = 96;
  static constexpr int32_t BANNER_TYPE = 201;
  static constexpr int32_t HUD_FONT = 155;
  static constexpr int32_t ESCAPE_SOUND = 104;
  static constexpr int32_t CATCH_SOUND = 162;
  static constexpr int32_t RESULT_SCENE = 1;

 protected:
  explicit LevelScene(int32_t scene) : level_(levelValues(scene)) {}

 private:
  void setStartAttributes();
  void registerListener(FrameListener which);
  runtime::Dynamic mouseInRegionWhen(int32_t state, bool over);
  runtime::Dynamic playerInRegion(bool inside);
  // The listeners' and tasks' bodies.
  void checkGoal();
  void onPlayerCollision(const quorvel::models::actor::Collision& collision);
  void watchOutcome(bool leaveAtOnce);
  void drawPauseShade(quorvel::graphics::G& g);
  void checkPauseKey();
  void drawHeadsUpDisplay(quorvel::graphics::G& g);
  void onDragStop(const quorvel::models::actor::Collision& collision);
  void onLeavingRegion(const runtime::Dynamic& actor);
  void onWinAnnounced(const runtime::Dynamic& value);
  void lowerSeconds();
  void spawnTick();

  const LevelValues& level_;
  // The escaped actors waiting to be recycled: each escapes once.
  std::vector<std::weak_ptr<quorvel::models::Actor>> escaping_;
};

}  // namespace scripts::levels

// A level's class: the frame on the row of its scene, under the name the
// game data gives the scene's script (in namespace scripts).
#define HELIX_LEVEL_SCENE(Self, scene)     \
  class Self : public levels::LevelScene { \
    HELIX_SCRIPT(Self)                     \
   public:                                 \
    Self() : levels::LevelScene(scene) {}  \
  };
