// Engine: the singleton that holds the running game's state and the one
// object scripts reach by name ("com.quorvel.Engine"). It is made of
// parts, each a class with its own state and operations: the physics world
// with its regions and joints (`physics`), the layers (`layerStack`), the
// actor registry (`actors`), the screen and camera (`view`), the fixed-step
// loop (`mainLoop`), the scene switch and loading (`scenes`) and the
// listener tables (`listeners`). Each part registers its fields and
// operations under their own names on the engine's class, so scripts see
// one object. What is left here: construction and start-up (`begin`), the
// display tree, pause and focus, game attributes, the 32 sound channels
// and the reset of class-wide state; the values models need sit below the
// engine in EngineSettings.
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
#include "com/quorvel/engine/EngineLoop.h"
#include "com/quorvel/engine/EngineRoot.h"
#include "com/quorvel/engine/EngineScreen.h"
#include "com/quorvel/engine/EngineSeam.h"
#include "com/quorvel/engine/EngineWorld.h"
#include "com/quorvel/engine/SceneSwitch.h"
#include "com/quorvel/event/EngineListeners.h"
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
}  // namespace quorvel::models
namespace quorvel::physics {
class B2Body;
class B2DebugDraw;
class B2Joint;
}  // namespace quorvel::physics
namespace kit {
class KeyboardEvent;
class Point;
}  // namespace kit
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
}  // namespace quorvel::models::actor
namespace quorvel::models::scene {
class ActorInstance;
class Layer;
}  // namespace quorvel::models::scene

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

class Engine : public runtime::Object {
  HELIX_CLASS(Engine)
 public:
  // ---- the parts, each with its own state and operations. The physics
  // world comes first so that it is the last part destroyed: every actor
  // and layer that still holds a body in it goes before it.
  EngineWorld physics{*this};
  EngineLayers layerStack{*this};
  EngineActors actors{*this};
  EngineScreen view{*this};
  EngineLoop mainLoop{*this};
  SceneSwitch scenes{*this};
  // The listener tables and their walks.
  event::EngineListeners listeners;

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

  static double toPixelUnits(double value) { return settings::EngineSettings::toPixelUnits(value); }
  static double toPhysicalUnits(double value) { return settings::EngineSettings::toPhysicalUnits(value); }

  // The engine's reactions to a reloaded configuration: debug drawing, the
  // stats meter, the key map and — unless the game restarts — the screen.
  static void onConfigChanged(const settings::ConfigChanges& changes);

  void soundFinished(int channelNum);

  static void resetStatics();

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

  // ---- writes of the display tree by name (EngineDisplayTree.cpp). Each
  // puts the given object in the old one's place among its parent's
  // children; refused while the frame is drawn or a transition runs, which
  // hold the old objects.
  // The new root takes the old one's place in its parent and receives the
  // engine's layers in their order, its own mask layer last.
  void setRoot(const EngineRootPtr& next);
  // The new master receives the old one's children (the scene's layers, in
  // their order, which is their `order`).
  void setMaster(const kit::SpritePtr& next);
  // Actors and images on the old heads-up layer stay on it; the engine
  // places them on the new one from now on.
  void setHudLayer(const std::shared_ptr<models::scene::Layer>& next);
  // colorLayer, transitionLayer, debugLayer and shaderLayer: `slot` is the
  // field.
  template <class T>
  void setTreeLayer(std::shared_ptr<T>& slot, const std::shared_ptr<T>& next, const char* field);
  // The root's letterbox mask, in the old one's place (on top when the
  // root had none).
  void setMaskLayer(const kit::ShapePtr& next);
  // Refused while the frame is drawn, whose drawing listeners hold it.
  void setDrawingContext(const std::shared_ptr<graphics::G>& next);

  // ---- atlases
  runtime::Dynamic loadedAtlases, atlasesToLoad, atlasesToUnload;

  // ---- sound and game state
  std::vector<models::SoundChannelPtr> channels;
  runtime::Dynamic gameAttributes;
  runtime::Dynamic actorsToCreateInNextScene;

 private:
  // The parts reach the engine's own state and each other through it.
  friend class EngineWorld;
  friend class EngineLayers;
  friend class EngineActors;
  friend class EngineScreen;
  friend class EngineLoop;
  friend class SceneSwitch;
  // The engine as actors see it; the current seam while the engine lives.
  EngineSeam seam_{*this};
  void registerStageListeners();
  void removeStageListeners();
  // True while a frame or `begin` runs: neither may start again inside
  // itself (a script calling them by name would run a step inside a step,
  // or load a scene inside a scene load).
  bool busy_ = false;
  runtime::Dynamic enterFrameListener_, activateListener_, deactivateListener_, resizeListener_;
  runtime::Dynamic restoreListener_, fullScreenListener_;
  kit::StagePtr listenedStage_;
};
using EnginePtr = std::shared_ptr<Engine>;

}  // namespace quorvel::engine
