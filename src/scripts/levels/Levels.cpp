// The table of levels: one row per level scene, read by the frame.
#include <optional>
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

// Where the bonus round ends, which it leaves on its own lost-lives route.
constexpr int32_t RESULT_SCENE_ID = 1;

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

// The colour levels register the colour selection after the region hover
// and leave out nothing of the frame; the pause key comes before the shade
// (they sit in different lists, so the order does not show).
std::vector<FrameListener> colourOrder(FrameListener outcome) {
  return {goalCheck,      genomeCatch,      outcome,          pauseKey,         pauseShade,
          headsUpDisplay, dragStop,         regionHoverEnter, regionHoverLeave, colourSelectors,
          colourKeys,     heroEntersRegion, heroLeavesRegion, escape,           winFlow};
}

// The attributes a colour level starts with: the first of a phase sets the
// lives and the phase; "Counter Variable" is set where `counter` says.
std::vector<std::pair<std::string, Dynamic>> colourStart(std::optional<std::pair<int, int>> livesAndPhase,
                                                         bool counter) {
  std::vector<std::pair<std::string, Dynamic>> set;
  if (livesAndPhase) set = {{"Lives", Dynamic(livesAndPhase->first)}, {"Phase", Dynamic(livesAndPhase->second)}};
  if (counter) set.emplace_back("Counter Variable", Dynamic(0));
  set.insert(set.end(),
             {{"Move Check", Dynamic(true)}, {"Drag Check", Dynamic(false)}, {"Actors on Stage", Dynamic(1)}});
  return set;
}

// What phases 3 and 4 share: the colour selection, a spawn every 1.6 s, the
// count 8 units left of a goal text 14 units from the edge (the first level
// of phase 3 keeps the frame's places, 10 units apart).
LevelValues colourLevel(const LevelBasics& basics, int32_t player, int32_t catchLight,
                        std::pair<int32_t, int32_t> dragStop, ColourSelection colours) {
  LevelValues v = basicValues(basics);
  v.playerActor = player;
  v.catchLight = catchLight;
  v.dragStop = dragStop;
  v.colours = std::move(colours);
  v.countGap = 22;
  v.goalMargin = 14;
  return v;
}

// The four colours of "Phase 3-4", kept by phase 4: marker actor 4 under
// the selectors 5 to 8.
ColourSelection fourColours() {
  using enum Colour;
  return {4, {{red, 5}, {blue, 6}, {orange, 7}, {green, 8}}};
}

LevelValues phaseThree(int32_t scene, int level, int32_t genomeType, int32_t player, int32_t catchLight,
                       std::pair<int32_t, int32_t> dragStop, ColourSelection colours, int32_t goal, double bannerScale,
                       int32_t nextScene, EnterTransition enter, double enterSeconds) {
  LevelValues v = colourLevel({scene, 3, level, genomeType, goal, 1600, nextScene, enter, enterSeconds}, player,
                              catchLight, dragStop, std::move(colours));
  v.startAttributes = colourStart(level == 1 ? std::optional(std::pair(8, 3)) : std::nullopt, level == 4);
  v.traceCorners = level != 1;
  if (level == 1) v.countGap = 30, v.goalMargin = 20;
  v.bannerScale = bannerScale;
  v.listeners = colourOrder(outcomeWatcher);
  return v;
}

// Phase 4 plays in the four colours with the late player and genome types
// and leaves in the step of the win; its second level has no spawn cap.
LevelValues phaseFour(int32_t scene, int level, int32_t goal, bool capped, bool traceCorners, int32_t nextScene,
                      EnterTransition enter) {
  LevelValues v =
      colourLevel({scene, 4, level, 79, goal, 1600, nextScene, enter, 0.5}, 3, 11, {81, 132}, fourColours());
  v.startAttributes = colourStart(level == 1 ? std::optional(std::pair(10, 4)) : std::nullopt, level == 1);
  if (!capped) v.spawnCap.reset();
  v.traceCorners = traceCorners;
  v.listeners = colourOrder(outcomeWatcherAtOnce);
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

// The bonus round: endless, with 15 lives, the four colours and the late
// types of phase 4; it also clears the counters the result screen reads
// ("Bonus Round Counter" then goes up by the scene's count-up behaviour).
LevelValues bonusRound() {
  LevelValues v = colourLevel({56, 5, 0, 79, 0, 1600, RESULT_SCENE_ID, EnterTransition::fadeIn, 1.0}, 3, 11, {81, 132},
                              fourColours());
  v.phaseLabel = "Phase 5";
  v.goalText.clear();
  v.startLabel = "Level%205%20start";
  v.successLabel.clear();
  v.startAttributes = {{"Lives", Dynamic(15)},
                       {"Phase", Dynamic(5)},
                       {"Move Check", Dynamic(true)},
                       {"Drag Check", Dynamic(false)},
                       {"Bonus Round Counter", Dynamic(0)},
                       {"Bonus Score", Dynamic(0)},
                       {"Actors on Stage", Dynamic(1)}};
  v.endless = true;
  v.dragStopSeconds = 0;
  v.lossFadeOutSeconds = 0.2;
  v.listeners = {
      genomeCatch,      outcomeWatcher,   headsUpDisplay,  secondsTimer, pauseKey,         pauseShade,       dragStop,
      regionHoverEnter, regionHoverLeave, colourSelectors, colourKeys,   heroEntersRegion, heroLeavesRegion, escape};
  return v;
}

const std::vector<LevelValues>& table() {
  using enum EnterTransition;
  using enum BannerKeeping;
  using enum Colour;
  static const std::vector<LevelValues> rows = {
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
      //         scene level genome player light drag stop  colours: marker, selectors       goal banner next enter
      phaseThree(14,   1,    142,   3,     9,    {136, 128}, {6, {{red, 4}, {blue, 5}}},      9,   1.1,   67,  fadeIn,   0.5),
      phaseThree(13,   2,    144,   2,     9,    {138, 134}, {6, {{orange, 4}, {green, 5}}},  10,  1.2,   15,  circleIn, 0.5),
      phaseThree(15,   3,    146,   1,     9,    {140, 130}, {3, {{red, 4}, {blue, 5}, {orange, 6}}}, 11, 1.1, 50, circleIn, 0.5),
      phaseThree(50,   4,    79,    3,     11,   {81, 132},  fourColours(),                   12,  1.1,   63,  fadeIn,   1.0),
      //        scene level goal capped trace next enter
      phaseFour(52,   1,    15,  true,  true,  68,  fadeIn),
      phaseFour(53,   2,    17,  false, true,  54,  circleIn),
      phaseFour(54,   3,    19,  true,  false, 55,  circleIn),
      phaseFour(55,   4,    21,  true,  false, 42,  circleIn),
      bonusRound(),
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
