// Engine: the singleton that holds the running game's state and the one
// object scripts reach by name ("com.quorvel.Engine"). Its state lives in
// parts, each in its own file: the listener tables and their walks
// (EngineListeners, held as the member `listeners`), the screen and camera
// (EngineScreen), the fixed-step loop (EngineLoop), the scene switch
// (SceneSwitch), the layers, the actor registry and the physics world's
// tables; the values models need sit below the engine in EngineSettings.
// Every field of the parts is registered here by name. What is left in this
// file: construction and start-up (`begin`), the display tree, pause and
// focus, game attributes, tasks, the 32 sound channels and the reset of
// class-wide state.
//
// Class-wide state is in one struct per part, each value under one name
// (Engine::s, Engine::kept, EngineScreen::screen, EngineLoop::loop,
// settings::EngineSettings::s), reset together by `resetStatics`; the
// values in `kept` (control names, focus, the camera limit) survive a
// restart on purpose.
//
// Depends on: kit (display list, timer, tweens), the main sprite's engine
// view, Config, Input, SoundChannel. Does not: load scenes (SceneLoading.cpp
// does), or draw listeners' graphics; each step part that needs a later
// subsystem is marked where it runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/engine/EngineActors.h"
#include "com/quorvel/engine/EngineLayers.h"
#include "com/quorvel/engine/EngineListeners.h"
#include "com/quorvel/engine/EngineLoop.h"
#include "com/quorvel/engine/EngineRoot.h"
#include "com/quorvel/engine/EngineScreen.h"
#include "com/quorvel/engine/EngineSeam.h"
#include "com/quorvel/engine/EngineWorld.h"
#include "com/quorvel/engine/SceneSwitch.h"
#include "com/quorvel/event/QuorvelEvent.h"
#include "com/quorvel/models/SoundChannel.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/display/Bitmap.h"
#include "kit/display/Stage.h"
#include "runtime/Object.h"

namespace quorvel::graphics {
class G;
}
namespace quorvel::models {
class Actor;
class Region;
class Terrain;
}
namespace quorvel::physics {
class B2Body;
class B2DebugDraw;
class B2Joint;
}
namespace kit {
class KeyboardEvent;
class Point;
}
class b2Shape;
struct b2Vec2;
namespace quorvel::models::behaviors {
class AttachedBehaviors;
}
namespace quorvel::behavior {
class BehaviorManager;
}
namespace quorvel::models::actor {
class ActorType;
class Collision;
class Group;
}
namespace quorvel::models::scene {
class ActorInstance;
class Layer;
}

namespace quorvel::settings {
struct ConfigChanges;
}

