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

// Only the first level of phase 1 sets the lives and the phase: the four
// share one stock of five lives. None sets "Counter Variable" or "Move Check".
std::vector<std::pair<std::string, Dynamic>> phaseOneStart(bool firstOfPhase) {
  std::vector<std::pair<std::string, Dynamic>> set;
  if (firstOfPhase) set = {{"Lives", Dynamic(5)}, {"Phase", Dynamic(1)}};
  set.insert(set.end(), {{"Drag Check", Dynamic(false)}, {"Actors on Stage", Dynamic(1)}});
  return set;
}

// What every level derives from its phase and number: its label, its goal
// text and its hits' labels; its spawn interval, genome and where it leads.
struct LevelBasics {
  int32_t scene;
  int phase, level;
  int32_t genomeType, goal, spawnIntervalMs, nextScene;
  EnterTransition enter;
  double enterSeconds;
};

LevelValues basicValues(const LevelBasics& b) {
  const std::string number = std::to_string(b.phase) + "0" + std::to_string(b.level);
  LevelValues v;
  v.scene = b.scene;
  v.phaseLabel = "Phase " + std::to_string(b.phase) + "-" + std::to_string(b.level);
  v.goal = b.goal;
  v.goalText = "/ " + std::to_string(b.goal);
  v.startLabel = "Level%20" + number + "%20start";
  v.successLabel = "Level%20" + number + "%20success";
  v.spawnIntervalMs = b.spawnIntervalMs;
  v.genomeType = b.genomeType;
  v.nextScene = b.nextScene;
  v.nextEnter = b.enter;
  v.nextEnterSeconds = b.enterSeconds;
  return v;
}

// Phase 1 has no orbiting actor, so no drag stop; its catch light is actor 4
// and its levels keep their banners.
LevelValues phaseOne(int32_t scene, int level, int32_t genomeType, int32_t goal, int32_t spawnIntervalMs,
                     BannerKeeping banner, int32_t nextScene, EnterTransition enter, double enterSeconds) {
  LevelValues v = basicValues({scene, 1, level, genomeType, goal, spawnIntervalMs, nextScene, enter, enterSeconds});
  v.startAttributes = phaseOneStart(level == 1);
  v.catchLight = 4;
  v.countGap = 30;
  v.bannerKeeping = banner;
  for (const FrameListener listener : FRAME_ORDER)
    if (listener != dragStop) v.listeners.push_back(listener);
  return v;
}

LevelValues phaseTwo(int32_t scene, int level, int32_t genomeType, int32_t catchLight,
                     std::pair<int32_t, int32_t> dragStop, int32_t goal, double countGap, double bannerScale,
                     int32_t spawnIntervalMs, int32_t nextScene, EnterTransition enter, double enterSeconds) {
  LevelValues v = basicValues({scene, 2, level, genomeType, goal, spawnIntervalMs, nextScene, enter, enterSeconds});
  v.startAttributes = phaseTwoStart(level == 1);
  v.traceCorners = level == 1;
  v.catchLight = catchLight;
  v.dragStop = dragStop;
  v.countGap = countGap;
  v.bannerScale = bannerScale;
  v.listeners = FRAME_ORDER;
  return v;
}

const std::vector<LevelValues>& table() {
  using enum EnterTransition;
  using enum BannerKeeping;
  static const std::vector<LevelValues> rows = {
      // The rows of phases 3 and 4 join as their levels are built: phase 3
      // adds the colour selection and phase 4 the win that leaves at once.
      // clang-format off
      //       scene level genome goal spawn ms banner      next enter
      phaseOne(0,    1,    33,    4,   1600,    oneLayerUp, 65,  fadeIn,   0.5),
      phaseOne(7,    2,    35,    5,   1500,    toTop,      8,   circleIn, 0.5),
      phaseOne(8,    3,    37,    5,   1400,    toTop,      45,  circleIn, 0.5),
      phaseOne(45,   4,    17,    6,   1300,    toTop,      61,  fadeIn,   1.0),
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
