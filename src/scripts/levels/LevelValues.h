// LevelValues: what one level scene sets apart from the others. Every level
// runs the one frame of LevelScene; its row in the table of levels
// (Levels.cpp) gives the game attributes it starts with, its goal and
// labels, the spawn interval and spots, the actors and actor types its
// listeners name, which of the frame's listeners it registers and in which
// order, and where it goes once won.
//
// Depends on: the colour selection's values. Does not: run anything.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scripts/levels/ColourSelection.h"

namespace scripts::levels {

// The frame's listeners, in the order a level registers them. A level that
// lacks one leaves it out; one that replaces a listener of the frame, or
// adds its own, names it here once the frame knows it.
enum class FrameListener {
  goalCheck,
  genomeCatch,
  outcomeWatcher,
  // The outcome watcher of a level that leaves in the step of its win
  // rather than 2 s later.
  outcomeWatcherAtOnce,
  pauseShade,
  pauseKey,
  headsUpDisplay,
  regionHoverEnter,
  regionHoverLeave,
  dragStop,
  // The colour selection (ColourSelection.h): the selectors' mouse-over
  // listeners, then the colour keys' listeners.
  colourSelectors,
  colourKeys,
  // The bonus round's timed task that lowers its "Seconds" every 5 s.
  secondsTimer,
  heroEntersRegion,
  heroLeavesRegion,
  escape,
  winFlow,
};

// Where a spawn tick lets a corner marker and a viral genome in.
struct SpawnCorner {
  const char* name;  // traced by the levels that trace their corners
  double markerX, markerY;
  double genomeX, genomeY;
};

enum class EnterTransition { fadeIn, circleIn };

// What the heads-up display does with the win banner once the level is won:
// nothing (the level keeps no hold of it), keep it on the top layer, or lift
// it one layer each frame until it is there.
enum class BannerKeeping { none, toTop, oneLayerUp };

// One row of the table of levels. Every way one level differs from another
// is a field here, written by name in that level's row (Levels.cpp); a field
// a row leaves out keeps the value below (every field has one, so a row
// need not name them all).
struct LevelValues {
  int32_t scene = 0;
  std::string phaseLabel{};  // centred at the top of the heads-up display
  int32_t goal = 0;          // catches that win the level
  // Event labels of the "level%20start" and "level%20complete" hits, and
  // the goal drawn right of the count ("/ 6"): made of the label and the
  // goal for every level with a goal (Levels.cpp); the endless level names
  // its own.
  std::string startLabel{};
  std::string successLabel{};
  std::string goalText{};

  // The game attributes `init` sets. The first level of a phase sets the
  // lives it starts with and the phase; the later ones keep both.
  std::optional<int> lives{};
  std::optional<int> phase{};
  bool clearsCounter = false;        // "Counter Variable" back to 0
  bool setsMoveCheck = false;        // "Move Check" on
  bool clearsBonusCounters = false;  // "Bonus Round Counter" and "Bonus Score" back to 0
  // ("Drag Check" goes off and "Actors on Stage" to 1 in every level.)

  int32_t spawnIntervalMs = 0;
  bool traceCorners = false;
  // Spawning stops while "Actors on Stage" is at this many or more; a level
  // without a cap spawns on every tick until it is won.
  std::optional<double> spawnCap = 16;
  int32_t genomeType = 0;   // spawned on the back layer and caught by the player
  int32_t playerActor = 1;  // catches, enters region 0, kept on top
  int32_t catchLight = 0;   // flashes on a catch
  // The colours the player chooses from; none in the levels without.
  ColourSelection colours{};
  // The pair of actor types whose touch holds the first one still briefly,
  // moved to where it is over this long.
  std::optional<std::pair<int32_t, int32_t>> dragStop{};
  double dragStopSeconds = 0.1;
  // An endless level (the bonus round) has no goal and no win: catches
  // count while lives remain, the heads-up display centres the count
  // countCentreGap left of the right edge with the catch light
  // lightCentreGap left of it, and running out of lives hands the catches
  // to the result screen ("Bonus Viral Counter").
  bool endless = false;
  double countCentreGap = 56;
  double lightCentreGap = 53;
  // The white fade-out to the result screen when the lives run out.
  double lossFadeOutSeconds = 0.1;
  // The count stands this far left of the screen's right edge, beyond the
  // widths of the count and goal texts; the goal text this far beyond its own.
  double countGap = 25;
  double goalMargin = 20;
  double bannerScale = 1.1;  // the win banner grows to it over 3 s
  // A level that keeps the banner holds it in its "Success Window".
  BannerKeeping bannerKeeping = BannerKeeping::none;
  int32_t nextScene = 0;
  EnterTransition nextEnter = EnterTransition::fadeIn;
  double nextEnterSeconds = 0.5;
  // Which of the frame's listeners the level registers, in this order.
  std::vector<FrameListener> listeners{};
};

// The corners of the playfield, the same in every level.
extern const std::array<SpawnCorner, 4> SPAWN_CORNERS;

// The row of the level played in that scene; a scene that is no level is a
// logic error (only the level classes ask, each for its own scene).
const LevelValues& levelValues(int32_t scene);

}  // namespace scripts::levels
