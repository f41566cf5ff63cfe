// The table of levels: one row per level scene, read by the frame.
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "scripts/levels/LevelValues.h"

namespace scripts::levels {

const std::array<SpawnCorner, 4> SPAWN_CORNERS = {{
    {"top left", 304, 60, 347, 140},
    {"top right", 620, 56, 580, 139},
    {"bottom right", 608, 380, 566, 380},
    {"bottom left", 311, 368, 353, 367},
}};

namespace {

using enum FrameListener;
using enum EnterTransition;
using enum BannerKeeping;
using enum Colour;

// Where the bonus round ends, which it leaves on its own lost-lives route.
constexpr int32_t RESULT_SCENE_ID = 1;

// The frame's listeners in the order the levels of phase 2 register them.
const std::vector<FrameListener> FRAME_ORDER = {
    goalCheck,        genomeCatch, outcomeWatcher,   pauseShade,       pauseKey, headsUpDisplay, regionHoverEnter,
    regionHoverLeave, dragStop,    heroEntersRegion, heroLeavesRegion, escape,   winFlow,
};

// Phase 1 has no orbiting actor, so no drag stop.
const std::vector<FrameListener> PHASE_ONE_ORDER = {
    goalCheck,        genomeCatch,      outcomeWatcher,   pauseShade,       pauseKey, headsUpDisplay,
    regionHoverEnter, regionHoverLeave, heroEntersRegion, heroLeavesRegion, escape,   winFlow,
};

// The colour levels register the colour selection after the region hover
// and leave out nothing of the frame; the pause key comes before the shade
// (they sit in different lists, so the order does not show).
const std::vector<FrameListener> COLOUR_ORDER = {
    goalCheck,      genomeCatch,      outcomeWatcher,   pauseKey,         pauseShade,
    headsUpDisplay, dragStop,         regionHoverEnter, regionHoverLeave, colourSelectors,
    colourKeys,     heroEntersRegion, heroLeavesRegion, escape,           winFlow,
};

// Phase 4 leaves in the step of the win.
const std::vector<FrameListener> COLOUR_ORDER_LEAVING_AT_ONCE = {
    goalCheck,      genomeCatch,      outcomeWatcherAtOnce, pauseKey,         pauseShade,
    headsUpDisplay, dragStop,         regionHoverEnter,     regionHoverLeave, colourSelectors,
    colourKeys,     heroEntersRegion, heroLeavesRegion,     escape,           winFlow,
};

// The bonus round has no goal and no win, and lowers its "Seconds".
const std::vector<FrameListener> BONUS_ORDER = {
    genomeCatch,      outcomeWatcher,   headsUpDisplay,  secondsTimer, pauseKey,         pauseShade,       dragStop,
    regionHoverEnter, regionHoverLeave, colourSelectors, colourKeys,   heroEntersRegion, heroLeavesRegion, escape,
};

// The four colours of "Phase 3-4", kept by phase 4 and the bonus round:
// marker actor 4 under the selectors 5 to 8.
const ColourSelection FOUR_COLOURS = {.marker = 4, .selectors = {{red, 5}, {blue, 6}, {orange, 7}, {green, 8}}};

// One row per level, in the order they are played. Phase 1's four levels
// share one stock of five lives; the colour levels (phases 3 and 4) spawn
// every 1.6 s and stand the count 8 units left of a goal text 14 units from
// the edge, but for "Phase 3-1", which keeps the frame's places.
//
// Phase 1.
std::vector<LevelValues> phaseOneRows() {
  return {
      {.scene = 0,
       .phaseLabel = "Phase 1-1",
       .goal = 4,
       .lives = 5,
       .phase = 1,
       .spawnIntervalMs = 1600,
       .genomeType = 33,
       .catchLight = 4,
       .countGap = 30,
       .bannerKeeping = oneLayerUp,
       .nextScene = 65,
       .nextEnter = fadeIn,
       .listeners = PHASE_ONE_ORDER},
      {.scene = 7,
       .phaseLabel = "Phase 1-2",
       .goal = 5,
       .spawnIntervalMs = 1500,
       .genomeType = 35,
       .catchLight = 4,
       .countGap = 30,
       .bannerKeeping = toTop,
       .nextScene = 8,
       .nextEnter = circleIn,
       .listeners = PHASE_ONE_ORDER},
      {.scene = 8,
       .phaseLabel = "Phase 1-3",
       .goal = 5,
       .spawnIntervalMs = 1400,
       .genomeType = 37,
       .catchLight = 4,
       .countGap = 30,
       .bannerKeeping = toTop,
       .nextScene = 45,
       .nextEnter = circleIn,
       .listeners = PHASE_ONE_ORDER},
      {.scene = 45,
       .phaseLabel = "Phase 1-4",
       .goal = 6,
       .spawnIntervalMs = 1300,
       .genomeType = 17,
       .catchLight = 4,
       .countGap = 30,
       .bannerKeeping = toTop,
       .nextScene = 61,
       .nextEnter = fadeIn,
       .nextEnterSeconds = 1.0,
       .listeners = PHASE_ONE_ORDER},
  };
}

// Phase 2.
std::vector<LevelValues> phaseTwoRows() {
  return {
      {.scene = 9,
       .phaseLabel = "Phase 2-1",
       .goal = 6,
       .lives = 6,
       .phase = 2,
       .clearsCounter = true,
       .setsMoveCheck = true,
       .spawnIntervalMs = 2200,
       .traceCorners = true,
       .genomeType = 33,
       .catchLight = 5,
       .dragStop = std::pair(40, 52),
       .countGap = 25,
       .bannerScale = 1.1,
       .nextScene = 66,
       .nextEnter = fadeIn,
       .listeners = FRAME_ORDER},
      {.scene = 10,
       .phaseLabel = "Phase 2-2",
       .goal = 7,
       .clearsCounter = true,
       .setsMoveCheck = true,
       .spawnIntervalMs = 2000,
       .genomeType = 35,
       .catchLight = 5,
       .dragStop = std::pair(42, 128),
       .countGap = 30,
       .bannerScale = 1.2,
       .nextScene = 11,
       .nextEnter = circleIn,
       .listeners = FRAME_ORDER},
      {.scene = 11,
       .phaseLabel = "Phase 2-3",
       .goal = 8,
       .clearsCounter = true,
       .setsMoveCheck = true,
       .spawnIntervalMs = 1800,
       .genomeType = 37,
       .catchLight = 5,
       .dragStop = std::pair(44, 130),
       .countGap = 30,
       .bannerScale = 1.1,
       .nextScene = 51,
       .nextEnter = circleIn,
       .listeners = FRAME_ORDER},
      {.scene = 51,
       .phaseLabel = "Phase 2-4",
       .goal = 9,
       .clearsCounter = true,
       .setsMoveCheck = true,
       .spawnIntervalMs = 1600,
       .genomeType = 17,
       .catchLight = 4,
       .dragStop = std::pair(46, 132),
       .countGap = 30,
       .bannerScale = 1.1,
       .nextScene = 62,
       .nextEnter = fadeIn,
       .nextEnterSeconds = 1.0,
       .listeners = FRAME_ORDER},
  };
}

// Phase 3.
std::vector<LevelValues> phaseThreeRows() {
  return {
      {.scene = 14,
       .phaseLabel = "Phase 3-1",
       .goal = 9,
       .lives = 8,
       .phase = 3,
       .setsMoveCheck = true,
       .spawnIntervalMs = 1600,
       .genomeType = 142,
       .playerActor = 3,
       .catchLight = 9,
       .colours = {.marker = 6, .selectors = {{red, 4}, {blue, 5}}},
       .dragStop = std::pair(136, 128),
       .countGap = 30,
       .goalMargin = 20,
       .bannerScale = 1.1,
       .nextScene = 67,
       .nextEnter = fadeIn,
       .listeners = COLOUR_ORDER},
      {.scene = 13,
       .phaseLabel = "Phase 3-2",
       .goal = 10,
       .setsMoveCheck = true,
       .spawnIntervalMs = 1600,
       .traceCorners = true,
       .genomeType = 144,
       .playerActor = 2,
       .catchLight = 9,
       .colours = {.marker = 6, .selectors = {{orange, 4}, {green, 5}}},
       .dragStop = std::pair(138, 134),
       .countGap = 22,
       .goalMargin = 14,
       .bannerScale = 1.2,
       .nextScene = 15,
       .nextEnter = circleIn,
       .listeners = COLOUR_ORDER},
      {.scene = 15,
       .phaseLabel = "Phase 3-3",
       .goal = 11,
       .setsMoveCheck = true,
       .spawnIntervalMs = 1600,
       .traceCorners = true,
       .genomeType = 146,
       .playerActor = 1,
       .catchLight = 9,
       .colours = {.marker = 3, .selectors = {{red, 4}, {blue, 5}, {orange, 6}}},
       .dragStop = std::pair(140, 130),
       .countGap = 22,
       .goalMargin = 14,
       .bannerScale = 1.1,
       .nextScene = 50,
       .nextEnter = circleIn,
       .listeners = COLOUR_ORDER},
      {.scene = 50,
       .phaseLabel = "Phase 3-4",
       .goal = 12,
       .clearsCounter = true,
       .setsMoveCheck = true,
       .spawnIntervalMs = 1600,
       .traceCorners = true,
       .genomeType = 79,
       .playerActor = 3,
       .catchLight = 11,
       .colours = FOUR_COLOURS,
       .dragStop = std::pair(81, 132),
       .countGap = 22,
       .goalMargin = 14,
       .bannerScale = 1.1,
       .nextScene = 63,
       .nextEnter = fadeIn,
       .nextEnterSeconds = 1.0,
       .listeners = COLOUR_ORDER},
  };
}

// Phase 4 and the bonus round.
std::vector<LevelValues> phaseFourAndBonusRows() {
  return {
      // Phase 4 plays in the four colours with the late player and genome
      // types; its second level has no spawn cap.
      {.scene = 52,
       .phaseLabel = "Phase 4-1",
       .goal = 15,
       .lives = 10,
       .phase = 4,
       .clearsCounter = true,
       .setsMoveCheck = true,
       .spawnIntervalMs = 1600,
       .traceCorners = true,
       .genomeType = 79,
       .playerActor = 3,
       .catchLight = 11,
       .colours = FOUR_COLOURS,
       .dragStop = std::pair(81, 132),
       .countGap = 22,
       .goalMargin = 14,
       .nextScene = 68,
       .nextEnter = fadeIn,
       .listeners = COLOUR_ORDER_LEAVING_AT_ONCE},
      {.scene = 53,
       .phaseLabel = "Phase 4-2",
       .goal = 17,
       .setsMoveCheck = true,
       .spawnIntervalMs = 1600,
       .traceCorners = true,
       .spawnCap = std::nullopt,
       .genomeType = 79,
       .playerActor = 3,
       .catchLight = 11,
       .colours = FOUR_COLOURS,
       .dragStop = std::pair(81, 132),
       .countGap = 22,
       .goalMargin = 14,
       .nextScene = 54,
       .nextEnter = circleIn,
       .listeners = COLOUR_ORDER_LEAVING_AT_ONCE},
      {.scene = 54,
       .phaseLabel = "Phase 4-3",
       .goal = 19,
       .setsMoveCheck = true,
       .spawnIntervalMs = 1600,
       .genomeType = 79,
       .playerActor = 3,
       .catchLight = 11,
       .colours = FOUR_COLOURS,
       .dragStop = std::pair(81, 132),
       .countGap = 22,
       .goalMargin = 14,
       .nextScene = 55,
       .nextEnter = circleIn,
       .listeners = COLOUR_ORDER_LEAVING_AT_ONCE},
      {.scene = 55,
       .phaseLabel = "Phase 4-4",
       .goal = 21,
       .setsMoveCheck = true,
       .spawnIntervalMs = 1600,
       .genomeType = 79,
       .playerActor = 3,
       .catchLight = 11,
       .colours = FOUR_COLOURS,
       .dragStop = std::pair(81, 132),
       .countGap = 22,
       .goalMargin = 14,
       .nextScene = 42,
       .nextEnter = circleIn,
       .listeners = COLOUR_ORDER_LEAVING_AT_ONCE},

      // The bonus round: endless, with 15 lives, the four colours and the
      // late types of phase 4; it also clears the counters the result
      // screen reads ("Bonus Round Counter" then goes up by the scene's
      // count-up behaviour).
      {.scene = 56,
       .phaseLabel = "Phase 5",
       .startLabel = "Level%205%20start",
       .lives = 15,
       .phase = 5,
       .setsMoveCheck = true,
       .clearsBonusCounters = true,
       .spawnIntervalMs = 1600,
       .genomeType = 79,
       .playerActor = 3,
       .catchLight = 11,
       .colours = FOUR_COLOURS,
       .dragStop = std::pair(81, 132),
       .dragStopSeconds = 0,
       .endless = true,
       .lossFadeOutSeconds = 0.2,
       .countGap = 22,
       .goalMargin = 14,
       .nextScene = RESULT_SCENE_ID,
       .nextEnter = fadeIn,
       .nextEnterSeconds = 1.0,
       .listeners = BONUS_ORDER},
  };
}

// A level with a goal is named by its label, "Phase 3-2": its hits are
// labelled "Level%20302%20start" and "Level%20302%20success", and its goal
// is drawn as "/ 10". The bonus round, which has no goal, names its own.
void deriveLabels(LevelValues& row) {
  if (row.endless) return;
  std::string number = row.phaseLabel.substr(row.phaseLabel.find(' ') + 1);
  std::replace(number.begin(), number.end(), '-', '0');
  row.startLabel = "Level%20" + number + "%20start";
  row.successLabel = "Level%20" + number + "%20success";
  row.goalText = "/ " + std::to_string(row.goal);
}

// The rows of every phase, in play order.
const std::vector<LevelValues>& table() {
  static const std::vector<LevelValues> rows = [] {
    std::vector<LevelValues> all;
    for (auto&& phase : {phaseOneRows(), phaseTwoRows(), phaseThreeRows(), phaseFourAndBonusRows()})
      all.insert(all.end(), phase.begin(), phase.end());
    for (LevelValues& row : all) deriveLabels(row);
    return all;
  }();
  return rows;
}

}  // namespace

const LevelValues& levelValues(int32_t scene) {
  for (const auto& row : table())
    if (row.scene == scene) return row;
  throw std::logic_error("scene " + std::to_string(scene) + " is no level");
}

}  // namespace scripts::levels
