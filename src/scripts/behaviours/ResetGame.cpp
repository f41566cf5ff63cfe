/*
 * Sends the game to the title scene from two places: the shortcut listener and a periodic task
 * that counts idle ticks. The mouse and key listeners work against that task by writing 0 to the
 * same game attribute. Apart from the shortcut's name, the class holds no state of its own.
 */
#include "scripts/behaviours/ResetGame.h"

#include "com/quorvel/api/ListenerBodies.h"
#include "scripts/common/GameAttributes.h"
#include "scripts/common/SceneSwitching.h"

namespace scripts::behaviours {

namespace {

constexpr int32_t TITLE_SCENE = 57;
constexpr double TICK_MS = 1000;
// Compared with a count of ticks, so it means seconds only while TICK_MS is 1000.
constexpr double IDLE_SECONDS = 240;
const char* const IDLE_COUNTER = "Idle Counter";

void resetToTitle() { switchToScene(TITLE_SCENE, {TransitionKind::fadeOut, 0.01}, {TransitionKind::fadeIn, 1}); }

void clearIdleCount() { quorvel::api::ScriptScenes::setGameAttribute(IDLE_COUNTER, runtime::Dynamic(0)); }

}  // namespace

HELIX_DEFINE_SCRIPT(Design_132_132_ResetGame, quorvel::api::GameSceneScript) {
  c.attribute("Shortcut Control", &Design_132_132_ResetGame::_ShortcutControl);
}

void Design_132_132_ResetGame::init() {
  addKeyStateListener(_ShortcutControl, bound(*this, [](Design_132_132_ResetGame&, runtime::Args args) {
                        // The listener also hears the control go up; the first argument lets only
                        // a press through.
                        if (!args.empty() && args[0].toBool()) resetToTitle();
                      }));
  runPeriodically(TICK_MS, bound(*this, [](Design_132_132_ResetGame&, runtime::Args) {
                    addToAttribute(IDLE_COUNTER, 1);
                    // Tested after the increment and before the comparison, so a held "up" keeps
                    // the count from reaching the limit.
                    if (isKeyDown("up")) clearIdleCount();
                    // Only the exact count: one already past it (from an
                    // earlier scene) waits for activity to start again.
                    if (attributeNumber(IDLE_COUNTER) == IDLE_SECONDS) {
                      resetToTitle();
                      // Without this the next tick would make 241, which the exact comparison
                      // never matches.
                      clearIdleCount();
                    }
                  }));
  addMouseDraggedListener(bound(*this, [](Design_132_132_ResetGame&, runtime::Args) { clearIdleCount(); }));
  addAnyKeyPressedListener(bound(*this, [](Design_132_132_ResetGame&, runtime::Args) { clearIdleCount(); }));
}

}  // namespace scripts::behaviours
