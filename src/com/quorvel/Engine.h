// Engine: the singleton that holds the running game's state — the scene and
// the scene to come, the transitions of a switch, the display tree under the
// main sprite, the listener tables, the 32 sound channels, the game
// attributes and the time accumulators — and runs the fixed-step loop: every
// displayed frame feeds an accumulator (clamped to 200 ms per frame) from
// which steps of 10 ms run, each followed by the input's end-of-step reset,
// then one drawing pass.
//
// Class-wide state (constants, flags, screen and camera metrics, the
// singleton) is static; `resetStatics` puts it back for a restart.
//
// Depends on: kit (display list, timer, tweens), the main sprite's engine
// view, Config, the input stand-in, SoundChannel. Does not: load scenes,
// actors, physics or drawing listeners' graphics yet — the scene is an empty
// one until scene loading exists, and each step part that needs a later
// subsystem is marked where it runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/EngineRoot.h"
#include "com/quorvel/event/QuorvelEvent.h"
#include "com/quorvel/models/SoundChannel.h"
#include "kit/display/Bitmap.h"
#include "kit/display/Stage.h"
#include "runtime/Object.h"

namespace quorvel {

class Engine : public runtime::Object {
  HELIX_CLASS(Engine)
 public:
  // ---- class-wide state
  static std::shared_ptr<Engine> engine;
  static kit::StagePtr stage;
  static std::shared_ptr<event::EventMaster> events;
  static int STEP_SIZE;
  static int MS_PER_SEC;
  static int ITERATIONS;
  static double physicsScale;
  static double SCALE;
  static std::string IMG_BASE;
  static std::string INTERNAL_SHIFT;
  static std::string INTERNAL_CTRL;
  static std::string DOODAD;
  static bool NO_PHYSICS;
  static bool DEBUG_DRAW;
  static bool paused;
  static bool started;
  static bool inFocus;
  static bool landscape;
  static bool limitCameraToScene;
  static double cameraX, cameraY;
  static double screenScaleX, screenScaleY;
  static double unzoomedScaleX, unzoomedScaleY;
  static int screenOffsetX, screenOffsetY;
  static int screenWidth, screenHeight;
  static int screenWidthHalf, screenHeightHalf;
  static int sceneWidth, sceneHeight;
  static int paddingLeft, paddingRight, paddingTop, paddingBottom;
  static double elapsedTime;
  static int32_t totalElapsedTime;
  static double timeScale;

  // Made only by the main sprite when loading completes; begins the first
  // scene before it returns. Use `create`, which also registers the
  // singleton (the constructor cannot hand out a shared reference).
  static std::shared_ptr<Engine> create(const EngineRootPtr& root);
  explicit Engine(EngineRootPtr root);
  ~Engine() override;

  void begin(int initSceneID);
  void pause();
  void unpause();
  static bool isPaused() { return paused; }
  void onFocus();
  void onFocusLost();
  void focusChanged(bool lost);

  runtime::Dynamic getGameAttribute(const std::string& name) const;
  void setGameAttribute(const std::string& name, const runtime::Dynamic& value);

  void addTask(const runtime::Dynamic& task);
  void removeTask(const runtime::Dynamic& task);

  static double toPixelUnits(double value) { return value * physicsScale; }
  static double toPhysicalUnits(double value) { return value / physicsScale; }

  // ---- the main loop
  void onUpdate();
  void postUpdate(double now);
  void update(double elapsed);
  void draw();

  // ---- screen
  void setFullScreen(bool value);
  void toggleFullScreen() { setFullScreen(!isFullScreen); }
  void onWindowFullScreen();
  void onWindowResize();
  void onWindowRestore();
  void reloadScreen();
  void shakeScreen(double intensity, double duration);
  void stopShakingScreen();
  void setStatsVisible(bool visible);

  // ---- scenes (the empty scene until scene loading exists)
  void loadScene();
  // Drops the scene-level tables: listener tables, tasks.
  void cleanup();

