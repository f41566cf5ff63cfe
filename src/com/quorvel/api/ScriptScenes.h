// ScriptScenes: the script API's operations on scene switches, transitions,
// game attributes, fonts and atlases (ScriptScenes.cpp), registered by name on
// the Script class by describe(); the game's scripts reach them unqualified
// through the bases in GameScripts.h.
//
// Depends on: runtime, the models and the kit by forward declaration.
// Does not: include the engine, or hold state of its own (the
// class-wide values are Script::s).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Dynamic.h"

namespace runtime {
template <class Self>
class ClassBuilder;
}  // namespace runtime
namespace quorvel::behavior {
class Script;
}  // namespace quorvel::behavior
namespace quorvel::graphics::transitions {
class Transition;
}  // namespace quorvel::graphics::transitions
namespace quorvel::models {
class Font;
class Scene;
}  // namespace quorvel::models

namespace quorvel::api {

struct ScriptScenes {
  // Without an engine the requests do nothing and the reads answer null,
  // -1 (the scene's ID), "", 0 or false.
  using TransitionPtr = std::shared_ptr<graphics::transitions::Transition>;
  // The engine's switch: ignored while a transition of the last switch
  // runs; a null transition (or one of 0 seconds) shows nothing. The new
  // scene loads in a later frame.
  static void switchScene(int32_t sceneID, const TransitionPtr& leave = nullptr, const TransitionPtr& enter = nullptr);
  static void reloadCurrentScene(const TransitionPtr& leave = nullptr, const TransitionPtr& enter = nullptr);
  static std::shared_ptr<models::Scene> getScene();
  static int32_t getCurrentScene();
  static std::string getCurrentSceneName();
  // The ID of the game's first scene named exactly so; 0 when none is.
  static int32_t getIDForScene(const std::string& sceneName);
  // Whether the game has a scene of that ID. Only for the game's C++
  // scripts: by name they read the game model's scenes.
  static bool hasScene(int32_t sceneID);
  static int32_t getSceneWidth();
  static int32_t getSceneHeight();
  static bool isTransitioning();

  // Transitions for switchScene, which starts them. Colours are ARGB; by
  // name, a missing colour is opaque black.
  static constexpr int32_t OPAQUE_BLACK = static_cast<int32_t>(0xFF000000u);
  static TransitionPtr createFadeOut(double duration, int32_t color = OPAQUE_BLACK);
  static TransitionPtr createFadeIn(double duration, int32_t color = OPAQUE_BLACK);
  static TransitionPtr createCircleOut(double duration, int32_t color = OPAQUE_BLACK);
  static TransitionPtr createCircleIn(double duration, int32_t color = OPAQUE_BLACK);
  static TransitionPtr createRectangleOut(double duration, int32_t color = OPAQUE_BLACK);
  static TransitionPtr createRectangleIn(double duration, int32_t color = OPAQUE_BLACK);
  // 10 blinds.
  static TransitionPtr createBlindsOut(double duration, int32_t color = OPAQUE_BLACK);
  static TransitionPtr createBlindsIn(double duration, int32_t color = OPAQUE_BLACK);
  // About 50 bubbles.
  static TransitionPtr createBubblesOut(double duration, int32_t color = OPAQUE_BLACK);
  static TransitionPtr createBubblesIn(double duration, int32_t color = OPAQUE_BLACK);
  // From single pixels to 15-pixel blocks, and back; the second argument
  // is accepted for old scripts and changes nothing.
  static TransitionPtr createPixelizeOut(double duration, int32_t unused = 0);
  static TransitionPtr createPixelizeIn(double duration, int32_t unused = 0);
  // Fades away a photograph of everything on screen (the root sprite).
  static TransitionPtr createCrossfadeTransition(double duration);
  // Slides the scene (the master sprite over the colour layer) towards
  // "up", "down", "left" or "right"; the slide reports any other word.
  static TransitionPtr createSlideTransition(double duration, const std::string& direction);
  static TransitionPtr createSlideUpTransition(double duration);
  static TransitionPtr createSlideDownTransition(double duration);
  static TransitionPtr createSlideLeftTransition(double duration);
  static TransitionPtr createSlideRightTransition(double duration);

  // The engine's game attributes by display name (case-sensitive); a write
  // tells no listener.
  static runtime::Dynamic getGameAttribute(const std::string& name);
  static void setGameAttribute(const std::string& name, const runtime::Dynamic& value);
  // The game data's font resource of that ID; null for any other ID.
  static std::shared_ptr<models::Font> getFont(int32_t fontID);
  // Requests the next scene load carries out: any ID is accepted.
  static void loadAtlas(int32_t atlasID);
  static void unloadAtlas(int32_t atlasID);
  // Whether the game's atlas of that ID has its images loaded.
  static bool atlasIsLoaded(int32_t atlasID);

  // Registers these operations by name on the Script class.
  static void describe(runtime::ClassBuilder<behavior::Script>& c);
};

}  // namespace quorvel::api