namespace quorvel::engine {

class Engine;

struct EngineStatics {
  std::shared_ptr<Engine> engine;
  kit::StagePtr stage;
  std::shared_ptr<event::EventMaster> events = std::make_shared<event::EventMaster>();
  int MS_PER_SEC = 1000;
  int ITERATIONS = 3;
  bool DEBUG_DRAW = false;
  bool started = false;
  bool landscape = false;
  // Made with each scene's world; draws into debugLayer.
  std::shared_ptr<physics::B2DebugDraw> debugDrawer;
};

// Class-wide values a restart leaves alone.
struct EngineKept {
  std::string INTERNAL_SHIFT = "iSHIFT";
  std::string INTERNAL_CTRL = "iCTRL";
  std::string DOODAD;
  bool inFocus = true;
  bool limitCameraToScene = true;
};

// EngineWorld comes first so that the world is the last part destroyed.
class Engine : public runtime::Object,
               public EngineWorld,
               public EngineLayers,
               public EngineActors,
               public EngineScreen,
               public EngineLoop,
               public SceneSwitch {
  HELIX_CLASS(Engine)
 public:
  // ---- class-wide state
  static inline EngineStatics s{};
  static inline EngineKept kept{};

  // Made only by the main sprite when loading completes; begins the first
  // scene before it returns. Use `create`, which also registers the
  // singleton (the constructor cannot hand out a shared reference).
  static std::shared_ptr<Engine> create(const EngineRootPtr& root);
  explicit Engine(EngineRootPtr root);
  ~Engine() override;

  void begin(int initSceneID);
  void pause();
  void unpause();
  static bool isPaused() { return settings::EngineSettings::s.paused; }
  void onFocus();
  void onFocusLost();
  void focusChanged(bool lost);

  runtime::Dynamic getGameAttribute(const std::string& name) const;
  void setGameAttribute(const std::string& name, const runtime::Dynamic& value);

  void addTask(const runtime::Dynamic& task);
  // Removes the task's first occurrence.
  void removeTask(const runtime::Dynamic& task);
  // Every removal from `tasks` goes through here, so that the step's walk
  // over them keeps its place.
  void eraseTaskAt(size_t at);

  static double toPixelUnits(double value) { return settings::EngineSettings::toPixelUnits(value); }
  static double toPhysicalUnits(double value) { return settings::EngineSettings::toPhysicalUnits(value); }

  // The engine's reactions to a reloaded configuration: debug drawing, the
  // stats meter, the key map and — unless the game restarts — the screen.
  static void onConfigChanged(const settings::ConfigChanges& changes);

  // ---- the main loop (EngineLoop.cpp)
  void onUpdate();
  void postUpdate(double now);
  void update(double elapsed);
  void draw();
  // The step's actor pass: each live actor updated, or culled when out of
  // view, or recycled when it left the view and asked to be.
  void updateActors(double elapsed);
  // The step's walk over `tasks`.
  void walkTasks();

  // ---- screen (EngineScreen.cpp)
  // Puts the camera's centre at (x, y) in scene pixels and the view's
  // corner (cameraX, cameraY) around it, inside the scene while
  // limitCameraToScene holds. A value that is not finite is a text error.
  void moveCamera(double x, double y);
  // The camera on the centre of the actor's collision box. The two flags
  // are accepted for old scripts and change nothing.
  void cameraFollow(const models::Actor& actor, bool lockX = true, bool lockY = true);
  static void setOffscreenTolerance(int top, int left, int bottom, int right);
  // Zoom 2 shows half the scene's width and height at twice the size. A
  // zoom that is not a positive finite number is traced and ignored.
  void setZoom(double zoom);
  // The engine's own full-screen state follows `value`; listener errors of
  // any kind leave ignoreResize as it was before the call.
  void setFullScreen(bool value);
  void toggleFullScreen() { setFullScreen(!isFullScreen); }
  // What the stage reports, which may differ from isFullScreen.
  bool isInFullScreen() const;
  void onWindowFullScreen();
  void onWindowResize();
  void onWindowRestore();
  // Escape leaves full screen. The engine does not listen for keys itself.
  void onKeyDown(const kit::KeyboardEvent& event);
  void reloadScreen();
  void shakeScreen(double intensity, double duration);
  void stopShakingScreen();
  void setStatsVisible(bool visible);
  // A vector in pixels to physics units and back, changed in place.
  static b2Vec2& vToPhysicalUnits(b2Vec2& v);
  static b2Vec2& vToPixelUnits(b2Vec2& v);
  // Whether resting bodies of the scene's world may sleep; nothing
  // without a world.
  void enableGlobalSleeping();
  void disableGlobalSleeping();
  // end of screen

  // ---- post-processing shaders (EngineShaders.cpp)
  // Shows the chain of effects that ends at the pass's effect (replacing
  // any chain shown), first pass first, in shaderLayer.
  void addShader(const runtime::Dynamic& pass);
  // Takes every pass off shaderLayer and draws to the screen again.
  void clearShaders();
  // Remakes every shown pass's texture at the window's size.
  void resetShaders();
  // Swaps shaderLayer and hudLayer in the root: the HUD is drawn before or
  // after the post-processing passes.
  void toggleShadersForHUD();
  // The effects whose passes are shown: a pass only names its effect.
  std::vector<runtime::ObjectPtr> shownShaderEffects;
  static void describeShaders(EngineClassBuilder& c);
  // end of post-processing shaders

  // ---- scene switching requests (SceneSwitch.cpp)
  // Asks to leave for the scene `sceneID` behind the `leave` transition and
  // then to uncover it behind the `enter` one (null, or a duration of 0,
  // for none); ignored while a transition of the last switch is active.
  // The swap itself happens in a later frame (swapScenes).
  void switchScene(int32_t sceneID, runtime::ObjectPtr leave, runtime::ObjectPtr enter);
  // Whether the leave or the enter transition is active.
  bool isTransitioning();
  // Whether the leave transition is active.
  bool isTransitioningOut();
  // end of scene switching requests

  // ---- scenes (SceneSwitch.cpp: the swap; SceneLoading.cpp: loading and clean-up)
  // Builds the scene of that ID, or the initial scene when the game has no
  // such scene (or for -1). When the initial scene is missing too, or a
  // scene's files cannot be read, the game cannot go on: SceneLoadError.
  void loadScene(int32_t sceneID);
  // Tears the loaded scene down: its layers' contents, behaviours, camera,
  // bodies and joints, actors, registries and listener tables, so that
  // nothing of it stays alive. Keeps the atlases, the game attributes and
  // the actors queued for the next scene.
  void cleanup();
  // Leaves the current scene for `sceneToEnter` at once: starts the enter
  // transition (unless it is complete), removes the leave transition's
  // display objects, drops it and swaps the scenes.
  void enterScene();
  // The frame's transition and scene swap; false when no step may run.
  bool swapScenes();
  // The steps of loadScene, each also reachable by name.
  void initPhysics();
  void loadTerrain();
  void loadActors();
  void loadCamera();
  void loadDeferredActors();
  void initActorScripts();
  // The atlas swap of loadScene: the atlases the new scene keeps or needs
  // loaded, the rest unloaded, and the requests between scenes emptied.
  void swapAtlases();
  // Queues an actor of the type for the next scene; nothing happens until
  // that scene loads, which puts it on its own layer of that order (0
  // front, 1 middle, 2 back).
  void createActorInNextScene(const std::shared_ptr<models::actor::ActorType>& type, double x, double y,
                              int32_t layerOrder);
  // Attaches to `manager` a behaviour for every enabled instance of
  // `behaviorValues` (a string or int map of BehaviorInstance), built from
  // the game data's behaviour of that ID, owned by `parent` (the engine or
  // an actor); starts their scripts when `initialize` is set.
  static void initBehaviors(models::behaviors::AttachedBehaviors& manager, const runtime::Dynamic& behaviorValues,
                            const runtime::Dynamic& parent, Engine* game, bool initialize);
  // end of scenes

  // ---- the scene's behaviours (EngineBehaviors.cpp)
  // An attribute of one scene behaviour, and messages to one or to every
  // enabled one, through `behaviors`; between scenes they do nothing and
  // answer null.
  runtime::Dynamic getValue(const std::string& behaviorName, const std::string& attributeName);
  void setValue(const std::string& behaviorName, const std::string& attributeName, const runtime::Dynamic& value);
  // args: an array of the message's arguments (anything else is none).
  runtime::Dynamic say(const std::string& behaviorName, const std::string& message, const runtime::Dynamic& args);
  runtime::Dynamic shout(const std::string& message, const runtime::Dynamic& args);
  static void describeBehaviors(EngineClassBuilder& c);
  // end of the scene's behaviours

  // ---- layers (EngineLayers.cpp)
  // Lookups: a missing ID, name or order constant traces a warning and
  // gives the top layer (unless `warn` is off: then null); ID -1 (the
  // heads-up layer's) gives null silently.
  // The interactive layer of that ID, the one actors are placed on: a
  // background layer's ID is treated as missing.
  std::shared_ptr<models::scene::Layer> getLayerById(int32_t id, bool warn = true);
  // Any layer of that ID (by name: "getLayerById").
  std::shared_ptr<models::scene::layers::RegularLayer> findLayerById(int32_t id, bool warn = true);
  std::shared_ptr<models::scene::layers::RegularLayer> getLayerByName(const std::string& name, bool warn = true);
  // FRONT 0, MIDDLE 1, BACK 2.
  std::shared_ptr<models::scene::Layer> getLayerByOrder(int32_t order);
  // refType 0 finds by ID (ref read as an integer), any other by name.
  // Kept for old scripts: getLayerById or getLayerByName say what they mean.
  std::shared_ptr<models::scene::layers::RegularLayer> getLayer(int32_t refType, const runtime::Dynamic& ref);
  // IDs of the top, middle and bottom layers; -1 while there is none.
  int32_t getTopLayer() const;
  int32_t getMiddleLayer() const;
  int32_t getBottomLayer() const;
  int32_t getNextLayerID() const;
  int32_t getOrderOfLayer(const std::shared_ptr<models::scene::layers::RegularLayer>& layer) const;
  int32_t getNumberOfLayers() const;
  void insertLayer(const std::shared_ptr<models::scene::layers::RegularLayer>& layer, int32_t order);
  void removeLayer(const std::shared_ptr<models::scene::layers::RegularLayer>& layer);
  void moveLayerToOrder(const std::shared_ptr<models::scene::layers::RegularLayer>& layer, int32_t order);
  // Re-reads the stack from the children of `master`.
  void refreshLayers();
  // y left out takes x.
  void setLayerScrollFactor(const std::shared_ptr<models::scene::layers::RegularLayer>& layer, double x,
                            std::optional<double> y = std::nullopt);
  void setScrollFactor(int32_t layerID, double x, std::optional<double> y = std::nullopt);
  int32_t getNumberOfActorsWithinLayer(const std::shared_ptr<models::scene::layers::RegularLayer>& layer) const;
  void moveActorToLayer(models::Actor& actor, const std::shared_ptr<models::scene::Layer>& layer);
  void removeActorFromLayer(models::Actor& actor, const std::shared_ptr<models::scene::Layer>& layer);
  void bringToFront(models::Actor& actor);
  void sendToBack(models::Actor& actor);
  void bringForward(models::Actor& actor);
  void sendBackward(models::Actor& actor);
  // Paints a colour or gradient background into `colorLayer` at the screen
  // size; null clears it.
  void setColorBackground(const std::shared_ptr<models::Background>& background);
  // Builds the loaded scene's layer stack (a step of scene loading).
  void initLayers();
  // Scene clean-up's share of the layers: clears the interactive and
  // heads-up layers, empties `master` and drops the layer tables; the top,
  // middle and bottom layers stay.
  void dropLayers();
  // end of layers

  // ---- actor registry and pools (EngineActors.cpp)
  // The live actor of that ID; null when there is none.
  std::shared_ptr<models::Actor> getActor(int32_t id);
  // Creates and registers a placed actor; its scripts are not started. An
  // instance without an actor type, or whose type names a sprite resource
  // that is not a sprite, is a text error and registers nothing.
  std::shared_ptr<models::Actor> createActor(const std::shared_ptr<models::scene::ActorInstance>& instance);
  // Creates an actor of the type at (x, y), floored, on the layer, starts its
  // scripts and tells the created listeners; null (traced) for a null type.
  std::shared_ptr<models::Actor> createActorOfType(const std::shared_ptr<models::actor::ActorType>& type, double x,
                                                   double y, int32_t layerID);
  // The first recycled actor of the type's pool, revived at (x, y) on the
  // layer with its state reset; a new actor when the pool has none.
  std::shared_ptr<models::Actor> getRecycledActorOfTypeOnLayer(const std::shared_ptr<models::actor::ActorType>& type,
                                                               double x, double y, int32_t layerID);
  // The same on the layer of an order constant (0 front, 1 middle, 2 back),
  // paused when the engine is.
  std::shared_ptr<models::Actor> getRecycledActorOfType(const std::shared_ptr<models::actor::ActorType>& type,
                                                        double x, double y, int32_t layerOrder);
  // The type's pool list itself; null when the type has none.
  runtime::Dynamic getRecycledActorsOfType(const std::shared_ptr<models::actor::ActorType>& type);
  // Parks a live actor in its pool: off its layer, far away, listeners
  // dropped, body disabled. Nothing for null or an actor already recycled.
  void recycleActor(const std::shared_ptr<models::Actor>& actor);
  // Removes an actor from every table and destroys it.
  void removeActor(const std::shared_ptr<models::Actor>& actor);
  // Removes and destroys every recycled actor of every pool.
  void optimizePool();
  // The type's actors (recycled ones included), the stored array itself; an
  // empty array when there are none, and (traced) for a null type.
  runtime::Dynamic getActorsOfType(const std::shared_ptr<models::actor::ActorType>& type);
  // The run-time group of that ID; null when there is none. An ID of
  // ACTORS_OWN_GROUP with an actor means that actor's group.
  std::shared_ptr<models::actor::Group> getGroup(int32_t id, models::Actor* actor = nullptr);
  // The group of that name, or the Actors group when no group has it.
  std::shared_ptr<models::actor::Group> getGroupByName(const std::string& name);
  // Steps of scene loading and clean-up: fresh, empty registry tables with
  // the game's groups and the Regions group, nextID 0; and every actor of
  // the tables destroyed, the tables dropped.
  void newActorTables();
  void dropActorTables();
  // end of actor registry and pools

  // ---- regions, terrain regions and joints (EngineRegions.cpp)
  // Steps of scene loading: the loaded scene's regions, terrain regions
  // and joints.
  void loadRegions();
  void loadTerrainRegions();
  void loadJoints();

  // One more than the largest ID in the registry, 0 when it is empty.
  int32_t nextRegionID() const;
  int32_t nextTerrainRegionID() const;
  int32_t nextJointID() const;

  // Registers the region under its ID (a fresh one when it has none, -1,
  // or when its ID is taken); without physics it also joins the Regions
  // group (-2).
  void addRegion(const std::shared_ptr<models::Region>& region);
  // A region of the one shape at (x, y); with `offset` it is then moved by
  // half its size, so that (x, y) is its top-left corner.
  std::shared_ptr<models::Region> createRegion(double x, double y, const std::shared_ptr<b2Shape>& shape,
                                               bool offset = false);
  // Top-left corner (x, y), in pixels, in both physics modes.
  std::shared_ptr<models::Region> createBoxRegion(double x, double y, double width, double height);
  std::shared_ptr<models::Region> createCircularRegion(double x, double y, double radius);
  std::shared_ptr<models::Region> getRegion(int32_t id) const;
  // Unregisters and destroys the region; an unknown ID does nothing.
  void removeRegion(int32_t id);
  // Whether the registered region holds the actor; a null or unregistered
  // region is traced and answers false.
  bool isInRegion(const std::shared_ptr<models::Actor>& actor, const std::shared_ptr<models::Region>& region);

  // The same for terrain regions (there is no separate no-physics form).
  void addTerrainRegion(const std::shared_ptr<models::Terrain>& terrain);
  std::shared_ptr<models::Terrain> createTerrainRegion(double x, double y, const std::shared_ptr<b2Shape>& shape,
                                                       bool offset = false, int32_t groupID = 1);
  std::shared_ptr<models::Terrain> createBoxTerrainRegion(double x, double y, double width, double height,
                                                          int32_t groupID = 1);
  std::shared_ptr<models::Terrain> createCircularTerrainRegion(double x, double y, double radius,
                                                               int32_t groupID = 1);
  std::shared_ptr<models::Terrain> getTerrainRegion(int32_t id) const;
  const runtime::Dynamic& getTerrainRegions() const { return terrainRegions; }
  void removeTerrainRegion(int32_t id);

  // Joints. A creator's body may be null where a default is named (the
  // world's ground body); a missing first body, no world, or a value that
  // is not finite is a text error. jointID -1 takes the next free ID; an ID
  // already in use gives the new joint a fresh one.
  void addJoint(const std::shared_ptr<physics::B2Joint>& joint);
  std::shared_ptr<physics::B2Joint> getJoint(int32_t id) const;
  void destroyJoint(const std::shared_ptr<physics::B2Joint>& joint);
  std::shared_ptr<physics::B2Joint> createStickJoint(const std::shared_ptr<physics::B2Body>& body1,
                                                     const std::shared_ptr<physics::B2Body>& body2,
                                                     int32_t jointID = -1, bool collide = false, double damping = 0,
                                                     double frequency = 0);
  std::shared_ptr<physics::B2Joint> createCustomStickJoint(const std::shared_ptr<physics::B2Body>& body1, double x1,
                                                           double y1, const std::shared_ptr<physics::B2Body>& body2,
                                                           double x2, double y2);
  // `point` is a local point of body1 in pixels; none takes body1's local
  // centre of mass (already in physics units).
  std::shared_ptr<physics::B2Joint> createHingeJoint(const std::shared_ptr<physics::B2Body>& body1,
                                                     const std::shared_ptr<physics::B2Body>& body2 = nullptr,
                                                     const std::shared_ptr<kit::Point>& point = nullptr,
                                                     int32_t jointID = -1, bool collide = false, bool limit = false,
                                                     bool motor = false, double lower = 0, double upper = 0,
                                                     double torque = 0, double speed = 0);
  // `axis` none slides along (0, 1); translations and speed in pixels.
  std::shared_ptr<physics::B2Joint> createSlidingJoint(const std::shared_ptr<physics::B2Body>& body1,
                                                       const std::shared_ptr<physics::B2Body>& body2 = nullptr,
                                                       const std::shared_ptr<kit::Point>& axis = nullptr,
                                                       int32_t jointID = -1, bool collide = false, bool limit = false,
                                                       bool motor = false, double lower = 0, double upper = 0,
                                                       double force = 0, double speed = 0);
  // end of regions, terrain regions and joints

  // ---- collision dispatch (CollisionDispatch.cpp)
  // Runs the type and group collision listeners for a record an actor
  // delivers.
  void handleCollision(models::Actor& actor, const std::shared_ptr<models::actor::Collision>& collision);
  // end of collision dispatch

  // Listener walks: EngineListeners::invokeListeners.
  void soundFinished(int channelNum);

  static void resetStatics();

  // The listener tables and their walks; scripts reach the tables by name
  // on the engine.
  EngineListeners listeners;

  // ---- display tree
  EngineRootPtr root;
  kit::ShapePtr colorLayer;
  kit::SpritePtr master;
  // The heads-up layer: ID -1, order -1, scroll factors 0.
  std::shared_ptr<models::scene::Layer> hudLayer;
  kit::SpritePtr transitionLayer;
  kit::SpritePtr debugLayer;
  kit::SpritePtr shaderLayer;
  std::shared_ptr<graphics::G> g;  // the drawing context handed to drawing listeners, made by begin

  // ---- atlases
  runtime::Dynamic loadedAtlases, atlasesToLoad, atlasesToUnload;

  // ---- sound and game state
  std::vector<models::SoundChannelPtr> channels;
  runtime::Dynamic gameAttributes;
  runtime::Dynamic actorsToCreateInNextScene;

 private:
  // The engine as actors see it; the current seam while the engine lives.
  EngineSeam seam_{*this};
  // The root sprite's scale and offset, as the screen metrics.
  void takeRootMetrics();
  void stepShake();
  void registerStageListeners();
  void removeStageListeners();
  runtime::Dynamic enterFrameListener_, activateListener_, deactivateListener_, resizeListener_;
  runtime::Dynamic restoreListener_, fullScreenListener_;
  kit::StagePtr listenedStage_;
};
using EnginePtr = std::shared_ptr<Engine>;

}  // namespace quorvel::engine