  // ---- listener walks: each listener gets the values, then the list
  static void invokeListeners(const runtime::Dynamic& listeners);
  static void invokeListeners2(const runtime::Dynamic& listeners, const runtime::Dynamic& a);
  static void invokeListeners3(const runtime::Dynamic& listeners, const runtime::Dynamic& a,
                               const runtime::Dynamic& b);
  static void invokeListeners4(const runtime::Dynamic& listeners, const runtime::Dynamic& a,
                               const runtime::Dynamic& b, const runtime::Dynamic& c);
  static void invokeListeners5(const runtime::Dynamic& listeners, const runtime::Dynamic& a,
                               const runtime::Dynamic& b, const runtime::Dynamic& c, const runtime::Dynamic& d);
  static void invokeListeners6(const runtime::Dynamic& listeners, const runtime::Dynamic& a,
                               const runtime::Dynamic& b, const runtime::Dynamic& c, const runtime::Dynamic& d,
                               const runtime::Dynamic& e);
  void soundFinished(int channelNum);

  static void resetStatics();

  // ---- scene, transitions and timing
  runtime::ObjectPtr scene;  // the loaded scene; steps run only while it is set
  int sceneToEnter = 0;
  bool sceneInitialized = false;
  runtime::ObjectPtr leave, enter;  // transitions, reached by name (start, isComplete, ...)
  double gravityX = 0, gravityY = 0;
  double lastTime = 0;
  double acc = 0;
  double mx = 0, my = 0;
  bool keyPollOccurred = false;
  runtime::Dynamic tasks = runtime::Dynamic::array();

  // ---- display tree
  EngineRootPtr root;
  kit::ShapePtr colorLayer;
  kit::SpritePtr master;
  kit::SpritePtr hudLayer;
  kit::SpritePtr transitionLayer;
  kit::SpritePtr debugLayer;
  kit::SpritePtr shaderLayer;
  runtime::Dynamic g;  // the drawing context handed to drawing listeners

  // ---- atlases
  runtime::Dynamic loadedAtlases, atlasesToLoad, atlasesToUnload;

  // ---- screen and effects
  double zoomMultiplier = 1.0;
  bool isHUDZoomable = false;
  int shakeTimer = 0;
  double shakeIntensity = 0;
  bool isShaking = false;
  bool isFullScreen = false;
  bool ignoreResize = false;
  runtime::Dynamic shaders;
  bool tileUpdated = false;

  // ---- sound and game state
  std::vector<models::SoundChannelPtr> channels;
  runtime::Dynamic gameAttributes;
  runtime::Dynamic actorsToCreateInNextScene;

  // ---- listener tables (lists are arrays of functions; keyed tables maps of lists)
  runtime::Dynamic whenKeyPressedListeners;
  bool hasKeyPressedListeners = false;
  runtime::Dynamic whenAnyKeyPressedListeners, whenAnyKeyReleasedListeners;
  runtime::Dynamic whenAnyGamepadPressedListeners, whenAnyGamepadReleasedListeners;
  runtime::Dynamic whenTypeGroupCreatedListeners, whenTypeGroupDiesListeners;
  runtime::Dynamic typeGroupPositionListeners;
  runtime::Dynamic collisionListeners;
  runtime::Dynamic soundListeners, channelListeners;
  runtime::Dynamic whenUpdatedListeners, whenDrawingListeners;
  runtime::Dynamic whenMousePressedListeners, whenMouseReleasedListeners;
  runtime::Dynamic whenMouseMovedListeners, whenMouseDraggedListeners;
  runtime::Dynamic whenPausedListeners;
  runtime::Dynamic fullscreenListeners, screenSizeListeners, gameScaleListeners;
  runtime::Dynamic whenSwipedListeners;
  runtime::Dynamic whenMTStartListeners, whenMTDragListeners, whenMTEndListeners;
  runtime::Dynamic whenFocusChangedListeners;
  runtime::Dynamic nativeListeners;

 private:
  void newListenerTables();
  void registerStageListeners();
  void removeStageListeners();
  runtime::Dynamic enterFrameListener_, activateListener_, deactivateListener_, resizeListener_;
  runtime::Dynamic restoreListener_, fullScreenListener_;
  kit::StagePtr listenedStage_;
};
using EnginePtr = std::shared_ptr<Engine>;

}  // namespace quorvel
