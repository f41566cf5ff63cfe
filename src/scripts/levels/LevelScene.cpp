/*
 * Runs a level from its row: init stores region 0, resets the state and then registers the row's
 * listeners, which work together through a few shared values. A catch raises _ViralGenomeCount,
 * the goal check turns that into _Win, and announcing _Win starts the banner. The outcome watcher
 * reads _Win and the game attribute "Lives" on its own and asks for the next scene. Spawning,
 * catching and escaping test the same values, so a change to when either is set reaches all of
 * them.
 */
#include "scripts/levels/LevelScene.h"

#include <algorithm>
#include <memory>

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/models/Font.h"
#include "com/quorvel/models/Region.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/Collision.h"
#include "kit/tween/Easing.h"
#include "runtime/Trace.h"
#include "scripts/common/SceneSwitching.h"
#include "scripts/screens/TextLines.h"

namespace scripts::levels {

namespace {

using quorvel::graphics::G;
using quorvel::models::Actor;
using quorvel::models::actor::Collision;
using runtime::Args;
using runtime::Dynamic;

constexpr int32_t WHITE = 0xFFFFFF;
constexpr int32_t BLACK = 0;

// The bonus round's "Seconds": from 3.6 down by 0.2 every 5 s to 2.2.
constexpr double SECONDS_START = 3.6, SECONDS_FLOOR = 2.2, SECONDS_STEP = 0.2;
constexpr int32_t SECONDS_TIMER_MS = 5000;

// Null when the object is no actor, so callers test the result before using it.
std::shared_ptr<Actor> actorOf(const runtime::ObjectPtr& object) { return std::dynamic_pointer_cast<Actor>(object); }

// An empty argument list gives a null value, which the handlers then reject by type.
Dynamic first(Args args) { return args.empty() ? Dynamic() : args[0]; }

std::shared_ptr<Actor> actorArg(Args args) {
  return !args.empty() && args[0].isObject() ? actorOf(args[0].asObject()) : nullptr;
}

// Game attributes read as numbers: a missing one counts as 0.
double numberAttribute(const std::string& name) {
  return quorvel::api::ScriptText::asNumber(quorvel::api::ScriptScenes::getGameAttribute(name));
}

// A missing attribute (or one that holds no number) fails every comparison.
bool attributeAbove(const std::string& name, double floor) {
  const Dynamic value = quorvel::api::ScriptScenes::getGameAttribute(name);
  return value.isNumber() && value.toFloat() > floor;
}

std::string numberText(double value) { return Dynamic(value).toString(); }

}  // namespace

void LevelScene::init() {
  // The region must be fetched before the loop below, since the hover, enter and leave listeners
  // are attached to the value stored here.
  _Region0 = getRegion(REGION);
  propertyChanged("_Region0", Dynamic(_Region0));
  _Win = false;
  propertyChanged("_Win", Dynamic(_Win));
  _ViralGenomeCount = 0;
  propertyChanged("_ViralGenomeCount", Dynamic(_ViralGenomeCount));
  setStartAttributes();
  sendAnalyticsHit("level%20start", level_.startLabel);
  // The row's order is the registration order, and a listener the row leaves out is a feature the
  // level lacks.
  for (const FrameListener which : level_.listeners) registerListener(which);
  runPeriodically(level_.spawnIntervalMs, bound(*this, [](LevelScene& s, Args) { s.spawnTick(); }));
}

// In one order for every level; a row leaves out what it does not set.
void LevelScene::setStartAttributes() {
  // Lives and phase are optional values, not zeros: an empty one keeps what the attribute already
  // holds, so lives can carry over from one level to the next.
  if (level_.lives) setGameAttribute("Lives", Dynamic(*level_.lives));
  if (level_.phase) setGameAttribute("Phase", Dynamic(*level_.phase));
  if (level_.clearsCounter) setGameAttribute("Counter Variable", Dynamic(0));
  if (level_.setsMoveCheck) setGameAttribute("Move Check", Dynamic(true));
  setGameAttribute("Drag Check", Dynamic(false));
  if (level_.clearsBonusCounters) {
    setGameAttribute("Bonus Round Counter", Dynamic(0));
    setGameAttribute("Bonus Score", Dynamic(0));
  }
  // The count starts at 1, not 0, so a spawn cap of 5 is reached after four more.
  setGameAttribute("Actors on Stage", Dynamic(1));
}

void LevelScene::registerListener(FrameListener which) {
  switch (which) {
    case FrameListener::goalCheck:
      addWhenUpdatedListener(nullptr, bound(*this, [](LevelScene& s, Args) { s.checkGoal(); }));
      break;
    case FrameListener::genomeCatch:
      addCollisionListener(getActor(level_.playerActor),
                           collisionListener(*this, [](LevelScene& s, const Collision& c) { s.onPlayerCollision(c); }));
      break;
    case FrameListener::outcomeWatcher:
      addWhenUpdatedListener(nullptr, bound(*this, [](LevelScene& s, Args) { s.watchOutcome(false); }));
      break;
    case FrameListener::outcomeWatcherAtOnce:
      // Differs from the watcher above only after a win; a loss leaves at once in both.
      addWhenUpdatedListener(nullptr, bound(*this, [](LevelScene& s, Args) { s.watchOutcome(true); }));
      break;
    case FrameListener::pauseShade:
      addWhenDrawingListener(nullptr, drawingListener(*this, [](LevelScene& s, G& g) { s.drawPauseShade(g); }));
      break;
    case FrameListener::pauseKey:
      addWhenUpdatedListener(nullptr, bound(*this, [](LevelScene& s, Args) { s.checkPauseKey(); }));
      break;
    case FrameListener::headsUpDisplay:
      addWhenDrawingListener(nullptr, drawingListener(*this, [](LevelScene& s, G& g) { s.drawHeadsUpDisplay(g); }));
      break;
    case FrameListener::regionHoverEnter: addMouseOverActorListener(_Region0, mouseInRegionWhen(1, true)); break;
    case FrameListener::regionHoverLeave: addMouseOverActorListener(_Region0, mouseInRegionWhen(-1, false)); break;
    case FrameListener::dragStop:
      // A row may list this listener without naming a pair; then nothing is registered.
      if (level_.dragStop)
        addSceneCollisionListener(Dynamic(level_.dragStop->first), Dynamic(level_.dragStop->second),
                                  collisionListener(*this, [](LevelScene& s, const Collision& c) { s.onDragStop(c); }));
      break;
    case FrameListener::colourSelectors: addColourSelectorListeners(*this, level_.playerActor, level_.colours); break;
    case FrameListener::colourKeys: addColourKeyListeners(*this, level_.playerActor, level_.colours); break;
    case FrameListener::secondsTimer:
      // Set here and not in init, so the value starts afresh together with the timer that lowers
      // it.
      _Seconds = SECONDS_START;
      runPeriodically(SECONDS_TIMER_MS, bound(*this, [](LevelScene& s, Args) { s.lowerSeconds(); }));
      break;
    case FrameListener::heroEntersRegion: addActorEntersRegionListener(_Region0, playerInRegion(true)); break;
    case FrameListener::heroLeavesRegion: addActorExitsRegionListener(_Region0, playerInRegion(false)); break;
    case FrameListener::escape:
      addActorExitsRegionListener(_Region0, bound(*this, [](LevelScene& s, Args a) { s.onLeavingRegion(first(a)); }));
      break;
    case FrameListener::winFlow:
      // Hears the propertyChanged calls for "_Win"; assigning _Win without that call would bring
      // no banner.
      addPropertyChangeListener("_Win", Dynamic(),
                                bound(*this, [](LevelScene& s, Args a) { s.onWinAnnounced(first(a)); }));
      break;
  }
}

// A mouse-over listener on region 0: the mouse state `state` (1 entered,
// -1 left) tells the behaviours whether the mouse is over the region.
Dynamic LevelScene::mouseInRegionWhen(int32_t state, bool over) {
  return bound(*this, [state, over](LevelScene&, Args a) {
    if (!a.empty() && a[0].isNumber() && a[0].toInt() == state) setGameAttribute("Mouse in Region", Dynamic(over));
  });
}

// An enter or leave listener on region 0 that tells whether the player's
// actor is inside.
Dynamic LevelScene::playerInRegion(bool inside) {
  return bound(*this, [inside](LevelScene& s, Args a) {
    auto actor = actorArg(a);
    // Compares identity with the actor that has the player's id now, so other actors crossing the
    // edge change nothing.
    if (actor && actor == getActor(s.level_.playerActor)) setGameAttribute("Velko in Region", Dynamic(inside));
  });
}

// Runs on every step once the goal is reached, and so announces the win on
// every step: the win flow counts the announcements and acts on the first.
void LevelScene::checkGoal() {
  // With a goal of 20, counts 0 to 19 return here and 20 wins.
  if (_ViralGenomeCount < level_.goal) return;
  _Win = true;
  propertyChanged("_Win", Dynamic(_Win));
  setGameAttribute("Win", Dynamic(_Win));
}

void LevelScene::onPlayerCollision(const Collision& collision) {
  auto other = actorOf(collision.otherActor);
  // Touches by other types end here, without count or sound.
  if (!other || other->core.typeID != level_.genomeType) return;
  // The endless round has no win to stop the count, so remaining lives decide there; elsewhere
  // catches stop counting once _Win is set.
  if (level_.endless ? attributeAbove("Lives", 0) : !_Win) {
    _ViralGenomeCount += 1;
    propertyChanged("_ViralGenomeCount", Dynamic(_ViralGenomeCount));
    if (auto light = getActor(level_.catchLight)) {
      light->enableActorDrawing();
      light->setAnimation("Light");
      // Restarts the flash from its first frame, also when the light is still showing an earlier
      // catch.
      light->setCurrentFrame(0);
    }
    // The task takes the id alone and looks the light up again 700 ms later, when it may be gone.
    const int32_t lightId = level_.catchLight;
    runLater(700, Dynamic::function([lightId](Args) {
               if (auto light = getActor(lightId)) {
                 light->disableActorDrawing();
                 light->setAnimation("Default");
               }
               return Dynamic();
             }));
  }
  // Outside the test above, so a touch that no longer counts is still heard.
  playSound(getSound(CATCH_SOUND));
}

// Lives run out before a win counts: a level won and lost in one step is lost.
// Both switches are asked for on every step; the engine takes the first.
void LevelScene::watchOutcome(bool leaveAtOnce) {
  // A missing "Lives" also fails the test and so leads to the result screen.
  if (!attributeAbove("Lives", 0)) {
    // Stored before the switch is asked for, so the count is in place when the result screen
    // starts.
    if (level_.endless) setGameAttribute("Bonus Viral Counter", Dynamic(_ViralGenomeCount));
    switchToScene(RESULT_SCENE, createFadeOut(level_.lossFadeOutSeconds, WHITE), createFadeIn(1.0, WHITE));
    return;
  }
  if (!_Win) return;
  // Copied out of the row so that the delayed call below needs neither the script nor its level.
  const int32_t next = level_.nextScene;
  const EnterTransition enter = level_.nextEnter;
  const double enterSeconds = level_.nextEnterSeconds;
  const auto leave = [next, enter, enterSeconds] {
    switchToScene(
        next, createFadeOut(1.0, BLACK),
        enter == EnterTransition::circleIn ? createCircleIn(enterSeconds, BLACK) : createFadeIn(enterSeconds, BLACK));
  };
  if (leaveAtOnce) {
    leave();
    return;
  }
  // _Win stays true, so each later step queues one more of these. The first falls due 2 s after
  // the win and is the one that counts.
  runLater(2000, Dynamic::function([leave](Args) {
             leave();
             return Dynamic();
           }));
}

void LevelScene::drawPauseShade(G& context) {
  // The listener stays registered all the time, and this test alone makes the shade come and go.
  if (!isPaused()) return;
  context.fillColor = BLACK;
  context.alpha = 0.5;
  context.fillRect(0, 0, getScreenWidth(), getScreenHeight());
}

// Runs while the engine is paused too, which is what lets it resume.
void LevelScene::checkPauseKey() {
  if (!isKeyPressed("Next/Start")) return;
  if (isPaused())
    unpause();
  else
    pause();
}

void LevelScene::drawHeadsUpDisplay(G& context) {
  // Set before the texts are measured, so that widths and drawing use the same font.
  context.setFont(getFont(HUD_FONT));
  const auto width = [&context](const std::string& text) { return screens::textWidth(context, text); };
  const double screenWidth = getScreenWidth();
  const std::string count = numberText(_ViralGenomeCount);
  context.drawString(numberText(numberAttribute("Lives")), 45, 10);
  if (level_.endless) {
    // Keeps the middle of the count at a fixed distance from the right edge as digits are added.
    // On a 640 wide screen with a gap of 60, a text 20 wide starts at 570 and one 30 wide at 565;
    // both have their middle at 580.
    context.drawString(count, screenWidth - (width(count) * 0.5 + level_.countCentreGap), 10);
    if (auto light = getActor(level_.catchLight))
      light->setXCenter(screenWidth - (width(count) * 0.5 + level_.lightCentreGap));
  } else {
    // The count's right end stays put and it grows to the left, away from the goal text. With a
    // count gap of 30 and a goal margin of 20, 10 pixels remain between the two.
    context.drawString(count, screenWidth - (width(count) + width(level_.goalText) + level_.countGap), 10);
  }
  context.drawString(level_.phaseLabel, screenWidth * 0.5 - width(level_.phaseLabel) * 0.5, 10);
  if (!level_.endless)
    context.drawString(level_.goalText, screenWidth - (width(level_.goalText) + level_.goalMargin), 10);
  // Layers are set again on each draw. After the win the player is no longer raised, which lets a
  // kept banner stay above it; a level that keeps none has a null _SuccessWindow and raises
  // nothing.
  if (!_Win) {
    if (auto player = getActor(level_.playerActor)) player->bringToFront();
  } else if (_SuccessWindow) {
    if (level_.bannerKeeping == BannerKeeping::toTop) _SuccessWindow->bringToFront();
    if (level_.bannerKeeping == BannerKeeping::oneLayerUp) _SuccessWindow->bringForward();
  }
}

// The touch holds the first actor of the pair where it is for a tenth of a
// second and takes the player's control away meanwhile.
void LevelScene::onDragStop(const Collision& collision) {
  auto held = actorOf(collision.thisActor);
  if (!held) return;
  setGameAttribute("Drag Check", Dynamic(false));
  setGameAttribute("Move Check", Dynamic(false));
  // A move to its own position takes the place of the one under way, which is what stops the
  // actor.
  held->moveTo(held->getX(), held->getY(), level_.dragStopSeconds, Dynamic(kit::Quad::easeOut()));
  const std::weak_ptr<Actor> weakHeld = held;
  runLater(100, Dynamic::function([weakHeld](Args) {
             // Comes before the actor is tested: control must return even if the held actor has
             // gone meanwhile.
             setGameAttribute("Move Check", Dynamic(true));
             auto actor = weakHeld.lock();
             // Dragging resumes only with the mouse still over the actor and the actor fully
             // opaque. Alpha runs from 0 to 1, so 1 gives 100 and passes, while 0.5 gives 50 and
             // fails.
             if (actor && actor->isMouseOver() && actor->alpha * 100 == 100)
               setGameAttribute("Drag Check", Dynamic(true));
             return Dynamic();
           }));
}

// An escaping actor shrinks as it drifts on and may cross the region's edge
// again before it is recycled: that is still the one escape, so it costs one
// life and comes off "Actors on Stage" once.
void LevelScene::onLeavingRegion(const Dynamic& leaving) {
  auto actor = leaving.isObject() ? actorOf(leaving.asObject()) : nullptr;
  if (!actor || actor->core.typeID != ESCAPING_TYPE) return;
  // Drops entries whose actor no longer exists, so the list cannot grow over a long level.
  std::erase_if(escaping_, [](const std::weak_ptr<Actor>& e) { return e.expired(); });
  const auto alreadyEscaping = [&actor](const std::weak_ptr<Actor>& e) { return e.lock() == actor; };
  if (std::any_of(escaping_.begin(), escaping_.end(), alreadyEscaping)) return;
  // Recorded before the effects start, so a second crossing within the 4 s returns above and costs
  // nothing.
  escaping_.push_back(actor);
  playSound(getSound(ESCAPE_SOUND));
  startShakingScreen(0.005, 0.2);
  actor->setAnimation("Escape");
  actor->growTo(0.6, 0.6, 1.0, Dynamic(kit::Quad::easeInOut()));
  const std::weak_ptr<Actor> escaped = actor;
  // Bound to the script: once the scene is gone, this task no longer lowers the count, which may
  // by then belong to another level.
  runLater(4000, bound(*this, [escaped](LevelScene& s, Args) {
             setGameAttribute("Actors on Stage", Dynamic(numberAttribute("Actors on Stage") - 1));
             auto gone = escaped.lock();
             // The entry must go before the actor is recycled. A recycled actor can be taken
             // again, and a stale entry would make its next escape pass unnoticed. If the actor is
             // already gone, this clears the expired entries instead.
             std::erase_if(s.escaping_, [&gone](const std::weak_ptr<Actor>& e) { return e.lock() == gone; });
             if (gone) recycleActor(gone);
           }));
  // The life is lost at the crossing, not at the recycling 4 s later. The test keeps "Lives" from
  // falling below 0 when several escape together.
  if (!_Win && attributeAbove("Lives", 0)) setGameAttribute("Lives", Dynamic(numberAttribute("Lives") - 1));
}

void LevelScene::onWinAnnounced(const Dynamic& value) {
  // Announcements of false are not counted, so the reset in init cannot use up the first win.
  if (!asBoolean(value)) return;
  _WinCount += 1;
  propertyChanged("_WinCount", Dynamic(_WinCount));
  // The first announcement makes the count 1 and goes on; the next step makes it 2 and stops here.
  // Without this a banner would be created on every step.
  if (_WinCount != 1) return;
  createRecycledActor(getActorType(BANNER_TYPE), 0, 0, FRONT);
  if (level_.bannerKeeping != BannerKeeping::none) {
    // Must directly follow the creation, since it asks for the last created actor; anything
    // created in between would be taken for the banner.
    _SuccessWindow = getLastCreatedActor();
    propertyChanged("_SuccessWindow", Dynamic(_SuccessWindow));
  }
  if (auto banner = getLastCreatedActor()) {
    // Centres the banner by its size before it grows: one 200 wide on a 640 wide screen gets x =
    // 320 - 100 = 220.
    banner->setX(getScreenWidth() * 0.5 - banner->getWidth() * 0.5);
    banner->setY(getScreenHeight() * 0.5 - banner->getHeight() * 0.5);
    banner->growTo(level_.bannerScale, level_.bannerScale, 3, Dynamic(kit::Linear::easeNone()));
  }
  sendAnalyticsHit("level%20complete", level_.successLabel);
}

void LevelScene::lowerSeconds() {
  // Seven ticks, or 35 s, lead from start to floor. The max keeps rounding in the repeated
  // subtraction from ending just below it.
  if (_Seconds > SECONDS_FLOOR) _Seconds = std::max(SECONDS_FLOOR, _Seconds - SECONDS_STEP);
}

void LevelScene::spawnTick() {
  // The periodic task goes on after the win, but brings nothing in.
  if (_Win) return;
  const Dynamic onStage = getGameAttribute("Actors on Stage");
  // A level without a cap always spawns, and so does one whose attribute holds no number. Reaching
  // the cap is enough to stop: with a cap of 5, a count of 5 returns.
  if (level_.spawnCap && onStage.isNumber() && onStage.toFloat() >= *level_.spawnCap) return;
  _16 = randomInt(1, 4);
  propertyChanged("_16", Dynamic(_16));
  // The draw is 1 to 4 and the table starts at 0, so 4 reads the entry at index 3. A change to the
  // range must match the table's size.
  const SpawnCorner& corner = SPAWN_CORNERS[static_cast<size_t>(_16) - 1];
  if (level_.traceCorners) runtime::trace(Dynamic(corner.name));
  // The marker goes on the front layer and the genome on the back one, both placed from the same
  // corner entry.
  createRecycledActor(getActorType(CORNER_MARKER_TYPE), corner.markerX, corner.markerY, FRONT);
  createRecycledActor(getActorType(level_.genomeType), corner.genomeX, corner.genomeY, BACK);
}

}  // namespace scripts::levels
