/*
 * Closes the main game with two scenes, the first handing over to the second by a timed switch.
 * The win-count scene queues that switch in init and builds its banner from the drawing listener,
 * so the two run independently of each other. The game-won screen does its placing and its hit
 * once in init, then leaves the rest to two drawing listeners and two key listeners, none of which
 * touches the scene object.
 */
#include "scripts/screens/GameWonScenes.h"

#include <memory>

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/models/actor/Actor.h"
#include "kit/tween/Easing.h"
#include "scripts/common/KeyStates.h"
#include "scripts/common/SceneSwitching.h"
#include "scripts/screens/TextLines.h"

namespace scripts {

// A named namespace of its own: the unity build puts this file beside other
// screens whose file-local names are the same.
namespace game_won {
namespace {

using runtime::Args;
using runtime::Dynamic;

constexpr int32_t BANNER_TYPE = 204;
constexpr int32_t GAME_WON_SCENE = 43, START_UP_SCENE = 44, ACT_FIVE_SCENE = 64;
constexpr int32_t LIGHT_BLUE = 0xC0EEFF;
constexpr double SWITCH_DELAY_MS = 3000;
constexpr int32_t CENTRED_PICTURE = 4;

const screens::TextLine THANKS{155, 75, "Thanks for playing!"};
const screens::TextLine CONTINUE_ON{157, 130, "Continue on to Phase 5 at your own risk..."};

// One drawing listener per line, each setting its own font.
Dynamic lineDrawer(const screens::TextLine& line) {
  // The lambda keeps a reference to the line, not a copy, so the line must outlive the listener.
  // The two namespace constants do; a temporary would dangle by the first drawn frame.
  return Dynamic::function([&line](Args a) {
    if (auto g = quorvel::api::drawingContextOf(a)) screens::drawLine(*g, line);
    return Dynamic();
  });
}

}  // namespace
}  // namespace game_won

using namespace game_won;

HELIX_DEFINE_SCRIPT(SceneEvents_42, quorvel::api::GameSceneScript) {
  c.attribute("Win Count", &SceneEvents_42::_WinCount);
}

void SceneEvents_42::init() {
  // The task holds nothing of the scene: it only asks the engine to switch.
  runLater(SWITCH_DELAY_MS, Dynamic::function([](Args) {
             switchToScene(GAME_WON_SCENE, {TransitionKind::fadeOut, 1.0, LIGHT_BLUE},
                           {TransitionKind::fadeIn, 1.0, LIGHT_BLUE});
             return Dynamic();
           }));
  addWhenDrawingListener(nullptr, bound(*this, [](SceneEvents_42& self, Args) { self.countFrame(); }));
}

void SceneEvents_42::countFrame() {
  _WinCount += 1;
  // The count goes from 0 to 1 on the first frame and builds the banner; from 2 on this returns,
  // so one visit creates one banner.
  if (_WinCount != 1) return;
  createRecycledActor(getActorType(BANNER_TYPE), 0, 0, MIDDLE);
  // Must directly follow the creation: any other actor created in between would be the one
  // returned here and faded in instead.
  auto banner = getLastCreatedActor();
  if (!banner) return;
  banner->alpha = 0;
  banner->fadeTo(1, 1, Dynamic(kit::Linear::easeNone()));
  // x is the left edge, so half the banner's width comes off the middle: a banner 200 wide on a
  // screen 640 wide gets 320 - 100 = 220.
  banner->setX(getScreenWidth() * 0.5 - banner->getWidth() * 0.5);
  banner->setY(getScreenHeight() * 0.5 - banner->getHeight() * 0.5);
  banner->growTo(1.5, 1.5, 4, Dynamic(kit::Linear::easeNone()));
}

HELIX_DEFINE_SCRIPT(SceneEvents_43, quorvel::api::GameSceneScript) {}

void SceneEvents_43::init() {
  if (auto picture = getActor(CENTRED_PICTURE)) picture->setX(getScreenWidth() * 0.5 - picture->getWidth() * 0.5);
  sendAnalyticsHit("game%20won", "Game%20won");
  addWhenDrawingListener(nullptr, lineDrawer(THANKS));
  addWhenDrawingListener(nullptr, lineDrawer(CONTINUE_ON));
  addKeyStateListener("Z", Dynamic::function([](Args a) {
                        if (keyWentDown(a))
                          switchToScene(START_UP_SCENE, {TransitionKind::fadeOut, 2.0}, {TransitionKind::fadeIn, 0.5});
                        return Dynamic();
                      }));
  addKeyStateListener("Next/Start", Dynamic::function([](Args a) {
                        if (keyWentDown(a))
                          switchToScene(ACT_FIVE_SCENE, {TransitionKind::fadeOut, 1.0}, {TransitionKind::fadeIn, 0.5});
                        return Dynamic();
                      }));
}

}  // namespace scripts
