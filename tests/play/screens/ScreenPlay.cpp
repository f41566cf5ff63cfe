/*
 * Lets screen tests check what a scene draws and where it leads by reading the engine's state.
 * Drawn text is found by comparing a frame with one made while the scene's script is disabled, and
 * its width is then held against the font's own measure. Switches are read as text, so one
 * comparison covers both transitions and the target.
 */
#include "play/screens/ScreenPlay.h"

#include <gtest/gtest.h>

#include "com/quorvel/api/ScriptScenes.h"
#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/models/Font.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "kit/display/BitmapData.h"

namespace play::screens {

// Scene 42 is looked up as "SceneEvents_42"; null comes back when there is no such behaviour.
std::shared_ptr<quorvel::behavior::Script> sceneScript(PlayGame& game, int scene) {
  const auto& behaviors = game.engine().scenes.behaviors;
  auto behaviour = behaviors ? behaviors->find("SceneEvents_" + std::to_string(scene)) : nullptr;
  return behaviour ? behaviour->script : nullptr;
}

Box drawnBox(PlayGame& game, int top, int bottom, int left, int right) {
  auto script = sceneScript(game, game.sceneId());
  auto wrapper = script ? script->wrapper.lock() : nullptr;
  if (!wrapper) {
    ADD_FAILURE() << "scene " << game.sceneId() << " has no script";
    return {};
  }
  // Taken before the script is disabled; the step after that redraws the frame without it.
  // Whatever else changes in the band between the two frames counts as drawn too.
  const auto drawn = game.frameImage();
  wrapper->enabled = false;
  game.steps(1);
  const auto without = game.frameImage();
  wrapper->enabled = true;
  game.steps(1);
  return play::levels::differingBox(*drawn, *without, left, top, right, bottom);
}

double textWidth(int font, const std::string& text) {
  auto f = quorvel::api::ScriptScenes::getFont(font);
  // An unknown font measures 0.
  return f && f->font ? f->font->getTextWidth(text, f->letterSpacing) : 0;
}

std::string switchInProgress(const PlayGame& game) {
  auto& scenes = game.engine().scenes;
  if (!scenes.isTransitioning()) return "none";
  return play::levels::describeTransition(scenes.leave) + " -> " + play::levels::describeTransition(scenes.enter) +
         " to " + std::to_string(scenes.sceneToEnter);
}

void arrive(PlayGame& game, int scene) {
  // A failed assertion leaves only this function, so the calling test runs on.
  ASSERT_TRUE(game.stepUntilScene(scene)) << "scene " << scene << " (now " << game.sceneId() << ")";
}

void switchFromTest(int scene) { quorvel::api::ScriptScenes::switchScene(scene); }

}  // namespace play::screens
