// The table of levels: one row per level scene, read by the frame.
#include <stdexcept>
#include <string>

#include "scripts/levels/LevelValues.h"

namespace scripts::levels {

const std::array<SpawnCorner, 4> SPAWN_CORNERS = {{
    {"top left", 304, 60, 347, 140},
    {"top right", 620, 56, 580, 139},
    {"bottom right", 608, 380, 566, 380},
    {"bottom left", 311, 368, 353, 367},
}};

namespace {

using runtime::Dynamic;
using enum FrameListener;

const std::vector<FrameListener> FRAME_ORDER = {
    goalCheck,        genomeCatch, outcomeWatcher,   pauseShade,       pauseKey, headsUpDisplay, regionHoverEnter,
    regionHoverLeave, dragStop,    heroEntersRegion, heroLeavesRegion, escape,   winFlow,
};

// The later levels of a phase keep the lives and the phase the first one set.
std::vector<std::pair<std::string, Dynamic>> phaseTwoStart(bool firstOfPhase) {
  std::vector<std::pair<std::string, Dynamic>> set;
  if (firstOfPhase) set = {{"Lives", Dynamic(6)}, {"Phase", Dynamic(2)}};
  set.insert(set.end(), {{"Counter Variable", Dynamic(0)},
                         {"Move Check", Dynamic(true)},
                         {"Drag Check", Dynamic(false)},
                         {"Actors on Stage", Dynamic(1)}});
  return set;
}

LevelValues phaseTwo(int32_t scene, int level, int32_t genomeType, int32_t catchLight,
                     std::pair<int32_t, int32_t> dragStop, int32_t goal, double countGap, double bannerScale,
                     int32_t spawnIntervalMs, int32_t nextScene, EnterTransition enter, double enterSeconds) {
  const std::string number = "20" + std::to_string(level);
  LevelValues v;
  v.scene = scene;
  v.phaseLabel = "Phase 2-" + std::to_string(level);
  v.goal = goal;
  v.goalText = "/ " + std::to_string(goal);
  v.startAttributes = phaseTwoStart(level == 1);
  v.startLabel = "Level%20" + number + "%20start";
  v.successLabel = "Level%20" + number + "%20success";
  v.spawnIntervalMs = spawnIntervalMs;
  v.traceCorners = level == 1;
  v.genomeType = genomeType;
  v.catchLight = catchLight;
  v.dragStop = dragStop;
  v.countGap = countGap;
  v.bannerScale = bannerScale;
  v.nextScene = nextScene;
  v.nextEnter = enter;
  v.nextEnterSeconds = enterSeconds;
  v.listeners = FRAME_ORDER;
  return v;
}

const std::vector<LevelValues>& table() {
  using enum EnterTransition;
  static const std::vector<LevelValues> rows = {
      // The rows of phases 1, 3 and 4 join as their levels are built: phase 1
      // adds the banner attribute, phase 3 the colour selection and phase 4
      // the win that leaves at once.
      // clang-format off
      //       scene level genome light drag stop  goal gap banner spawn ms next enter
      phaseTwo(9,    1,    33,    5,    {40, 52},  6,   25, 1.1,   2200,    66,  fadeIn,   0.5),
      phaseTwo(10,   2,    35,    5,    {42, 128}, 7,   30, 1.2,   2000,    11,  circleIn, 0.5),
      phaseTwo(11,   3,    37,    5,    {44, 130}, 8,   30, 1.1,   1800,    51,  circleIn, 0.5),
      phaseTwo(51,   4,    17,    4,    {46, 132}, 9,   30, 1.1,   1600,    62,  fadeIn,   1.0),
      // clang-format on
  };
  return rows;
}

}  // namespace

const LevelValues& levelValues(int32_t scene) {
  for (const auto& row : table())
    if (row.scene == scene) return row;
  throw std::logic_error("scene " + std::to_string(scene) + " is no level");
}

}  // namespace scripts::levels
